#pragma once
// A picture to draw: a region of a texture with its pivot and its pixels-per-unit scale. Sprites
// are made once (from atlas entries of the painted art, or from a whole texture) and shared by
// sprite renderers and UI images through SpritePtr; equal pointers mean the same picture.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/paint/atlas_builder.h"
#include "engine/paint/image.h"
#include "engine/render/bounds.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
  std::string name;
  TextureId texture = kWhiteTexture;
  PixelRect rect;            // the region in the texture's pixels
  UvRect uv{0, 0, 1, 1};     // (u0, v0) at the picture's bottom-left corner
  glm::vec2 pivot{0.5f};     // 0..1 over the picture from its bottom-left corner
  float pixelsPerUnit = 100;
  // When not empty, the only parts of the picture that show anything, as rectangles in fractions
  // of it (x0, y0, x1, y1 from its bottom-left): a sprite renderer draws these instead of the whole.
  std::vector<glm::vec4> shownParts;
  // Of each drawn part (each shown part, or the whole picture when there are none), the rows in
  // which every pixel a filtered sample can reach is opaque, as fractions (y0, y1) of the
  // picture's height; y1 <= y0 where there are none. Empty when nothing is known to be opaque.
  // A renderer draws those rows without blending, so what they hide need not be filled.
  std::vector<glm::vec2> opaqueRows;

  // Size in world units at scale 1.
  glm::vec2 worldSize() const;
  // Local bounds around the pivot (the object's origin), world units at scale 1.
  Bounds bounds() const;

  // An atlas entry drawn from the page uploaded as `pageTexture`.
  static std::shared_ptr<Sprite> FromAtlas(const AtlasEntry& entry, TextureId pageTexture,
                                           float pixelsPerUnit = 100);
  // A whole texture of width x height pixels.
  static std::shared_ptr<Sprite> FromTexture(TextureId texture, int width, int height,
                                             glm::vec2 pivot = glm::vec2(0.5f), float pixelsPerUnit = 100,
                                             std::string name = {});
  // The whole width of `image` (uploaded as `texture`) but only its rows from the first to the
  // last that show something, the pivot still on the same spot of the picture; within them, the
  // shown parts of its columns when they leave out much (a skyline's sky). A wide strip of
  // scenery then fills few fully transparent pixels on screen. An image showing nothing keeps all.
  // Tall runs of fully opaque rows in a part are noted in opaqueRows.
  static std::shared_ptr<Sprite> FromTextureShownRows(TextureId texture, const Image& image,
                                                      glm::vec2 pivot = glm::vec2(0.5f), float pixelsPerUnit = 100,
                                                      std::string name = {});
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
