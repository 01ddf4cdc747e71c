#include "engine/paint/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtx/matrix_transform_2d.hpp>
#include <glm/matrix.hpp>

#include "engine/core/log.h"
#include "engine/paint/blur.h"
#include "engine/paint/detail/rasterizer.h"

namespace engine {

namespace {

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
  const glm::vec3 r = m * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}

detail::PixelBox ImageBox(const Image& image) {
  return detail::PixelBox{0, 0, image.Width(), image.Height()};
}

// Source-over pixel by pixel, with shortcuts that store what Image::Blend would:
// - opaque paint at full strength replaces the pixel;
// - inside a shape the same colour goes at the same strength over the same background again and
//   again, and the result depends on nothing else, so the last one is remembered;
// - blending one colour throughout over transparent pixels (shapes and glows on a fresh
//   picture) leaves (c sa) / sa, within two roundings of c: unless a channel sits right at a
//   rounding boundary, the colour bytes are c's own and only the alpha follows sa.
class Blender {
 public:
  Blender() = default;
  // For a blender that will only ever be given `only`.
  explicit Blender(const Color& only) {
    auto clearOfBoundary = [](float v) {
      const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
      return std::abs(scaled - std::floor(scaled) - 0.5f) > 1e-4f;
    };
    keepsOverNothing_ = clearOfBoundary(only.r) && clearOfBoundary(only.g) && clearOfBoundary(only.b);
    onlyBytes_ = {ToByte(only.r), ToByte(only.g), ToByte(only.b)};
  }

  // sa is the colour's alpha times its coverage, held to 0..1.
  void Blend(std::uint8_t* p, const Color& color, float sa) {
    if (sa >= 1.0f) {
      if (!(color == opaqueColor_)) {
        opaqueColor_ = color;
        opaque_ = {ToByte(color.r), ToByte(color.g), ToByte(color.b), 255};
      }
      std::memcpy(p, opaque_.data(), 4);
      return;
    }
    if (!(sa > 0.0f)) return;
    if (keepsOverNothing_ && p[3] == 0 && sa > kSmallest) {
      std::memcpy(p, onlyBytes_.data(), 3);
      p[3] = ToByte(sa);
      return;
    }
    std::uint32_t under;
    std::memcpy(&under, p, 4);
    if (under == under_ && sa == sa_ && color == color_) {
      std::memcpy(p, &over_, 4);
      return;
    }
    detail::BlendPixel(p, color, sa);
    under_ = under;
    sa_ = sa;
    color_ = color;
    std::memcpy(&over_, p, 4);
  }

 private:
  static constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
  // Far above the floats too small to keep their precision through c sa.
  static constexpr float kSmallest = 1e-30f;

  bool keepsOverNothing_ = false;
  std::array<std::uint8_t, 3> onlyBytes_{};
  Color opaqueColor_{kNone, kNone, kNone, kNone};
  std::array<std::uint8_t, 4> opaque_{};
  Color color_{kNone, kNone, kNone, kNone};
  float sa_ = kNone;
  std::uint32_t under_ = 0;
  std::uint32_t over_ = 0;
};

// One colour for the whole run, or one per pixel.
const Color& ColorOf(const Color& color, int) { return color; }
const Color& ColorOf(const Color* colors, int i) { return colors[i]; }

// Blends a run of pixels by their coverage.
template <class Colors>
void BlendRow(Blender& blender, std::uint8_t* pixels, int count, const float* coverage, const Colors& colors) {
  for (int i = 0; i < count; ++i) {
    const float c = coverage[i];
    if (c <= 0.0f) continue;
    const Color& color = ColorOf(colors, i);
    blender.Blend(pixels + std::size_t(i) * 4, color, std::clamp(color.a * c, 0.0f, 1.0f));
  }
}

}  // namespace

Painter::Painter(Image& target) : target_(target) {}

void Painter::Save() { saved_.push_back(transform_); }

void Painter::Restore() {
  if (saved_.empty()) {
    DefaultLog().Warning("Painter: Restore without Save");
    return;
  }
  transform_ = saved_.back();
  saved_.pop_back();
}

void Painter::Translate(glm::vec2 offset) { transform_ = glm::translate(transform_, offset); }
void Painter::Rotate(float radians) { transform_ = glm::rotate(transform_, radians); }
void Painter::Scale(glm::vec2 factors) { transform_ = glm::scale(transform_, factors); }

float Painter::FlattenTolerance() const {
  const float sx = glm::length(glm::vec2(transform_[0]));
  const float sy = glm::length(glm::vec2(transform_[1]));
  const float scale = std::max({sx, sy, 1e-6f});
  return Path::kDefaultTolerance / scale;
}

std::vector<std::vector<glm::vec2>> Painter::ToPixels(const Path& path) const {
  std::vector<std::vector<glm::vec2>> out = path.Contours();
  for (std::vector<glm::vec2>& contour : out) {
    for (glm::vec2& p : contour) p = Apply(transform_, p);
  }
  return out;
}

