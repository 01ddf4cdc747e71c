#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
// A point on the edge of the square [-1, 1]^2 in the direction `angle`, clockwise from the top.
glm::vec2 SquareEdge(float angle) {
  const glm::vec2 d(std::sin(angle), std::cos(angle));
  return d / std::max(std::abs(d.x), std::abs(d.y));
}
}  // namespace

void Image::SetTextureRegion(TextureId texture, UvRect uv, glm::vec2 pixelSize) {
  auto region = std::make_shared<Sprite>();
  region->texture = texture;
  region->uv = uv;
  region->rect = {0, 0, int(pixelSize.x), int(pixelSize.y)};
  sprite_ = std::move(region);
}

void Image::fillAmount(float value) { fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

Rect Image::DrawnRect() const {
  Rect r = rectTransform()->rect();
  if (!preserveAspect_ || !sprite_ || sprite_->rect.width <= 0 || sprite_->rect.height <= 0) return r;
  const float aspect = float(sprite_->rect.width) / float(sprite_->rect.height);
  glm::vec2 size = r.size;
  if (size.x > size.y * aspect)
    size.x = size.y * aspect;
  else
    size.y = size.x / aspect;
  return {r.center() - size * 0.5f, size};
}

void Image::AppendDrawItems(DrawList& list, const DrawContext& context) {
  if (!rectTransform()) return;
  const Rect r = DrawnRect();
  const UvRect uv = sprite_ ? sprite_->uv : UvRect{0, 0, 1, 1};
  const TextureId texture = sprite_ ? sprite_->texture : kWhiteTexture;
  const glm::vec4 color = drawColor();
  // A see-through catcher of taps draws nothing.
  if (color.a <= 0.0f) return;
  const glm::vec2 uvMin(uv.u0, uv.v0), uvMax(uv.u1, uv.v1);
  // Corners and texture coordinates from fractions of the rectangle.
  auto at = [&](glm::vec2 f) { return r.min + r.size * f; };
  auto uvAt = [&](glm::vec2 f) { return glm::mix(uvMin, uvMax, f); };

  if (type_ == ImageType::Sliced && sprite_) {
    AppendSliced(list, context, color);
    return;
  }
  const bool filled = type_ == ImageType::Filled;
  if (filled && fillAmount_ <= 0.0f) return;
  const glm::vec4 m = clearMiddle_;
  if (!filled && m.z > m.x && m.w > m.y) {
    // Bottom and top strips the full width, then the left and right ones between them.
    const glm::vec4 strips[4] = {{0, 0, 1, m.y}, {0, m.w, 1, 1}, {0, m.y, m.x, m.w}, {m.z, m.y, 1, m.w}};
    for (const glm::vec4& s : strips) {
      if (s.z <= s.x || s.w <= s.y) continue;
      const glm::vec2 f[4] = {{s.x, s.y}, {s.z, s.y}, {s.z, s.w}, {s.x, s.w}};
      const glm::vec2 corners[4] = {at(f[0]), at(f[1]), at(f[2]), at(f[3])};
      const glm::vec2 uvs[4] = {uvAt(f[0]), uvAt(f[1]), uvAt(f[2]), uvAt(f[3])};
      list.Add(LocalQuad(corners, uvs, color, texture, context));
    }
    return;
  }
  if (!filled || fillMethod_ == FillMethod::Horizontal) {
    const float right = filled ? fillAmount_ : 1.0f;
    const glm::vec2 f[4] = {{0, 0}, {right, 0}, {right, 1}, {0, 1}};
    const glm::vec2 corners[4] = {at(f[0]), at(f[1]), at(f[2]), at(f[3])};
    const glm::vec2 uvs[4] = {uvAt(f[0]), uvAt(f[1]), uvAt(f[2]), uvAt(f[3])};
    list.Add(LocalQuad(corners, uvs, color, texture, context));
    return;
  }

  // Radial: a fan of triangles from the centre, one per eighth of the turn (the edge of the
  // rectangle is straight within each), each drawn as a quad whose last two corners coincide.
  constexpr float kEighth = std::numbers::pi_v<float> / 4.0f;
  const float end = fillAmount_ * 8.0f * kEighth;
  for (int i = 0; i < 8 && float(i) * kEighth < end; ++i) {
    const float from = float(i) * kEighth;
    const float to = std::min(float(i + 1) * kEighth, end);
    const glm::vec2 centre(0.5f);
    const glm::vec2 a = (SquareEdge(from) + 1.0f) * 0.5f;
    const glm::vec2 b = (SquareEdge(to) + 1.0f) * 0.5f;
    // Counter-clockwise: the centre, the later (clockwise) edge point, then the earlier one.
    const glm::vec2 corners[4] = {at(centre), at(b), at(a), at(a)};
    const glm::vec2 uvs[4] = {uvAt(centre), uvAt(b), uvAt(a), uvAt(a)};
    list.Add(LocalQuad(corners, uvs, color, texture, context));
  }
}

void Image::AppendSliced(DrawList& list, const DrawContext& context, glm::vec4 color) {
  const Rect r = rectTransform()->rect();
  const UvRect& uv = sprite_->uv;
  const glm::vec2 pixels(std::max(1, sprite_->rect.width), std::max(1, sprite_->rect.height));
  glm::vec2 low(sliceBorder_.x, sliceBorder_.y), high(sliceBorder_.z, sliceBorder_.w);
  // Borders wider than the rectangle shrink in proportion so the two sides meet.
  for (int axis = 0; axis < 2; ++axis) {
    const float both = low[axis] + high[axis];
    if (both > r.size[axis] && both > 0.0f) {
      const float k = r.size[axis] / both;
      low[axis] *= k;
      high[axis] *= k;
    }
  }
  const float xs[4] = {r.min.x, r.min.x + low.x, r.max().x - high.x, r.max().x};
  const float ys[4] = {r.min.y, r.min.y + low.y, r.max().y - high.y, r.max().y};
  const glm::vec2 uvLow = glm::vec2(sliceBorder_.x, sliceBorder_.y) / pixels;
  const glm::vec2 uvHigh = glm::vec2(sliceBorder_.z, sliceBorder_.w) / pixels;
  const float us[4] = {uv.u0, uv.u0 + (uv.u1 - uv.u0) * uvLow.x, uv.u1 - (uv.u1 - uv.u0) * uvHigh.x, uv.u1};
  const float vs[4] = {uv.v0, uv.v0 + (uv.v1 - uv.v0) * uvLow.y, uv.v1 - (uv.v1 - uv.v0) * uvHigh.y, uv.v1};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      const glm::vec2 corners[4] = {{xs[column], ys[row]}, {xs[column + 1], ys[row]}, {xs[column + 1], ys[row + 1]},
                                    {xs[column], ys[row + 1]}};
      const glm::vec2 uvs[4] = {{us[column], vs[row]}, {us[column + 1], vs[row]}, {us[column + 1], vs[row + 1]},
                                {us[column], vs[row + 1]}};
      list.Add(LocalQuad(corners, uvs, color, sprite_->texture, context));
    }
}

}  // namespace engine::ui
