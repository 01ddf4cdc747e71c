#include "content/fighters/blade_clearance.h"

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "vocabulary/names.h"

namespace content::fighters {

namespace {

constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

// Anything shorter (a hand, a dagger) cannot reach the floor.
constexpr float kShortestBlade = 0.5f;
constexpr int kLooks = 3;

float Wrap(float degrees) { return std::remainder(degrees, 360.0f); }

}  // namespace

void BladeClearance::Start() {
  engine::GameObject* ground = engine().FindWithTag(vocabulary::tags::kGround);
  auto* box = ground ? ground->GetComponent<engine::BoxCollider2D>() : nullptr;
  if (!box) return;
  hasGround_ = true;
  groundY_ = ground->transform()->position().y + box->offset().y + 0.5f * box->size().y;
}

void BladeClearance::LateUpdate() {
  if (!hasGround_) return;
  engine::Transform* hand = transform();
  glm::vec3 euler = hand->localEulerAngles();
  // A clip that does not pose the wrist leaves last frame's turn in place: take it back first.
  if (lastTurn_ != 0.0f && std::abs(Wrap(euler.z - lastSetZ_)) < 1e-3f) euler.z -= lastTurn_;
  lastTurn_ = 0.0f;
  hand->localEulerAngles(euler);

  // The hand's own picture hangs on it too: the weapon is the longest picture held.
  engine::SpriteRenderer* weapon = nullptr;
  float longest = kShortestBlade;
  for (engine::Transform* child : hand->children()) {
    auto* renderer = child->gameObject()->GetComponent<engine::SpriteRenderer>();
    if (!renderer || !renderer->sprite() || !child->gameObject()->activeSelf()) continue;
    const float length = renderer->sprite()->bounds().max().y * child->localScale().y;
    if (length > longest) {
      longest = length;
      weapon = renderer;
    }
  }
  if (!weapon) return;
  // The weapon's picture stands on its grip with the blade up its local y. The wrist turns about
  // the hand, not the grip, so a second look mends what an offset grip leaves over.
  engine::Transform* blade = weapon->transform();
  const float length = weapon->sprite()->bounds().max().y;
  const float floor = groundY_ + kClearance;
  const float mirror = hand->lossyScale().x < 0.0f ? -1.0f : 1.0f;
  for (int look = 0; look < kLooks; ++look) {
    const glm::vec3 grip = blade->position();
    const glm::vec3 tip = blade->TransformPoint({0.0f, length, 0.0f});
    if (tip.y >= floor - 1e-4f) break;
    const glm::vec2 along{tip.x - grip.x, tip.y - grip.y};
    const float reach = std::sqrt(along.x * along.x + along.y * along.y);
    const float lift = reach > 0.0f ? (floor - grip.y) / reach : 2.0f;
    if (lift <= -1.0f || lift >= 1.0f) break;  // the grip itself is at the floor
    const float now = std::atan2(along.y, along.x);
    const float rest = along.x >= 0.0f ? std::asin(lift) : std::numbers::pi_v<float> - std::asin(lift);
    // On screen the turn is anticlockwise; a mirrored figure turns its bones the other way.
    const float turn = Wrap((rest - now) * kDegreesPerRadian) * mirror;
    lastTurn_ += turn;
    euler.z += turn;
    hand->localEulerAngles(euler);
  }
  lastSetZ_ = euler.z;
}

}  // namespace content::fighters
