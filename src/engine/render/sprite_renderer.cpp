#include "engine/render/sprite_renderer.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Component(other),
      DrawSource(other),
      sprite_(other.sprite_),
      color_(other.color_),
      flipX_(other.flipX_),
      flipY_(other.flipY_),
      sortingLayer_(other.sortingLayer_),
      sortingOrder_(other.sortingOrder_),
      material_(other.material_),
      blend_(other.blend_) {}

SpriteRenderer::~SpriteRenderer() {
  if (registeredWith_) registeredWith_->RemoveDrawSource(this);
}

void SpriteRenderer::OnEngineActiveChanged(bool active) {
  if (active && !registeredWith_) {
    registeredWith_ = RenderSystem::Of(engine());
    if (registeredWith_) registeredWith_->AddDrawSource(this);
  } else if (!active && registeredWith_) {
    registeredWith_->RemoveDrawSource(this);
    registeredWith_ = nullptr;
  }
}

void SpriteRenderer::WorldCorners(const glm::mat4& m, glm::vec2 out[4]) const {
  const Bounds local = sprite_->bounds();
  const glm::vec3 lo = local.min();
  const glm::vec3 hi = local.max();
  // Mirroring is about the pivot (the object's origin), like a negative scale on the picture.
  const glm::vec2 flip(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f);
  const glm::vec2 corners[4] = {glm::vec2(lo.x, lo.y) * flip, glm::vec2(hi.x, lo.y) * flip,
                                glm::vec2(hi.x, hi.y) * flip, glm::vec2(lo.x, hi.y) * flip};
  for (int i = 0; i < 4; ++i) {
    // Dropping z after the full 3D transform is the orthographic view along z.
    const glm::vec4 p = m * glm::vec4(corners[i], 0.0f, 1.0f);
    out[i] = glm::vec2(p.x, p.y);
  }
}

Bounds SpriteRenderer::bounds() const {
  const glm::vec3 position = transform()->position();
  if (!sprite_) return Bounds{position, glm::vec3(0.0f)};
  glm::vec2 corners[4];
  WorldCorners(transform()->localToWorldMatrix(), corners);
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const glm::vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return Bounds::FromMinMax(glm::vec3(lo, position.z), glm::vec3(hi, position.z));
}

void SpriteRenderer::CollectDrawItems(DrawList& list, const RenderContext&) {
  if (!sprite_) return;
  const glm::mat4& m = transform()->localToWorldMatrix();
  DrawItem item;
  item.space = DrawSpace::World;
  item.sortingLayer = sortingLayer_;
  item.order = sortingOrder_;
  item.depth = m[3].z;
  item.texture = sprite_->texture;
  item.material = material_.get();
  item.blend = blend_;
  const UvRect& uv = sprite_->uv;
  if (!sprite_->shownParts.empty()) {
    AddShownParts(list, m, item);
    return;
  }
  glm::vec2 corners[4];
  WorldCorners(m, corners);
  const glm::vec2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
  for (int i = 0; i < 4; ++i) item.v[size_t(i)] = DrawVertex{corners[i], uvs[i], color_};
  list.Add(std::move(item));
}

void SpriteRenderer::AddShownParts(DrawList& list, const glm::mat4& m, DrawItem item) const {
  const Bounds local = sprite_->bounds();
  const glm::vec2 lo(local.min()), size(local.max() - local.min());
  const UvRect& uv = sprite_->uv;
  const glm::vec2 uvLo(uv.u0, uv.v0), uvSize(uv.u1 - uv.u0, uv.v1 - uv.v0);
  const glm::vec2 flip(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f);
  for (const glm::vec4& part : sprite_->shownParts) {
    const glm::vec2 f[4] = {{part.x, part.y}, {part.z, part.y}, {part.z, part.w}, {part.x, part.w}};
    for (int i = 0; i < 4; ++i) {
      const glm::vec4 p = m * glm::vec4((lo + size * f[i]) * flip, 0.0f, 1.0f);
      item.v[size_t(i)] = DrawVertex{glm::vec2(p.x, p.y), uvLo + uvSize * f[i], color_};
    }
    list.Add(item);
  }
}

}  // namespace engine
