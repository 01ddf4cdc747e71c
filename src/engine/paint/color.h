#pragma once
// A colour for painting: four floats 0..1 with straight (not premultiplied) alpha, in the same
// sRGB-encoded values the Image stores. Painters, paints and the procedural art all speak it.

#include <algorithm>
#include <cstdint>

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  // 0xRRGGBB with a separate alpha, the way designers write colours.
  static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return Color{float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                 float(rgb & 0xFF) / 255.0f, alpha};
  }
  static constexpr Color Bytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return Color{float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
  }

  constexpr Color WithAlpha(float alpha) const { return Color{r, g, b, alpha}; }
  // Multiplies the colour channels (not alpha); factors above 1 brighten, clamped at white.
  Color Scaled(float factor) const {
    return Color{std::clamp(r * factor, 0.0f, 1.0f), std::clamp(g * factor, 0.0f, 1.0f),
                 std::clamp(b * factor, 0.0f, 1.0f), a};
  }

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Straight-alpha interpolation of every channel; t is not clamped.
constexpr Color Lerp(const Color& from, const Color& to, float t) {
  return Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
               from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

}  // namespace engine
