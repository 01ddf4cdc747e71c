#include "engine/paint/paint.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"

namespace engine {

Paint Paint::WithStops(Kind kind, std::vector<GradientStop> stops) {
  Paint paint;
  paint.kind_ = kind;
  if (stops.empty()) {
    DefaultLog().Warning("Paint: gradient without stops paints transparent");
    stops.push_back({0.0f, Color{0.0f, 0.0f, 0.0f, 0.0f}});
  }
  for (GradientStop& stop : stops) stop.offset = std::clamp(stop.offset, 0.0f, 1.0f);
  std::stable_sort(stops.begin(), stops.end(),
                   [](const GradientStop& a, const GradientStop& b) { return a.offset < b.offset; });
  paint.stops_ = std::move(stops);
  return paint;
}

Paint Paint::Linear(glm::vec2 from, glm::vec2 to, std::vector<GradientStop> stops) {
  Paint paint = WithStops(Kind::Linear, std::move(stops));
  paint.from_ = from;
  paint.to_ = to;
  return paint;
}

Paint Paint::Radial(glm::vec2 center, float radius, std::vector<GradientStop> stops) {
  Paint paint = WithStops(Kind::Radial, std::move(stops));
  paint.from_ = center;
  paint.radius_ = radius > 0.0f ? radius : 1e-6f;
  return paint;
}

Paint Paint::Noise(const ValueNoise& noise, std::vector<GradientStop> stops) {
  Paint paint = WithStops(Kind::Noise, std::move(stops));
  paint.noise_ = noise;
  return paint;
}

Paint& Paint::Opacity(float opacity) {
  opacity_ = std::clamp(opacity, 0.0f, 1.0f);
  return *this;
}

Paint& Paint::ModulateBrightness(const ValueNoise& noise, float amount) {
  brightness_ = Modulation{noise, amount};
  return *this;
}

Paint& Paint::ModulateAlpha(const ValueNoise& noise, float amount) {
  alpha_ = Modulation{noise, std::clamp(amount, 0.0f, 1.0f)};
  return *this;
}

Color Paint::FromStops(float t) const {
  if (t <= stops_.front().offset) return stops_.front().color;
  if (t >= stops_.back().offset) return stops_.back().color;
  for (std::size_t i = 1; i < stops_.size(); ++i) {
    const GradientStop& b = stops_[i];
    if (t > b.offset) continue;
    const GradientStop& a = stops_[i - 1];
    const float span = b.offset - a.offset;
    return span > 0.0f ? Lerp(a.color, b.color, (t - a.offset) / span) : b.color;
  }
  return stops_.back().color;
}

Color Paint::At(glm::vec2 point) const {
  Color c = solid_;
  switch (kind_) {
    case Kind::Solid:
      break;
    case Kind::Linear: {
      const glm::vec2 axis = to_ - from_;
      const float len2 = glm::dot(axis, axis);
      c = FromStops(len2 > 0.0f ? glm::dot(point - from_, axis) / len2 : 0.0f);
      break;
    }
    case Kind::Radial:
      c = FromStops(glm::distance(point, from_) / radius_);
      break;
    case Kind::Noise:
      c = FromStops(noise_.At(point));
      break;
  }
  if (brightness_) c = c.Scaled(1.0f + brightness_->amount * (2.0f * brightness_->noise.At(point) - 1.0f));
  if (alpha_) c.a *= 1.0f - alpha_->amount * (1.0f - alpha_->noise.At(point));
  c.a *= opacity_;
  return c;
}

}  // namespace engine
