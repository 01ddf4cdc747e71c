#pragma once
// An RGBA8 picture in memory with straight alpha, row 0 at the top (the order PNG files use).
// The painter draws into it, the atlas builder packs many of them into pages, and the renderer
// uploads pages as textures (bottom row first, see RowsBottomUp).

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/paint/color.h"

namespace engine {

struct Rgba8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend constexpr bool operator==(const Rgba8&, const Rgba8&) = default;
};

// 0..1 to 0..255, rounding half up; values outside (and NaN) are held to the ends. Written out
// rather than with std::lround, which painting would call for every channel it touches: the
// float product rounds as before, and adding the half in double is exact, so truncating it
// rounds the same way without a branch.
inline std::uint8_t ToByte(float v) {
  const float low = v > 0.0f ? v : 0.0f;
  const float held = low < 1.0f ? low : 1.0f;
  return std::uint8_t(int(double(held * 255.0f) + 0.5));
}

inline Rgba8 ToRgba8(const Color& color) {
  return Rgba8{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}
inline Color ToColor(const Rgba8& pixel) { return Color::Bytes(pixel.r, pixel.g, pixel.b, pixel.a); }

namespace detail {
// byte / 255 for every byte, the same floats Color::Bytes gives.
inline constexpr std::array<float, 256> kByteToUnit = [] {
  std::array<float, 256> table{};
  for (int i = 0; i < 256; ++i) table[std::size_t(i)] = float(i) / 255.0f;
  return table;
}();

// Source-over of one straight-alpha colour onto one stored pixel; sa is the colour's alpha times
// its coverage, already held to 0..1 and above 0.
inline void BlendPixel(std::uint8_t* p, const Color& color, float sa) {
  const float dr = kByteToUnit[p[0]];
  const float dg = kByteToUnit[p[1]];
  const float db = kByteToUnit[p[2]];
  const float keep = kByteToUnit[p[3]] * (1.0f - sa);
  const float outA = sa + keep;
  p[0] = ToByte((color.r * sa + dr * keep) / outA);
  p[1] = ToByte((color.g * sa + dg * keep) / outA);
  p[2] = ToByte((color.b * sa + db * keep) / outA);
  p[3] = ToByte(outA);
}
}  // namespace detail

class Image {
 public:
  Image() = default;
  // A size below zero counts as zero; new pixels are transparent black unless a fill is given.
  Image(int width, int height, Color fill = Color{0.0f, 0.0f, 0.0f, 0.0f});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Pixel coordinates count from the top-left pixel. Pixels outside read as transparent and
  // writes to them are dropped, the way a painter clips to its canvas.
  Rgba8 At(int x, int y) const {
    if (!Contains(x, y)) return Rgba8{};
    const std::uint8_t* p = PixelAt(x, y);
    return Rgba8{p[0], p[1], p[2], p[3]};
  }
  Color ColorAt(int x, int y) const { return ToColor(At(x, y)); }
  void Set(int x, int y, Rgba8 pixel) {
    if (!Contains(x, y)) return;
    std::uint8_t* p = PixelAt(x, y);
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
  }
  void Set(int x, int y, const Color& color) { Set(x, y, ToRgba8(color)); }

  // Source-over in straight alpha on the stored sRGB values (no gamma conversion):
  // a = sa + da(1 - sa), c = (sc sa + dc da (1 - sa)) / a, with sa = colour alpha x coverage.
  void Blend(int x, int y, const Color& color, float coverage = 1.0f) {
    if (!Contains(x, y)) return;
    const float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (sa > 0.0f) detail::BlendPixel(PixelAt(x, y), color, sa);
  }

  void Fill(const Color& color);
  // Copies src with its top-left pixel at (x, y), replacing what is there (no blending).
  void CopyFrom(const Image& src, int x, int y);

  const std::uint8_t* Data() const { return pixels_.data(); }
  std::uint8_t* Data() { return pixels_.data(); }
  std::size_t ByteSize() const { return pixels_.size(); }
  // The pixels with the bottom row first, as glTexImage2D expects for v growing upward. From an
  // image about to go, its own pixels are flipped in place and handed over (it is left empty).
  std::vector<std::uint8_t> RowsBottomUp() const&;
  std::vector<std::uint8_t> RowsBottomUp() &&;
  // The first byte of pixel (x, y), which must lie inside; rows are Width() * 4 bytes apart.
  std::uint8_t* PixelAt(int x, int y) {
    return pixels_.data() + (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
  }
  const std::uint8_t* PixelAt(int x, int y) const {
    return pixels_.data() + (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
  }

  friend bool operator==(const Image&, const Image&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
