#include "engine/ui/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

constexpr int kSide = 64;
constexpr float kCornerRadius = 22.0f;
constexpr float kStroke = 7.0f;
// Each border of the sliced picture holds a whole corner.
constexpr float kSliceBorder = 24.0f;

// Signed distance from a point to a rounded square centred on the origin (negative inside).
float RoundedSquareDistance(glm::vec2 p, float half, float radius) {
  const glm::vec2 q = glm::abs(p) - glm::vec2(half - radius);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

std::vector<std::uint8_t> PaintRing() {
  std::vector<std::uint8_t> alpha(std::size_t(kSide * kSide));
  const float half = kSide * 0.5f - 0.5f;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const glm::vec2 p(float(x) + 0.5f - kSide * 0.5f, float(y) + 0.5f - kSide * 0.5f);
      const float d = RoundedSquareDistance(p, half, kCornerRadius);
      // A band kStroke wide just inside the edge, each side smoothed over one pixel.
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * std::clamp(0.5f + d + kStroke, 0.0f, 1.0f);
      alpha[std::size_t(y * kSide + x)] = std::uint8_t(std::lround(cover * 255.0f));
    }
  return alpha;
}

}  // namespace

SpritePtr FocusRingSprite(Engine& engine) {
  RenderSystem* render = RenderSystem::Of(engine);
  EventSystem* events = EventSystem::Of(engine);
  if (!render || !events) return nullptr;
  SpritePtr& kept = events->navigator().ringSprite();
  if (kept) return kept;
  TextureOptions options;
  options.name = kFocusRingName;
  options.format = TextureFormat::Alpha8;
  const TextureId texture = render->textures().Create(kSide, kSide, PaintRing(), options);
  kept = Sprite::FromTexture(texture, kSide, kSide, glm::vec2(0.5f), 100.0f, kFocusRingName);
  return kept;
}

GameObject* CreateFocusRing(Engine& engine, GameObject& widget, float outset) {
  GameObject* ring = CreateRectObject(engine, kFocusRingName, widget.transform());
  // Outside the widget it goes under the caption; inside, over the widget's own pieces.
  if (outset >= 0.0f) ring->transform()->SetAsFirstSibling();
  auto* rect = static_cast<RectTransform*>(ring->transform());
  rect->anchorMin({0.0f, 0.0f});
  rect->anchorMax({1.0f, 1.0f});
  rect->pivot({0.5f, 0.5f});
  rect->sizeDelta(glm::vec2(2.0f * outset));
  rect->anchoredPosition({0.0f, 0.0f});
  auto* image = ring->AddComponent<Image>();
  image->raycastTarget(false);
  image->color(kFocusRingColor);
  if (SpritePtr sprite = FocusRingSprite(engine)) {
    image->sprite(std::move(sprite));
    image->type(ImageType::Sliced);
    image->sliceBorder(glm::vec4(kSliceBorder));
  } else {
    image->clearMiddle({0.04f, 0.04f, 0.96f, 0.96f});
  }
  ring->SetActive(false);
  return ring;
}

}  // namespace engine::ui
