/*
 * Turns an enemy's health into the scales and opacity of its bar. Awake gathers the pieces and
 * hides the bar; LateUpdate waits for the first blow, calls Show once, then updates the fill,
 * trail and opacity, which Apply writes to the objects.
 */
#include "content/templates/enemy_health_bar.h"

#include <algorithm>
#include <cmath>

#include "enemies/enemy.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "persistence/save_system.h"

void EnemyHealthBar::Awake() {
  enemy_ = GetComponent<Enemy>();
  ::Save loadedData;
  if (SaveSystem* saveSystem = SaveSystem::Instance()) saveSystem->Load(loadedData);
  reduceMotion_ = loadedData.reduceMotion;
  if (!bar) return;
  // Remembers each piece's own alpha before any fading, so Apply can scale from it each frame
  // without the fade compounding.
  for (engine::SpriteRenderer* renderer : bar->GetComponentsInChildren<engine::SpriteRenderer>(true))
    pieces_.push_back({renderer, renderer->color().a});
  bar->SetActive(false);
}

void EnemyHealthBar::LateUpdate() {
  const Enemy* enemy = enemy_.get();
  if (!enemy || !bar) return;
  // At least 1, so a maximum of zero cannot divide by zero.
  const int maxHealth = std::max(1, enemy->stats.maxHealth);
  const float health = std::clamp(float(enemy->stats.curHealth()) / float(maxHealth), 0.0f, 1.0f);
  if (!shown_) {
    if (!enemy->isHurting && enemy->stats.curHealth() >= enemy->stats.maxHealth) return;
    Show();
  }
  const float dt = time().deltaTime();
  // Each further loss restarts the hold. After a drop from 1.0 to 0.7 the trail waits 0.25
  // seconds, then closes the 0.3 gap in another 0.25.
  if (health < fillAmount_) holdLeft_ = kTrailHoldSeconds;
  fillAmount_ = health;
  if (reduceMotion_) {
    trailAmount_ = fillAmount_;
    opacity_ = 1.0f;
  } else {
    if (holdLeft_ > 0.0f)
      holdLeft_ -= dt;
    else
      trailAmount_ = std::max(fillAmount_, trailAmount_ - kTrailDrainPerSecond * dt);
    // Healing during the hold lifts the trail along with the fill.
    trailAmount_ = std::max(trailAmount_, fillAmount_);
    opacity_ = std::min(1.0f, opacity_ + dt / kFadeInSeconds);
  }
  Apply();
}

void EnemyHealthBar::Show() {
  shown_ = true;
  bar->SetActive(true);
  opacity_ = reduceMotion_ ? 1.0f : 0.0f;
  // Starts full, so the first blow is itself seen as a loss.
  fillAmount_ = trailAmount_ = 1.0f;
  holdLeft_ = 0.0f;
}

void EnemyHealthBar::Apply() {
  // The root turns by the sign of its x scale; the bar keeps reading from left to right.
  engine::Transform* barTransform = bar->transform();
  // Matching the root's sign cancels its mirroring: -1 times -1 is 1.
  const float facing = transform()->localScale().x < 0.0f ? -1.0f : 1.0f;
  glm::vec3 scale = barTransform->localScale();
  scale.x = std::abs(scale.x) * facing;
  barTransform->localScale(scale);
  for (engine::Transform* piece : {fill.get(), trail.get()}) {
    if (!piece) continue;
    glm::vec3 s = piece->localScale();
    s.x = piece == fill.get() ? fillAmount_ : trailAmount_;
    piece->localScale(s);
  }
  for (const Piece& piece : pieces_) {
    engine::SpriteRenderer* renderer = piece.renderer.get();
    if (!renderer) continue;
    glm::vec4 color = renderer->color();
    color.a = piece.alpha * opacity_;
    renderer->color(color);
  }
}
