#pragma once
// A shape to fill: one or more closed contours of straight segments in pixel units (y down, the
// image's own axes, before the painter's transform). Curved shapes are flattened when added, to
// within a tolerance the painter picks from its transform so edges stay round at any scale.

#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace engine {

// Which way a contour runs. Built-in shapes run Positive; a hole inside a Positive contour must
// run Negative to be cut out under the non-zero rule (the even-odd rule ignores direction).
enum class Winding { Positive, Negative };

// Which points a set of contours covers: non-zero winding (the union of same-direction contours,
// holes run the other way) or even-odd (every crossing toggles inside and outside).
enum class FillRule { NonZero, EvenOdd };

class Path {
 public:
  // Largest distance, in path units, between a flattened curve and the true curve.
  static constexpr float kDefaultTolerance = 0.05f;

  // Free-form contours: MoveTo starts one, LineTo extends it, Close (or the next MoveTo) ends it.
  // Every contour is filled as closed.
  void MoveTo(glm::vec2 point);
  void LineTo(glm::vec2 point);
  void Close();

  // Takes the points as given, in their own direction (any number; concave and self-crossing
  // contours are fine).
  void AddPolygon(std::span<const glm::vec2> points);
  void AddRect(glm::vec2 min, glm::vec2 max, Winding winding = Winding::Positive);
  void AddCircle(glm::vec2 center, float radius, Winding winding = Winding::Positive,
                 float tolerance = kDefaultTolerance);
  // rotation in radians, turning the x axis toward +y.
  void AddEllipse(glm::vec2 center, glm::vec2 radii, float rotation = 0.0f,
                  Winding winding = Winding::Positive, float tolerance = kDefaultTolerance);
  // The corner radius is limited to half the shorter side.
  void AddRoundedRect(glm::vec2 min, glm::vec2 max, float radius,
                      Winding winding = Winding::Positive, float tolerance = kDefaultTolerance);
  // The segment a-b swept by a disc: a limb or a blade with rounded ends.
  void AddCapsule(glm::vec2 a, glm::vec2 b, float radius, Winding winding = Winding::Positive,
                  float tolerance = kDefaultTolerance);
  void AddPath(const Path& other);
  // Adds a contour after turning it to the given direction (reversing it when needed).
  void AddOriented(std::vector<glm::vec2> contour, Winding winding);

  const std::vector<std::vector<glm::vec2>>& Contours() const { return contours_; }
  bool Empty() const { return contours_.empty(); }

 private:
  void AddArc(std::vector<glm::vec2>& out, glm::vec2 center, float radius, float from, float to,
              float tolerance) const;

  std::vector<std::vector<glm::vec2>> contours_;
  bool open_ = false;
};

// Twice the signed area of a closed contour; Positive contours have a positive value.
float SignedArea2(std::span<const glm::vec2> contour);

// Number of segments that keep a full circle of this radius within the tolerance.
int CircleSegments(float radius, float tolerance);

}  // namespace engine
