#pragma once
// Draws anti-aliased shapes into an Image: fills of paths, circles, ellipses, capsules and rounded
// rectangles, strokes, and soft glows, all through a 2D transform. The procedural art (fighters'
// bones, weapons, coins, arena backgrounds, HUD icons, particles) is painted with it at start.
//
// Coordinates are pixels of the target with y down, pixel (x, y) covering [x, x+1) x [y, y+1).
// A positive rotation turns +x toward +y (clockwise on screen). Paints are evaluated in the same
// coordinates as the shape, so a gradient follows its shape through the transform. Blending is
// source-over in straight alpha on the stored values (see Image::Blend).

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/paint/image.h"
#include "engine/paint/paint.h"
#include "engine/paint/path.h"
#include "engine/paint/stroke.h"

namespace engine {

class Painter {
 public:
  // The painter draws into target, which must outlive it.
  explicit Painter(Image& target);

  Image& Target() { return target_; }

  void Save();
  // Goes back to the transform of the matching Save; an unmatched Restore logs and does nothing.
  void Restore();
  void ResetTransform() { transform_ = glm::mat3(1.0f); }
  void SetTransform(const glm::mat3& transform) { transform_ = transform; }
  const glm::mat3& Transform() const { return transform_; }
  // Each applies in the shape's own space, before what is already set.
  void Translate(glm::vec2 offset);
  void Rotate(float radians);
  void Scale(glm::vec2 factors);
  void Scale(float factor) { Scale(glm::vec2(factor)); }

  void Clear(const Color& color) { target_.Fill(color); }

  void FillPath(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);
  void FillPolygon(std::span<const glm::vec2> points, const Paint& paint,
                   FillRule rule = FillRule::NonZero);
  void FillRect(glm::vec2 min, glm::vec2 max, const Paint& paint);
  void FillCircle(glm::vec2 center, float radius, const Paint& paint);
  void FillEllipse(glm::vec2 center, glm::vec2 radii, float rotation, const Paint& paint);
  void FillCapsule(glm::vec2 a, glm::vec2 b, float radius, const Paint& paint);
  void FillRoundedRect(glm::vec2 min, glm::vec2 max, float cornerRadius, const Paint& paint);
  void Stroke(std::span<const glm::vec2> points, const StrokeStyle& style, const Paint& paint);

  // A soft halo: the path's coverage blurred by a Gaussian of `spread` pixels (in target pixels,
  // whatever the transform) and laid over the target in the given colour, times strength
  // (values above 1 keep the core solid for longer). Draw it before the shape it surrounds.
  void Glow(const Path& path, const Color& color, float spread, float strength = 1.0f);

  // Tolerance to flatten curves with, in shape units, so they stay within a small fraction
  // of a target pixel under the current transform.
  float FlattenTolerance() const;

 private:
  std::vector<std::vector<glm::vec2>> ToPixels(const Path& path) const;

  Image& target_;
  glm::mat3 transform_{1.0f};
  std::vector<glm::mat3> saved_;
  // A row's pixel centres in shape space and their paint, kept between fills.
  std::vector<glm::vec2> points_;
  std::vector<Color> colors_;
};

}  // namespace engine
