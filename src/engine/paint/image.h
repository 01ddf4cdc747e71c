#pragma once
// An RGBA8 picture in memory with straight alpha, row 0 at the top (the order PNG files use).
// The painter draws into it, the atlas builder packs many of them into pages, and the renderer
// uploads pages as textures (bottom row first, see RowsBottomUp).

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

Rgba8 ToRgba8(const Color& color);
Color ToColor(const Rgba8& pixel);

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
  Rgba8 At(int x, int y) const;
  Color ColorAt(int x, int y) const { return ToColor(At(x, y)); }
  void Set(int x, int y, Rgba8 pixel);
  void Set(int x, int y, const Color& color) { Set(x, y, ToRgba8(color)); }

  // Source-over in straight alpha on the stored sRGB values (no gamma conversion):
  // a = sa + da(1 - sa), c = (sc sa + dc da (1 - sa)) / a, with sa = colour alpha x coverage.
  void Blend(int x, int y, const Color& color, float coverage = 1.0f);

  void Fill(const Color& color);
  // Copies src with its top-left pixel at (x, y), replacing what is there (no blending).
  void CopyFrom(const Image& src, int x, int y);

  const std::uint8_t* Data() const { return pixels_.data(); }
  std::uint8_t* Data() { return pixels_.data(); }
  std::size_t ByteSize() const { return pixels_.size(); }
  // The pixels with the bottom row first, as glTexImage2D expects for v growing upward.
  std::vector<std::uint8_t> RowsBottomUp() const;

  friend bool operator==(const Image&, const Image&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
