#include "engine/paint/blur.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Running-sum box filter over `count` values spaced `stride` apart; outside values are zero.
void BoxLine(float* data, int count, int stride, int radius, std::vector<float>& scratch) {
  scratch.assign(std::size_t(count), 0.0f);
  for (int i = 0; i < count; ++i) scratch[std::size_t(i)] = data[std::ptrdiff_t(i) * stride];
  const float scale = 1.0f / float(2 * radius + 1);
  double sum = 0.0;
  for (int i = 0; i <= std::min(radius, count - 1); ++i) sum += scratch[std::size_t(i)];
  for (int i = 0; i < count; ++i) {
    data[std::ptrdiff_t(i) * stride] = float(sum) * scale;
    const int enter = i + radius + 1;
    const int leave = i - radius;
    if (enter < count) sum += scratch[std::size_t(enter)];
    if (leave >= 0) sum -= scratch[std::size_t(leave)];
  }
}

std::array<int, 3> GaussianBoxRadii(float sigma) {
  constexpr int kPasses = 3;
  const float ideal = std::sqrt(12.0f * sigma * sigma / kPasses + 1.0f);
  int lower = int(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const float m = (12.0f * sigma * sigma - float(kPasses * lower * lower) - 4.0f * kPasses * lower -
                   3.0f * kPasses) / (-4.0f * lower - 4.0f);
  const int lowerCount = int(std::lround(m));
  std::array<int, 3> radii{};
  for (int i = 0; i < kPasses; ++i) radii[std::size_t(i)] = ((i < lowerCount ? lower : upper) - 1) / 2;
  return radii;
}

std::array<std::vector<float>, 4> Premultiplied(const Image& image) {
  std::array<std::vector<float>, 4> planes;
  const std::size_t n = std::size_t(image.Width()) * std::size_t(image.Height());
  for (auto& p : planes) p.resize(n);
  const std::uint8_t* px = image.Data();
  for (std::size_t i = 0; i < n; ++i) {
    const float a = float(px[i * 4 + 3]) / 255.0f;
    for (int c = 0; c < 3; ++c) planes[std::size_t(c)][i] = float(px[i * 4 + std::size_t(c)]) / 255.0f * a;
    planes[3][i] = a;
  }
  return planes;
}

void StoreStraight(const std::array<std::vector<float>, 4>& planes, Image& image) {
  std::uint8_t* px = image.Data();
  const std::size_t n = planes[3].size();
  for (std::size_t i = 0; i < n; ++i) {
    const float a = std::clamp(planes[3][i], 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c) {
      const float v = a > 0.0f ? planes[std::size_t(c)][i] / a : 0.0f;
      px[i * 4 + std::size_t(c)] = std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    px[i * 4 + 3] = std::uint8_t(std::lround(a * 255.0f));
  }
}

}  // namespace

void BoxBlurPlane(std::vector<float>& plane, int width, int height, int radius) {
  if (radius <= 0 || width <= 0 || height <= 0) return;
  if (plane.size() != std::size_t(width) * std::size_t(height)) return;
  std::vector<float> scratch;
  for (int y = 0; y < height; ++y) BoxLine(&plane[std::size_t(y) * std::size_t(width)], width, 1, radius, scratch);
  for (int x = 0; x < width; ++x) BoxLine(&plane[std::size_t(x)], height, width, radius, scratch);
}

void GaussianBlurPlane(std::vector<float>& plane, int width, int height, float sigma) {
  if (!(sigma > 0.0f)) return;
  for (int radius : GaussianBoxRadii(sigma)) BoxBlurPlane(plane, width, height, radius);
}

void BoxBlur(Image& image, int radius) {
  if (radius <= 0 || image.Empty()) return;
  auto planes = Premultiplied(image);
  for (auto& p : planes) BoxBlurPlane(p, image.Width(), image.Height(), radius);
  StoreStraight(planes, image);
}

void GaussianBlur(Image& image, float sigma) {
  if (!(sigma > 0.0f) || image.Empty()) return;
  auto planes = Premultiplied(image);
  for (auto& p : planes) GaussianBlurPlane(p, image.Width(), image.Height(), sigma);
  StoreStraight(planes, image);
}

}  // namespace engine
