/*
 * Blends hashed values at whole-number cells into continuous noise. Update samples it at two rates
 * from its own running clock and scales the intensity that Awake captured, so changes don't build
 * up from frame to frame.
 */
#include "content/arenas/torch_flicker.h"

#include <cmath>
#include <cstdint>

#include "engine/core/time.h"
#include "engine/render/light_2d.h"

namespace {

// Smooth 1D value noise in 0..1.
float Noise1(float t) {
  const auto hash = [](int i) {
    std::uint32_t h = std::uint32_t(i) * 374761393u + 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
  };
  const float cell = std::floor(t);
  const float f = t - cell;
  const float s = f * f * (3.0f - 2.0f * f);
  return hash(int(cell)) + (hash(int(cell) + 1) - hash(int(cell))) * s;
}

}  // namespace

void TorchFlicker::Awake() {
  light = GetComponent<engine::Light2D>();
  if (light) baseIntensity = light->intensity();
}

void TorchFlicker::Update() {
  if (!light) return;
  clock += time().deltaTime();
  const float t = (clock + phase) * speed;
  const float wave = 0.65f * Noise1(t) + 0.35f * Noise1(t * 2.7f + 17.0f);
  // The weights add up to 1, so wave stays in 0..1. With amount 0.2 the light moves between 0.8
  // and 1.2 times its base.
  light->intensity(baseIntensity * (1.0f + amount * (wave * 2.0f - 1.0f)));
}
