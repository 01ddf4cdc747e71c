#pragma once
// One frame's drawing as a flat list of textured quads. Sprite renderers, particle systems and the
// user interface add their quads (through DrawSource, see draw_source.h); the render system sorts
// the list once and a backend draws it in batches of equal texture, material, blend and clip.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

struct Material;

// World items are in world units, seen through the main camera, and drawn first; screen items
// (the user interface) are in screen pixels, origin at the bottom-left, y up, drawn on top.
enum class DrawSpace : std::uint8_t { World, Screen };
enum class BlendMode : std::uint8_t { Alpha, Additive };

struct DrawVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};  // straight alpha, multiplies the texture
};

struct DrawItem {
  DrawSpace space = DrawSpace::World;
  int sortingLayer = 0;
  int order = 0;     // the drawing order within the layer; higher is drawn later (on top)
  float depth = 0;   // world z: within equal layer and order, larger z (farther) is drawn first
  std::uint64_t sequence = 0;  // set by DrawList::Add; ties keep the order of adding
  TextureId texture = kWhiteTexture;
  // Null: the plain unlit material. Owned by the item's source, which outlives the frame's drawing.
  const Material* material = nullptr;
  BlendMode blend = BlendMode::Alpha;
  // Screen pixels (x, y, width, height) outside which nothing of this item shows, when clipped.
  bool clipped = false;
  glm::vec4 clipRect{0.0f};
  // Corners counter-clockwise from the bottom-left (as seen unrotated): v[0] bl, v[1] br,
  // v[2] tr, v[3] tl. Drawn as the triangles 0-1-2 and 0-2-3.
  std::array<DrawVertex, 4> v{};
};

// A run of consecutive sorted items drawn with one call.
struct DrawBatch {
  std::size_t first = 0;
  std::size_t count = 0;
  DrawSpace space = DrawSpace::World;
  TextureId texture = kWhiteTexture;
  const Material* material = nullptr;
  BlendMode blend = BlendMode::Alpha;
  bool clipped = false;
  glm::vec4 clipRect{0.0f};
};

class DrawList {
 public:
  void Clear();
  // Stamps the item with the next sequence number and keeps it.
  void Add(DrawItem item);
  // A quad with straight sides from `min` to `max`, uv from uvMin (at min) to uvMax (at max).
  static DrawItem Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                       TextureId texture = kWhiteTexture, DrawSpace space = DrawSpace::World);

  // World items by (sortingLayer, order, depth farthest first, sequence), then screen items by
  // (sortingLayer, order, sequence). Stable and independent of memory addresses.
  void Sort();
  // Groups the sorted items into batches; call after Sort.
  const std::vector<DrawBatch>& BuildBatches();

  const std::vector<DrawItem>& items() const { return items_; }
  std::size_t size() const { return items_.size(); }
  const std::vector<DrawBatch>& batches() const { return batches_; }

 private:
  // Kept from frame to frame, so that a frame allocates nothing once the list has grown.
  struct SortKey {
    std::uint64_t high;  // layer, order
    std::uint64_t low;   // depth (world items: farther first), adding order
    std::uint32_t index;
    bool operator<(const SortKey& o) const { return high != o.high ? high < o.high : low < o.low; }
  };
  static void SortKeys(SortKey* first, SortKey* last, std::vector<SortKey>& scratch,
                       std::vector<std::uint8_t>& bucketOf);
  std::vector<DrawItem> items_;
  std::vector<DrawItem> scratch_;
  std::vector<SortKey> keys_;
  std::vector<SortKey> dealt_;
  std::vector<std::uint8_t> bucketOf_;
  std::vector<DrawBatch> batches_;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace engine
