#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

namespace {
struct SortKey {
  int space;
  int layer;
  int order;
  float negDepth;  // world items: farther first; screen items: 0
  std::uint64_t sequence;
  std::uint32_t index;

  bool operator<(const SortKey& o) const {
    if (space != o.space) return space < o.space;
    if (layer != o.layer) return layer < o.layer;
    if (order != o.order) return order < o.order;
    if (negDepth != o.negDepth) return negDepth < o.negDepth;
    return sequence < o.sequence;
  }
};

bool SameBatch(const DrawBatch& batch, const DrawItem& item) {
  return batch.space == item.space && batch.texture == item.texture &&
         batch.material == item.material.get() && batch.blend == item.blend &&
         batch.clipped == item.clipped && (!item.clipped || batch.clipRect == item.clipRect);
}
}  // namespace

void DrawList::Clear() {
  items_.clear();
  batches_.clear();
  nextSequence_ = 0;
}

void DrawList::Add(DrawItem item) {
  item.sequence = nextSequence_++;
  items_.push_back(std::move(item));
}

DrawItem DrawList::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color,
                        TextureId texture, DrawSpace space) {
  DrawItem item;
  item.space = space;
  item.texture = texture;
  item.v[0] = {{min.x, min.y}, {uvMin.x, uvMin.y}, color};
  item.v[1] = {{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  item.v[2] = {{max.x, max.y}, {uvMax.x, uvMax.y}, color};
  item.v[3] = {{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  return item;
}

void DrawList::Sort() {
  std::vector<SortKey> keys;
  keys.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& item = items_[i];
    const bool world = item.space == DrawSpace::World;
    keys.push_back({int(item.space), item.sortingLayer, item.order, world ? -item.depth : 0.0f,
                    item.sequence, std::uint32_t(i)});
  }
  std::sort(keys.begin(), keys.end());
  scratch_.clear();
  scratch_.reserve(items_.size());
  for (const SortKey& key : keys) scratch_.push_back(std::move(items_[key.index]));
  items_.swap(scratch_);
  scratch_.clear();
  batches_.clear();
}

const std::vector<DrawBatch>& DrawList::BuildBatches() {
  batches_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& item = items_[i];
    if (!batches_.empty() && SameBatch(batches_.back(), item)) {
      ++batches_.back().count;
      continue;
    }
    DrawBatch batch;
    batch.first = i;
    batch.count = 1;
    batch.space = item.space;
    batch.texture = item.texture;
    batch.material = item.material.get();
    batch.blend = item.blend;
    batch.clipped = item.clipped;
    batch.clipRect = item.clipRect;
    batches_.push_back(batch);
  }
  return batches_;
}

}  // namespace engine
