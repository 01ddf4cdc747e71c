#include "engine/paint/blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace engine {

namespace {

// Running-sum box filters over `channels` interleaved planes; outside values are zero. Each
// window sum runs in double, in the same order along x and along y, whatever the layout.

// kLanes lines of the horizontal pass at once, each `count` values spaced `stride` apart, from
// in[j] to out[j]. Their running sums advance side by side, so no add waits on the one before.
template <int kLanes>
void BoxLines(const float* const* in, float* const* out, int count, int stride, int radius) {
  const float scale = 1.0f / float(2 * radius + 1);
  auto at = [stride](int i) { return std::ptrdiff_t(i) * stride; };
  double sum[kLanes] = {};
  for (int i = 0; i <= std::min(radius, count - 1); ++i) {
    for (int j = 0; j < kLanes; ++j) sum[j] += in[j][at(i)];
  }
  for (int i = 0; i < count; ++i) {
    const int enter = i + radius + 1;
    const int leave = i - radius;
    for (int j = 0; j < kLanes; ++j) {
      out[j][at(i)] = float(sum[j]) * scale;
      if (enter < count) sum[j] += in[j][at(enter)];
      if (leave >= 0) sum[j] -= in[j][at(leave)];
    }
  }
}

// Every (row, channel) is a line of its own; rows go through a few at a time.
void BoxRows(float* data, int width, int height, int channels, int radius, std::vector<float>& scratch) {
  constexpr int kLanes = 8;
  const std::size_t rowValues = std::size_t(width) * std::size_t(channels);
  const int rowsPerRun = std::max(1, kLanes / channels);
  scratch.resize(rowValues * std::size_t(rowsPerRun));
  for (int y = 0; y < height; y += rowsPerRun) {
    const int rows = std::min(rowsPerRun, height - y);
    float* first = data + std::size_t(y) * rowValues;
    std::copy(first, first + rowValues * std::size_t(rows), scratch.begin());
    const int lines = rows * channels;
    for (int line = 0; line < lines; line += kLanes) {
      const int lanes = std::min(kLanes, lines - line);
      const float* in[kLanes];
      float* out[kLanes];
      for (int j = 0; j < lanes; ++j) {
        const std::size_t offset = std::size_t((line + j) / channels) * rowValues + std::size_t((line + j) % channels);
        in[j] = scratch.data() + offset;
        out[j] = first + offset;
      }
      if (lanes == kLanes) {
        BoxLines<kLanes>(in, out, width, channels, radius);
      } else {
        for (int j = 0; j < lanes; ++j) BoxLines<1>(in + j, out + j, width, channels, radius);
      }
    }
  }
}

// The vertical pass walks all columns at once, row by row, so it reads memory in order. The rows
// still to leave the window are kept as they were in a ring of radius + 1 rows, so the pass
// works in place without a copy of the whole plane.
void BoxColumns(float* data, int width, int height, int channels, int radius, std::vector<float>& ring,
                std::vector<double>& sums) {
  const std::size_t rowValues = std::size_t(width) * std::size_t(channels);
  const std::size_t ringRows = std::size_t(radius) + 1;
  ring.resize(rowValues * ringRows);
  sums.assign(rowValues, 0.0);
  const float scale = 1.0f / float(2 * radius + 1);
  auto row = [&](int y) { return data + std::size_t(y) * rowValues; };
  auto kept = [&](int y) { return ring.data() + (std::size_t(y) % ringRows) * rowValues; };
  for (int i = 0; i <= std::min(radius, height - 1); ++i) {
    const float* in = row(i);
    for (std::size_t k = 0; k < rowValues; ++k) sums[k] += in[k];
  }
  for (int i = 0; i < height; ++i) {
    float* out = row(i);
    std::copy(out, out + rowValues, kept(i));
    for (std::size_t k = 0; k < rowValues; ++k) out[k] = float(sums[k]) * scale;
    const int enter = i + radius + 1;
    const int leave = i - radius;
    if (enter < height) {
      const float* in = row(enter);
      for (std::size_t k = 0; k < rowValues; ++k) sums[k] += in[k];
    }
    if (leave >= 0) {
      const float* in = kept(leave);
      for (std::size_t k = 0; k < rowValues; ++k) sums[k] -= in[k];
    }
  }
}

// What the passes work in, kept from one pass to the next.
struct BoxScratch {
  std::vector<float> rows;
  std::vector<double> sums;
};

void BoxPass(float* data, int width, int height, int channels, int radius, BoxScratch& scratch) {
  BoxRows(data, width, height, channels, radius, scratch.rows);
  BoxColumns(data, width, height, channels, radius, scratch.rows, scratch.sums);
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

// The image from row `top` down as premultiplied floats, four per pixel.
std::vector<float> Premultiplied(const Image& image, int top) {
  const std::uint8_t* px = image.PixelAt(0, top);
  std::vector<float> out(image.ByteSize() - std::size_t(px - image.Data()));
  // byte / 255 as the byte table holds it, worked out here so the compiler can convert several
  // pixels at once instead of looking each byte up.
  for (std::size_t i = 0; i < out.size(); i += 4) {
    const float a = float(px[i + 3]) / 255.0f;
    for (std::size_t c = 0; c < 3; ++c) out[i + c] = float(px[i + c]) / 255.0f * a;
    out[i + 3] = a;
  }
  return out;
}

void StoreStraight(const std::vector<float>& planes, Image& image, int top) {
  std::uint8_t* px = image.PixelAt(0, top);
  std::fill(image.Data(), px, std::uint8_t(0));
  for (std::size_t i = 0; i < planes.size(); i += 4) {
    const float a = std::clamp(planes[i + 3], 0.0f, 1.0f);
    for (std::size_t c = 0; c < 3; ++c) px[i + c] = ToByte(a > 0.0f ? planes[i + c] / a : 0.0f);
    px[i + 3] = ToByte(a);
  }
}

// Rows more than `reach` above the first visible one stay transparent through every pass, so a
// blur can start there: a band of clouds or hills under an empty sky costs only its own rows.
int FirstReachedRow(const Image& image, int reach) {
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint8_t* px = image.PixelAt(0, y);
    for (int x = 0; x < image.Width(); ++x) {
      if (px[std::size_t(x) * 4 + 3] != 0) return std::max(0, y - reach);
    }
  }
  return image.Height();
}

// Blurs the image by box passes of the given radii, on premultiplied colour.
void BlurImage(Image& image, std::span<const int> radii) {
  int reach = 0;
  for (const int radius : radii) reach += std::max(radius, 0);
  const int top = FirstReachedRow(image, reach);
  std::vector<float> planes = Premultiplied(image, top);
  BoxScratch scratch;
  for (const int radius : radii) {
    if (radius > 0) BoxPass(planes.data(), image.Width(), image.Height() - top, 4, radius, scratch);
  }
  StoreStraight(planes, image, top);
}

void BlurPlane(std::vector<float>& plane, int width, int height, std::span<const int> radii) {
  if (width <= 0 || height <= 0 || plane.size() != std::size_t(width) * std::size_t(height)) return;
  BoxScratch scratch;
  for (const int radius : radii) {
    if (radius > 0) BoxPass(plane.data(), width, height, 1, radius, scratch);
  }
}

}  // namespace

void BoxBlurPlane(std::vector<float>& plane, int width, int height, int radius) {
  const int radii[] = {radius};
  BlurPlane(plane, width, height, radii);
}

void GaussianBlurPlane(std::vector<float>& plane, int width, int height, float sigma) {
  if (!(sigma > 0.0f)) return;
  BlurPlane(plane, width, height, GaussianBoxRadii(sigma));
}

void BoxBlur(Image& image, int radius) {
  if (radius <= 0 || image.Empty()) return;
  const int radii[] = {radius};
  BlurImage(image, radii);
}

void GaussianBlur(Image& image, float sigma) {
  if (!(sigma > 0.0f) || image.Empty()) return;
  BlurImage(image, GaussianBoxRadii(sigma));
}

}  // namespace engine
