#include "engine/paint/painter.h"

#include <algorithm>
#include <cmath>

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
  const bool uniform = paint.IsUniform();
  const Color solid = paint.At({0.0f, 0.0f});
  detail::Rasterize(ToPixels(path), ImageBox(target_), rule,
                    [&](int y, int x0, int x1, const float* coverage) {
                      for (int x = x0; x < x1; ++x) {
                        const float c = coverage[x - x0];
                        if (c <= 0.0f) continue;
                        const glm::vec2 centre(float(x) + 0.5f, float(y) + 0.5f);
                        target_.Blend(x, y, uniform ? solid : paint.At(Apply(inverse, centre)), c);
                      }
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
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, target_.Height()); ++y) {
    const float* row = &mask[std::size_t(y - box.y0) * std::size_t(w)];
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, target_.Width()); ++x) {
      const float a = std::min(1.0f, row[x - box.x0] * strength);
      if (a > 0.0f) target_.Blend(x, y, color, a);
    }
  }
}

}  // namespace engine
