#include "engine/paint/image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
std::uint8_t ToByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Rgba8 ToRgba8(const Color& color) {
  return Rgba8{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

Color ToColor(const Rgba8& pixel) { return Color::Bytes(pixel.r, pixel.g, pixel.b, pixel.a); }

Image::Image(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_) * 4) {
  Fill(fill);
}

Rgba8 Image::At(int x, int y) const {
  if (!Contains(x, y)) return Rgba8{};
  const std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
  return Rgba8{p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 pixel) {
  if (!Contains(x, y)) return;
  std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
  p[0] = pixel.r;
  p[1] = pixel.g;
  p[2] = pixel.b;
  p[3] = pixel.a;
}

void Image::Blend(int x, int y, const Color& color, float coverage) {
  if (!Contains(x, y)) return;
  const float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
  if (sa <= 0.0f) return;
  std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
  const float da = float(p[3]) / 255.0f;
  const float keep = da * (1.0f - sa);
  const float outA = sa + keep;
  auto channel = [&](float src, std::uint8_t dst) {
    return ToByte((src * sa + float(dst) / 255.0f * keep) / outA);
  };
  p[0] = channel(color.r, p[0]);
  p[1] = channel(color.g, p[1]);
  p[2] = channel(color.b, p[2]);
  p[3] = ToByte(outA);
}

void Image::Fill(const Color& color) {
  const Rgba8 px = ToRgba8(color);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = px.r;
    pixels_[i + 1] = px.g;
    pixels_[i + 2] = px.b;
    pixels_[i + 3] = px.a;
  }
}

void Image::CopyFrom(const Image& src, int x, int y) {
  const int x0 = std::max(x, 0);
  const int x1 = std::min(x + src.width_, width_);
  if (x0 >= x1) return;
  for (int sy = 0; sy < src.height_; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= height_) continue;
    std::memcpy(&pixels_[(std::size_t(dy) * std::size_t(width_) + std::size_t(x0)) * 4],
                &src.pixels_[(std::size_t(sy) * std::size_t(src.width_) + std::size_t(x0 - x)) * 4],
                std::size_t(x1 - x0) * 4);
  }
}

std::vector<std::uint8_t> Image::RowsBottomUp() const {
  std::vector<std::uint8_t> out(pixels_.size());
  const std::size_t rowBytes = std::size_t(width_) * 4;
  for (int y = 0; y < height_; ++y) {
    std::memcpy(&out[std::size_t(height_ - 1 - y) * rowBytes], &pixels_[std::size_t(y) * rowBytes],
                rowBytes);
  }
  return out;
}

}  // namespace engine
