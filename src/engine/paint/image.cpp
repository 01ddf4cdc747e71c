/*
 * Does the whole-buffer work of an image: filling it, copying one picture into another and handing
 * out the rows bottom first. It all relies on pixels_ holding exactly width_ * height_ * 4 bytes
 * with no gap between rows, as the constructor sets up. Both RowsBottomUp overloads yield the same
 * bytes, one from a copy and one by giving the buffer away.
 */
#include "engine/paint/image.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

Image::Image(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_) * 4) {
  // The vector starts transparent black already.
  if (ToRgba8(fill) != Rgba8{}) Fill(fill);
}

void Image::Fill(const Color& color) {
  const Rgba8 px = ToRgba8(color);
  const std::uint8_t bytes[4] = {px.r, px.g, px.b, px.a};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], bytes, 4);
}

void Image::CopyFrom(const Image& src, int x, int y) {
  // Columns are clipped once, rows one by one below. With x = -2, a src 5 wide and a target 10
  // wide, x0 is 0 and x1 is 3: three pixels per row, read from src column x0 - x = 2.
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

std::vector<std::uint8_t> Image::RowsBottomUp() const& {
  // Appended row by row, so the buffer is written once instead of zeroed first.
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size());
  const std::size_t rowBytes = std::size_t(width_) * 4;
  for (int y = height_ - 1; y >= 0; --y) {
    const auto row = pixels_.begin() + std::ptrdiff_t(std::size_t(y) * rowBytes);
    out.insert(out.end(), row, row + std::ptrdiff_t(rowBytes));
  }
  return out;
}

std::vector<std::uint8_t> Image::RowsBottomUp() && {
  const std::size_t rowBytes = std::size_t(width_) * 4;
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels_.begin() + std::ptrdiff_t(std::size_t(top) * rowBytes),
                     pixels_.begin() + std::ptrdiff_t(std::size_t(top + 1) * rowBytes),
                     pixels_.begin() + std::ptrdiff_t(std::size_t(bottom) * rowBytes));
  // The sizes must drop to zero along with the buffer, or Contains would accept pixels that are
  // gone.
  width_ = 0;
  height_ = 0;
  return std::exchange(pixels_, {});
}

}  // namespace engine