void Painter::FillPath(const Path& path, const Paint& paint, FillRule rule) {
  if (path.Empty() || target_.Empty()) return;
  const float det = glm::determinant(transform_);
  if (std::abs(det) < 1e-12f) return;
  const glm::mat3 inverse = glm::inverse(transform_);
  if (paint.IsUniform()) {
    const Color solid = paint.At({0.0f, 0.0f});
    Blender blender(solid);
    detail::Rasterize(ToPixels(path), ImageBox(target_), rule, [&](int y, int x0, int x1, const float* coverage) {
      BlendRow(blender, target_.PixelAt(x0, y), x1 - x0, coverage, solid);
    });
    return;
  }
  Blender blender;
  detail::Rasterize(ToPixels(path), ImageBox(target_), rule, [&](int y, int x0, int x1, const float* coverage) {
    // Only the run between the first and last covered pixel needs the paint.
    int from = 0;
    int to = x1 - x0;
    while (from < to && !(coverage[from] > 0.0f)) ++from;
    while (to > from && !(coverage[to - 1] > 0.0f)) --to;
    if (from == to) return;
    points_.resize(std::size_t(to - from));
    colors_.resize(points_.size());
    for (int i = from; i < to; ++i) points_[std::size_t(i - from)] = Apply(inverse, {float(x0 + i) + 0.5f, float(y) + 0.5f});
    paint.At(points_, colors_.data());
    BlendRow(blender, target_.PixelAt(x0 + from, y), to - from, coverage + from, colors_.data());
  });
}

void Painter::FillPolygon(std::span<const glm::vec2> points, const Paint& paint, FillRule rule) {
  Path path;
  path.AddPolygon(points);
  FillPath(path, paint, rule);
}

void Painter::FillRect(glm::vec2 min, glm::vec2 max, const Paint& paint) {
  Path path;
  path.AddRect(min, max);
  FillPath(path, paint);
}

void Painter::FillCircle(glm::vec2 center, float radius, const Paint& paint) {
  Path path;
  path.AddCircle(center, radius, Winding::Positive, FlattenTolerance());
  FillPath(path, paint);
}

void Painter::FillEllipse(glm::vec2 center, glm::vec2 radii, float rotation, const Paint& paint) {
  Path path;
  path.AddEllipse(center, radii, rotation, Winding::Positive, FlattenTolerance());
  FillPath(path, paint);
}

void Painter::FillCapsule(glm::vec2 a, glm::vec2 b, float radius, const Paint& paint) {
  Path path;
  path.AddCapsule(a, b, radius, Winding::Positive, FlattenTolerance());
  FillPath(path, paint);
}

void Painter::FillRoundedRect(glm::vec2 min, glm::vec2 max, float cornerRadius, const Paint& paint) {
  Path path;
  path.AddRoundedRect(min, max, cornerRadius, Winding::Positive, FlattenTolerance());
  FillPath(path, paint);
}

void Painter::Stroke(std::span<const glm::vec2> points, const StrokeStyle& style, const Paint& paint) {
  Path path;
  AppendStroke(path, points, style, FlattenTolerance());
  FillPath(path, paint, FillRule::NonZero);
}

void Painter::Glow(const Path& path, const Color& color, float spread, float strength) {
  if (path.Empty() || target_.Empty() || !(strength > 0.0f)) return;
  const std::vector<std::vector<glm::vec2>> contours = ToPixels(path);
  const int margin = int(std::ceil(3.0f * std::max(spread, 0.0f))) + 1;
  detail::PixelBox box = detail::BoundsOf(contours);
  box = detail::PixelBox{box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin};
  const detail::PixelBox reach{-margin, -margin, target_.Width() + margin, target_.Height() + margin};
  box = detail::Intersect(box, reach);
  if (box.Empty()) return;
  const int w = box.x1 - box.x0;
  const int h = box.y1 - box.y0;
  std::vector<float> mask(std::size_t(w) * std::size_t(h), 0.0f);
  detail::Rasterize(contours, box, FillRule::NonZero, [&](int y, int x0, int x1, const float* coverage) {
    float* row = &mask[std::size_t(y - box.y0) * std::size_t(w)];
    for (int x = x0; x < x1; ++x) row[x - box.x0] = coverage[x - x0];
  });
  GaussianBlurPlane(mask, w, h, spread);
  Blender blender(color);
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, target_.Height()); ++y) {
    const float* row = &mask[std::size_t(y - box.y0) * std::size_t(w)];
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, target_.Width()); ++x) {
      const float a = std::min(1.0f, row[x - box.x0] * strength);
      if (a > 0.0f) blender.Blend(target_.PixelAt(x, y), color, std::clamp(color.a * a, 0.0f, 1.0f));
    }
  }
}

}  // namespace engine
