/*
 * Turns one accumulated clock into the coin's spin and glint. Awake looks up the two renderers,
 * and Update then derives the face's width and shade and the glint's alpha and size from the
 * clock.
 */
#include "content/templates/coin_spin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"

namespace {
// Narrowest the face gets edge-on, so the coin never vanishes.
constexpr float kEdgeWidth = 0.12f;
constexpr float kGlintSeconds = 0.35f;
}  // namespace

void CoinSpin::Awake() {
  face = GetComponent<engine::SpriteRenderer>();
  if (glint) glintRenderer = glint->GetComponent<engine::SpriteRenderer>();
}

void CoinSpin::Update() {
  clock += time().deltaTime();
  const float turn = std::cos(2.0f * std::numbers::pi_v<float> * turnsPerSecond * clock);
  const float width = std::max(kEdgeWidth, std::abs(turn));
  const glm::vec3 scale = transform()->localScale();
  // The width is rebuilt from the y scale, since x still holds last frame's squeeze and would
  // shrink further each time.
  transform()->localScale({width * std::abs(scale.y), scale.y, scale.z});
  if (face) {
    const float shade = 0.7f + 0.3f * width;
    face->color({shade, shade, shade, 1.0f});
  }
  if (glintRenderer && glintInterval > 0.0f) {
    const float since = std::fmod(clock, glintInterval);
    // Half a sine wave, so the flash peaks at 0.175 s and is dark again by 0.35 s.
    const float flash = since < kGlintSeconds ? std::sin(std::numbers::pi_v<float> * since / kGlintSeconds) : 0.0f;
    glm::vec4 color = glintRenderer->color();
    color.a = flash;
    glintRenderer->color(color);
    glint->transform()->localScale(glm::vec3(0.6f + 0.6f * flash));
  }
}
