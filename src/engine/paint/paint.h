#pragma once
// What fills a shape: a solid colour, a linear or radial gradient with any number of stops, or
// value noise mapped through stops; any of them may be dimmed by an opacity and have its
// brightness or alpha modulated by noise. Coordinates are those of the shape being filled.

#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/paint/color.h"
#include "engine/paint/value_noise.h"

namespace engine {

struct GradientStop {
  float offset = 0.0f;  // 0..1 along the gradient
  Color color;
};

class Paint {
 public:
  enum class Kind { Solid, Linear, Radial, Noise };

  Paint() = default;
  // A colour converts to a solid paint, so shapes can be filled with a colour directly.
  Paint(const Color& color) : solid_(color) {}

  static Paint Solid(const Color& color) { return Paint(color); }
  // Colour at from is the first stop, at to the last; beyond both ends the end colours hold.
  static Paint Linear(glm::vec2 from, glm::vec2 to, std::vector<GradientStop> stops);
  // Offset 0 at the centre, 1 at the radius; beyond it the last stop holds.
  static Paint Radial(glm::vec2 center, float radius, std::vector<GradientStop> stops);
  // The noise value 0..1 picks the colour along the stops.
  static Paint Noise(const ValueNoise& noise, std::vector<GradientStop> stops);

  // Multiplies the alpha of every sample.
  Paint& Opacity(float opacity);
  // Brightness becomes 1 - amount .. 1 + amount times the colour, following the noise.
  Paint& ModulateBrightness(const ValueNoise& noise, float amount);
  // Alpha becomes 1 - amount .. 1 times its value, following the noise.
  Paint& ModulateAlpha(const ValueNoise& noise, float amount);

  Color At(glm::vec2 point) const;
  // The same colour at each of many points (out holds as many); the painter fills a row of
  // pixels at a time with it.
  void At(std::span<const glm::vec2> points, Color* out) const;
  Kind GetKind() const { return kind_; }
  // True when every point gets the same colour (a solid paint without noise).
  bool IsUniform() const { return kind_ == Kind::Solid && !brightness_ && !alpha_; }

 private:
  struct Modulation {
    ValueNoise noise;
    float amount = 0.0f;
  };

  static Paint WithStops(Kind kind, std::vector<GradientStop> stops);
  Color FromStops(float t) const;
  // The gradient positions (or noise values) the stops are read at, one per point.
  void StopPositions(std::span<const glm::vec2> points, float* out) const;

  Kind kind_ = Kind::Solid;
  Color solid_;
  std::vector<GradientStop> stops_;
  glm::vec2 from_{0.0f};
  glm::vec2 to_{0.0f};
  float radius_ = 1.0f;
  ValueNoise noise_;
  float opacity_ = 1.0f;
  std::optional<Modulation> brightness_;
  std::optional<Modulation> alpha_;
};

}  // namespace engine
