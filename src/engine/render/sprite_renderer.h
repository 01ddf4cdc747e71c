#pragma once
// Draws a sprite at its object's transform: tinted by colour, optionally mirrored, in a sorting
// layer and drawing order, with a shared material. The whole 3D transform applies: a sprite
// turned 180 degrees about y shows mirrored, one turned about x shows squashed, as seen through
// the orthographic camera.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/bounds.h"
#include "engine/render/draw_source.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

class RenderSystem;

class SpriteRenderer : public Component, public DrawSource {
  ENGINE_COMPONENT(SpriteRenderer)

 public:
  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer& other);
  ~SpriteRenderer() override;

  const SpritePtr& sprite() const { return sprite_; }
  void sprite(SpritePtr value) {
    sprite_ = std::move(value);
    CacheSprite();
  }
  // RGBA 0..1, multiplies the sprite's pixels.
  const glm::vec4& color() const { return color_; }
  void color(const glm::vec4& value) { color_ = value; }
  bool flipX() const { return flipX_; }
  void flipX(bool value) { flipX_ = value; }
  bool flipY() const { return flipY_; }
  void flipY(bool value) { flipY_ = value; }
  int sortingLayer() const { return sortingLayer_; }
  void sortingLayer(int value) { sortingLayer_ = value; }
  // The drawing order within the sorting layer: higher is drawn on top.
  int sortingOrder() const { return sortingOrder_; }
  void sortingOrder(int value) { sortingOrder_ = value; }
  // Null draws with the plain unlit material.
  const MaterialPtr& material() const { return material_; }
  void material(MaterialPtr value) { material_ = std::move(value); }
  BlendMode blend() const { return blend_; }
  void blend(BlendMode value) { blend_ = value; }

  // The world-space box around the drawn quad (z extent 0, centred on the object's z); an empty
  // box at the object's position when there is no sprite.
  Bounds bounds() const;

  void CollectDrawItems(DrawList& list, const RenderContext& context) override;
  // The same quads without the context: the render system calls it directly in its loop.
  void AddDrawItems(DrawList& list) const;
  void OnEngineActiveChanged(bool active) override;

 private:
  // The quad's corners in world x, y, in the order of the picture's bl, br, tr, tl, placed by
  // the object's local-to-world matrix.
  void WorldCorners(const glm::mat4& localToWorld, glm::vec2 out[4]) const;

  // What a frame reads of the sprite, kept beside the renderer's own fields (sprites are shared
  // and never change once made), so that drawing a crowd does not visit every sprite.
  void CacheSprite();

  SpritePtr sprite_;
  glm::vec2 spriteLo_{0.0f}, spriteHi_{0.0f};  // local bounds around the pivot, unflipped
  UvRect spriteUv_{0, 0, 1, 1};
  TextureId spriteTexture_ = kWhiteTexture;
  bool spriteHasParts_ = false;
  glm::vec4 color_{1.0f};
  // Everything of the item but its corners.
  void FillHeader(DrawItem& item, const glm::mat4& localToWorld) const;
  // One quad per shown part of the sprite, the same item otherwise.
  void AddShownParts(DrawList& list, const glm::mat4& m, const DrawItem& item) const;
  bool flipX_ = false;
  bool flipY_ = false;
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  MaterialPtr material_;
  BlendMode blend_ = BlendMode::Alpha;
  RenderSystem* registeredWith_ = nullptr;
  // The transform's dense node, kept while registered so the draw reads the matrix directly.
  detail::TransformNode* worldNode_ = nullptr;
};

}  // namespace engine
