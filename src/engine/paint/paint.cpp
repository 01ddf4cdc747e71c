/*
 * Builds paints and works out their colour at points. A sample is first reduced to one position t
 * by StopPositions, FromStops turns t into a colour, and then brightness noise, alpha noise and
 * opacity are applied in that order. The gradient factories go through WithStops, which leaves a
 * sorted list with at least one stop; FromStops depends on both. The two At overloads carry out
 * the same steps, one for a single point and one in batches, so a change to one belongs in the
 * other.
 */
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
  // The sort is stable so that stops sharing an offset keep the caller's order, which makes a hard
  // edge: with red and then blue at 0.5, t = 0.5 still gives red and anything just above starts
  // from blue.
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
  // StopPositions divides by the radius, so zero, negative and NaN radii become a tiny positive
  // one; points farther out than that get the last stop.
  paint.radius_ = radius > 0.0f ? radius : 1e-6f;
  return paint;
}

Paint Paint::Noise(const ValueNoise& noise, std::vector<GradientStop> stops) {
  Paint paint = WithStops(Kind::Noise, std::move(stops));
  paint.noise_ = noise;
  return paint;
}

Paint& Paint::Opacity(float opacity) {
  // Replaces an earlier opacity rather than multiplying with it.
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
  // Reached by a NaN t on a single stop, which fails both end checks and skips the loop.
  return stops_.back().color;
}

namespace {

// Where a point falls along a linear gradient's axis, 0 at its start and 1 at its end.
float AlongAxis(glm::vec2 point, glm::vec2 from, glm::vec2 axis, float len2) {
  // Projects the point onto the axis. From (10, 0) with axis (20, 0), the point (15, 7) gives 5 *
  // 20 / 400 = 0.25. The result may fall outside 0..1, since FromStops holds the end colours. An
  // axis of no length gives 0 and so the first stop everywhere.
  return len2 > 0.0f ? glm::dot(point - from, axis) / len2 : 0.0f;
}

}  // namespace

void Paint::StopPositions(std::span<const glm::vec2> points, float* out) const {
  switch (kind_) {
    case Kind::Linear: {
      const glm::vec2 axis = to_ - from_;
      const float len2 = glm::dot(axis, axis);
      for (std::size_t i = 0; i < points.size(); ++i) out[i] = AlongAxis(points[i], from_, axis, len2);
      return;
    }
    case Kind::Radial:
      for (std::size_t i = 0; i < points.size(); ++i) out[i] = glm::distance(points[i], from_) / radius_;
      return;
    case Kind::Noise:
      noise_.At(points, out);
      return;
    case Kind::Solid:
      std::fill_n(out, points.size(), 0.0f);
      return;
  }
}

Color Paint::At(glm::vec2 point) const {
  float t = 0.0f;
  StopPositions({&point, 1}, &t);
  // A solid paint has no stops, so FromStops, which reads the first and last one, must not be
  // called for it.
  Color c = kind_ == Kind::Solid ? solid_ : FromStops(t);
  // Noise 0.5 leaves the colour unchanged; with amount 0.3, noise 0 scales it by 0.7 and noise 1
  // by 1.3.
  if (brightness_) c = c.Scaled(1.0f + brightness_->amount * (2.0f * brightness_->noise.At(point) - 1.0f));
  if (alpha_) c.a *= 1.0f - alpha_->amount * (1.0f - alpha_->noise.At(point));
  c.a *= opacity_;
  return c;
}

void Paint::At(std::span<const glm::vec2> points, Color* out) const {
  // In pieces, so the noise values of a piece fit on the stack.
  constexpr std::size_t kPiece = 256;
  for (std::size_t start = 0; start < points.size(); start += kPiece) {
    const std::span<const glm::vec2> piece = points.subspan(start, std::min(kPiece, points.size() - start));
    float values[kPiece];
    Color* colors = out + start;
    if (kind_ == Kind::Solid) {
      std::fill_n(colors, piece.size(), solid_);
    } else {
      StopPositions(piece, values);
      // A row across a vertical gradient reads one position over and over: look it up once.
      float last = values[0];
      Color colour = FromStops(last);
      for (std::size_t i = 0; i < piece.size(); ++i) {
        if (values[i] != last) {
          last = values[i];
          colour = FromStops(last);
        }
        colors[i] = colour;
      }
    }
    if (brightness_) {
      // The gradient positions in values are already turned into colours, so the buffer can be
      // reused for the noise here and again for alpha.
      brightness_->noise.At(piece, values);
      for (std::size_t i = 0; i < piece.size(); ++i)
        colors[i] = colors[i].Scaled(1.0f + brightness_->amount * (2.0f * values[i] - 1.0f));
    }
    if (alpha_) {
      alpha_->noise.At(piece, values);
      for (std::size_t i = 0; i < piece.size(); ++i) colors[i].a *= 1.0f - alpha_->amount * (1.0f - values[i]);
    }
    for (std::size_t i = 0; i < piece.size(); ++i) colors[i].a *= opacity_;
  }
}

}  // namespace engine
