/*
 * Turns one sprite and its object's transform into quads in the frame's draw list. Activation
 * registers the renderer with the engine's render system, and deactivation or destruction takes it
 * out again. Setting a sprite copies its bounds, UVs and texture into the renderer, and drawing
 * combines that copy with the world matrix. A plain sprite becomes one quad, while one with shown
 * parts or opaque rows goes back to the shared sprite and is split into several.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

// The registration and the cached node are left out, so a copy starts unregistered and registers
// itself when it becomes active.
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
      blend_(other.blend_) {
  CacheSprite();
}

// With no sprite the old cached values stay, which is why bounds() and AddDrawItems test sprite_
// before using them.
void SpriteRenderer::CacheSprite() {
  if (!sprite_) return;
  const Bounds local = sprite_->bounds();
  spriteLo_ = glm::vec2(local.min());
  spriteHi_ = glm::vec2(local.max());
  spriteUv_ = sprite_->uv;
  spriteTexture_ = sprite_->texture;
  // Opaque rows alone also need the split path, since an uncut picture can still have rows to draw
  // without blending.
  spriteHasParts_ = !sprite_->shownParts.empty() || !sprite_->opaqueRows.empty();
}

SpriteRenderer::~SpriteRenderer() {
  // The render system holds a raw pointer to this object, so it must be removed before the object
  // dies.
  if (registeredWith_) registeredWith_->RemoveDrawSource(this);
}

void SpriteRenderer::OnEngineActiveChanged(bool active) {
  if (active && !registeredWith_) {
    registeredWith_ = RenderSystem::Of(engine());
    worldNode_ = transform()->node();
    if (registeredWith_) registeredWith_->AddSpriteRenderer(this);
  } else if (!active && registeredWith_) {
    registeredWith_->RemoveDrawSource(this);
    registeredWith_ = nullptr;
  }
}

void SpriteRenderer::WorldCorners(const glm::mat4& m, glm::vec2 out[4]) const {
  const glm::vec2 lo = spriteLo_, hi = spriteHi_;
  // Mirroring is about the pivot (the object's origin), like a negative scale on the picture.
  const glm::vec2 flip(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f);
  // Flipping negates coordinates but keeps the corner order, so the UVs still pair up: x from -0.2
  // to 0.8 becomes 0.2 to -0.8, with the pivot still at 0.
  const glm::vec2 corners[4] = {glm::vec2(lo.x, lo.y) * flip, glm::vec2(hi.x, lo.y) * flip,
                                glm::vec2(hi.x, hi.y) * flip, glm::vec2(lo.x, hi.y) * flip};
  // Dropping z after the full 3D transform is the orthographic view along z: only x and y of
  // the matrix's first, second and last columns reach the screen.
  const glm::vec2 ax(m[0]), ay(m[1]), origin(m[3]);
  for (int i = 0; i < 4; ++i) out[i] = origin + ax * corners[i].x + ay * corners[i].y;
}

Bounds SpriteRenderer::bounds() const {
  const glm::vec3 position = transform()->position();
  if (!sprite_) return Bounds{position, glm::vec3(0.0f)};
  glm::vec2 corners[4];
  WorldCorners(transform()->localToWorldMatrix(), corners);
  // Rotation or mirroring can make any corner the extreme one, so the box grows over all four.
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const glm::vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return Bounds::FromMinMax(glm::vec3(lo, position.z), glm::vec3(hi, position.z));
}

void SpriteRenderer::CollectDrawItems(DrawList& list, const RenderContext&) { AddDrawItems(list); }

void SpriteRenderer::FillHeader(DrawItem& item, const glm::mat4& m) const {
  item.space = DrawSpace::World;
  item.sortingLayer = sortingLayer_;
  item.order = sortingOrder_;
  item.depth = m[3].z;
  item.texture = spriteTexture_;
  item.material = material_.get();
  item.blend = blend_;
}

void SpriteRenderer::AddDrawItems(DrawList& list) const {
  if (!sprite_) return;
  // Before the first activation no node is cached, so it is fetched through the transform.
  const glm::mat4& m = Transform::WorldMatrixOf(worldNode_ ? *worldNode_ : *transform()->node());
  if (spriteHasParts_) {
    DrawItem header;
    FillHeader(header, m);
    AddShownParts(list, m, header);
    return;
  }
  DrawItem& item = list.Emplace();
  FillHeader(item, m);
  const UvRect& uv = spriteUv_;
  glm::vec2 corners[4];
  WorldCorners(m, corners);
  const glm::vec2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
  for (int i = 0; i < 4; ++i) item.v[size_t(i)] = DrawVertex{corners[i], uvs[i], color_};
}

void SpriteRenderer::AddShownParts(DrawList& list, const glm::mat4& m, const DrawItem& header) const {
  const glm::vec2 lo = spriteLo_, size = spriteHi_ - spriteLo_;
  const UvRect& uv = spriteUv_;
  const glm::vec2 uvLo(uv.u0, uv.v0), uvSize(uv.u1 - uv.u0, uv.v1 - uv.v0);
  const glm::vec2 flip(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f);
  const glm::vec2 ax(m[0]), ay(m[1]), origin(m[3]);
  // The tint multiplies the picture's alpha, so a tint below 1 makes even opaque rows see-through
  // and they must be blended.
  const bool canBeOpaque = blend_ == BlendMode::Alpha && color_.a >= 1.0f;
  auto add = [&](glm::vec4 part, bool opaque) {
    // Drops the empty strip left where opaque rows reach the part's edge.
    if (part.w <= part.y) return;
    const glm::vec2 f[4] = {{part.x, part.y}, {part.z, part.y}, {part.z, part.w}, {part.x, part.w}};
    DrawItem& item = list.Add(header);
    item.opaque = opaque;
    for (int i = 0; i < 4; ++i) {
      // The fraction picks the same spot in position and UV, and the flip comes afterwards, so a
      // mirrored part keeps its own pixels.
      const glm::vec2 p = (lo + size * f[i]) * flip;
      item.v[size_t(i)] = DrawVertex{origin + ax * p.x + ay * p.y, uvLo + uvSize * f[i], color_};
    }
  };
  const std::vector<glm::vec4>& shown = sprite_->shownParts;
  const std::vector<glm::vec2>& opaque = sprite_->opaqueRows;
  const std::size_t parts = shown.empty() ? 1 : shown.size();
  // Each part as the rows below its opaque ones, those, and the rows above: quads that meet
  // exactly and never overlap, so the opaque ones can follow the others and share their batches.
  for (const bool opaquePass : {false, true}) {
    for (std::size_t i = 0; i < parts; ++i) {
      const glm::vec4 part = shown.empty() ? glm::vec4(0, 0, 1, 1) : shown[i];
      // For a part from 0.2 to 0.9 with opaque rows 0.3 to 0.7, the first pass adds 0.2 to 0.3 and
      // 0.7 to 0.9, the second 0.3 to 0.7. A part without an entry counts as having no opaque
      // rows.
      const glm::vec2 rows = i < opaque.size() ? glm::clamp(opaque[i], part.y, part.w) : glm::vec2(0.0f);
      if (!canBeOpaque || rows.y <= rows.x) {
        // An unsplit part is added in the first pass only, or it would be blended twice.
        if (!opaquePass) add(part, false);
      } else if (opaquePass) {
        add({part.x, rows.x, part.z, rows.y}, true);
      } else {
        add({part.x, part.y, part.z, rows.x}, false);
        add({part.x, rows.y, part.z, part.w}, false);
      }
    }
  }
}

}  // namespace engine
