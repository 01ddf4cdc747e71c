#pragma once
// One frame's drawing as a flat list of textured quads. Sprite renderers, particle systems and the
// user interface add their quads (through DrawSource, see draw_source.h); the render system sorts
// the list once and a backend draws it in batches of equal texture, material, blend and clip.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

struct Material;
struct PointLight;

// The frame's lights that shade a lit world batch: indices into the frame's lights, nearest first.
constexpr std::size_t kMaxBatchLights = 4;
struct BatchLights {
  std::array<std::uint8_t, kMaxBatchLights> index{};
  std::uint8_t count = 0;
  bool operator==(const BatchLights&) const = default;
};

// Of the lights, those whose radius reaches the box (x0, y0, x1, y1), at most kMaxBatchLights: the
// nearest to the box, then to its centre, then the first in the list.
BatchLights LightsReaching(const glm::vec4& box, const std::vector<PointLight>& lights);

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
  TextureId texture = kWhiteTexture;
  // Null: the plain unlit material. Owned by the item's source, which outlives the frame's drawing.
  const Material* material = nullptr;
  BlendMode blend = BlendMode::Alpha;
  // Every pixel it fills is opaque (an opaque picture's part, alpha 1, normal blending): a backend
  // may draw it without blending, nearest first, and skip what it hides behind it.
  bool opaque = false;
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
  bool opaque = false;
  bool clipped = false;
  glm::vec4 clipRect{0.0f};
  // Lit world batches only: the box (x0, y0, x1, y1) around their items' corners and the lights
  // that reach it; none means every item lies outside every light's radius.
  glm::vec4 bounds{0.0f};
  BatchLights lights;
};

// The items of a list in drawing order once it is sorted (in adding order before), read in
// place: sorting orders the items' keys and leaves the items where they were added.
class SortedItems {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = DrawItem;
    using difference_type = std::ptrdiff_t;
    using pointer = const DrawItem*;
    using reference = const DrawItem&;
    Iterator() = default;
    Iterator(const SortedItems* items, std::size_t at) : items_(items), at_(at) {}
    reference operator*() const { return (*items_)[at_]; }
    pointer operator->() const { return &(*items_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    const SortedItems* items_ = nullptr;
    std::size_t at_ = 0;
  };

  SortedItems(const std::vector<DrawItem>& items, const std::uint32_t* order) : items_(&items), order_(order) {}
  const DrawItem& operator[](std::size_t i) const { return (*items_)[order_ ? order_[i] : i]; }
  std::size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }
  const DrawItem& front() const { return (*this)[0]; }
  const DrawItem& back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  const std::vector<DrawItem>* items_;
  const std::uint32_t* order_;  // null: adding order
};

class DrawList {
 public:
  void Clear();
  // Keeps a copy of the item; items added in a frame keep that order among equal keys.
  DrawItem& Add(const DrawItem& item);
  // A new default item at the end, to be filled in place (no copy of a finished item).
  DrawItem& Emplace();
  // A quad with straight sides from `min` to `max`, uv from uvMin (at min) to uvMax (at max).
  static DrawItem Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                       TextureId texture = kWhiteTexture, DrawSpace space = DrawSpace::World);

  // World items by (sortingLayer, order, depth farthest first, adding order), then screen items by
  // (sortingLayer, order, adding order). Stable and independent of memory addresses.
  void Sort();
  // Groups the sorted items into batches; call after Sort. Given the frame's lights, a lit world
  // batch is also cut where its lights would pass kMaxBatchLights, and between items some light
  // reaches and items none does, so that each part is shaded by only the lights near it.
  const std::vector<DrawBatch>& BuildBatches(const std::vector<PointLight>* lights = nullptr);

  // In drawing order after Sort; batches count their items in this order.
  SortedItems items() const { return {items_, sorted_ ? order_.data() : nullptr}; }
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
  std::vector<DrawItem> items_;  // in adding order
  std::vector<std::uint32_t> order_;  // indices into items_ in drawing order, once sorted
  bool sorted_ = false;
  std::vector<SortKey> keys_;
  std::vector<SortKey> screenKeys_;
  std::vector<SortKey> dealt_;
  std::vector<std::uint8_t> bucketOf_;
  std::vector<DrawBatch> batches_;
};

}  // namespace engine
