/*
 * Orders a frame's quads and cuts them into draw calls. Sorting gives each item a compact integer
 * key, sorts world and screen keys apart and stores the resulting indices, so the large items stay
 * where they were added. Batching walks that order and extends the last batch while the draw state
 * matches and, for lit world items, while the lights around the grown box still fit. A frame
 * clears, adds, sorts, then builds; a later addition drops the sorted order until the next sort.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/render/material.h"
#include "engine/render/render_frame.h"

namespace engine {

namespace {
// Order-preserving images of the sort fields as unsigned words, so that a key compares in two
// steps: a busy frame has thousands of items sharing a layer, order and depth.
std::uint32_t Ordered(int value) { return std::uint32_t(value) ^ 0x80000000u; }
// Positive floats get the top bit set and negative ones have every bit flipped, so that values
// further below zero come out smaller: -1 gives 0x407FFFFF, 0 gives 0x80000000 and 1 gives
// 0xBF800000.
std::uint32_t Ordered(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value + 0.0f);  // -0 sorts as +0
  return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

// The key of an item within its space: world and screen items are sorted apart.
template <class Key>
Key KeyOf(const DrawItem& item, std::uint32_t at) {
  // The depth is negated so that the farther item gets the smaller key: depths 5 and 2 become -5
  // and -2. Screen items put 0 there, so their depth has no effect. The adding index in the low
  // bits makes every key distinct, so std::sort, which is not stable, still gives one fixed order.
  return Key{std::uint64_t(Ordered(item.sortingLayer)) << 32 | Ordered(item.order),
             std::uint64_t(Ordered(item.space == DrawSpace::World ? -item.depth : 0.0f)) << 32 | at,
             at};
}

}  // namespace

// Sorts keys of one space that are in adding order. A frame's items share a few (layer, order)
// pairs, so they are dealt into one bucket per pair, keeping their order, and only a bucket whose
// depths are out of order is sorted further; a frame of many pairs gets a plain sort.
void DrawList::SortKeys(SortKey* first, SortKey* last, std::vector<SortKey>& scratch,
                        std::vector<std::uint8_t>& bucketOf) {
  constexpr std::size_t kMaxBuckets = 64;
  // Twice the bucket limit, so a probe is sure to meet its pair or a free slot; the shift by 57
  // below keeps the top 7 bits of the product, 0 to 127.
  constexpr std::size_t kSlots = 128;  // an open-addressed table from pair to bucket
  const std::size_t n = std::size_t(last - first);
  std::array<std::uint64_t, kMaxBuckets> highs;
  std::array<std::uint32_t, kMaxBuckets> start{};
  std::array<std::int8_t, kSlots> slots;
  slots.fill(-1);
  std::size_t buckets = 0;
  bucketOf.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t high = first[i].high;
    std::size_t slot = std::size_t((high * 0x9E3779B97F4A7C15ull) >> 57);
    while (slots[slot] >= 0 && highs[std::size_t(slots[slot])] != high) slot = (slot + 1) % kSlots;
    if (slots[slot] < 0) {
      // The 65th distinct pair ends the dealing. No key has been moved yet, so sorting the range
      // in place is enough.
      if (buckets == kMaxBuckets) {
        std::sort(first, last);
        return;
      }
      highs[buckets] = high;
      slots[slot] = std::int8_t(buckets++);
    }
    bucketOf[i] = std::uint8_t(slots[slot]);
    ++start[bucketOf[i]];
  }
  std::array<std::uint8_t, kMaxBuckets> byHigh;
  for (std::size_t b = 0; b < buckets; ++b) byHigh[b] = std::uint8_t(b);
  std::sort(byHigh.begin(), byHigh.begin() + std::ptrdiff_t(buckets),
            [&](std::uint8_t a, std::uint8_t b) { return highs[a] < highs[b]; });
  // Turns each bucket's count into its first position, taking the buckets in rising key order:
  // counts 3 and 2, with the second bucket the lower one, become starts 2 and 0.
  std::uint32_t offset = 0;
  for (std::size_t r = 0; r < buckets; ++r) {
    const std::uint32_t size = start[byHigh[r]];
    start[byHigh[r]] = offset;
    offset += size;
  }
  scratch.resize(n);
  // Each cursor begins at its bucket's start and finishes one past its last key, which gives the
  // range to check below.
  std::array<std::uint32_t, kMaxBuckets> next = start;
  for (std::size_t i = 0; i < n; ++i) scratch[next[bucketOf[i]]++] = first[i];
  for (std::size_t b = 0; b < buckets; ++b) {
    auto from = scratch.begin() + std::ptrdiff_t(start[b]);
    auto to = scratch.begin() + std::ptrdiff_t(next[b]);
    if (!std::is_sorted(from, to)) std::sort(from, to);
  }
  std::copy(scratch.begin(), scratch.end(), first);
}

namespace {

bool SameBatch(const DrawBatch& batch, const DrawItem& item) {
  return batch.space == item.space && batch.texture == item.texture &&
         batch.material == item.material && batch.blend == item.blend && batch.opaque == item.opaque &&
         batch.clipped == item.clipped && (!item.clipped || batch.clipRect == item.clipRect);
}
}  // namespace

void DrawList::Clear() {
  items_.clear();
  batches_.clear();
  sorted_ = false;
}

// The returned reference holds only until the next addition, which may move the vector's storage.
DrawItem& DrawList::Add(const DrawItem& item) {
  sorted_ = false;
  return items_.emplace_back(item);
}

DrawItem& DrawList::Emplace() {
  sorted_ = false;
  return items_.emplace_back();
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
  // One pass over the items: world keys go to keys_, screen keys (few) to the end after them.
  keys_.clear();
  screenKeys_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i)
    (items_[i].space == DrawSpace::World ? keys_ : screenKeys_).push_back(KeyOf<SortKey>(items_[i], std::uint32_t(i)));
  const std::size_t worldCount = keys_.size();
  keys_.insert(keys_.end(), screenKeys_.begin(), screenKeys_.end());
  // The pointers are taken after the insert, which may reallocate keys_. Both ranges are still in
  // adding order here, as SortKeys expects.
  SortKeys(keys_.data(), keys_.data() + worldCount, dealt_, bucketOf_);
  SortKeys(keys_.data() + worldCount, keys_.data() + keys_.size(), dealt_, bucketOf_);
  order_.resize(keys_.size());
  for (std::size_t i = 0; i < keys_.size(); ++i) order_[i] = keys_[i].index;
  sorted_ = true;
  batches_.clear();
}

namespace {
glm::vec4 BoxOf(const DrawItem& item) {
  glm::vec2 lo = item.v[0].position, hi = lo;
  for (const DrawVertex& v : item.v) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo, hi};
}
glm::vec4 Union(const glm::vec4& a, const glm::vec4& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}
// Squared distance from the point to the box; 0 inside.
float DistanceSquared(const glm::vec4& box, glm::vec2 p) {
  const float dx = std::max({box.x - p.x, 0.0f, p.x - box.z});
  const float dy = std::max({box.y - p.y, 0.0f, p.y - box.w});
  return dx * dx + dy * dy;
}
// The comparison is strict: a light of radius 2 exactly 2 units from the box does not reach it.
bool Reaches(const PointLight& light, const glm::vec4& box) {
  return light.intensity > 0.0f && DistanceSquared(box, light.position) < light.radius * light.radius;
}
std::size_t CountReaching(const glm::vec4& box, const std::vector<PointLight>& lights) {
  std::size_t count = 0;
  for (const PointLight& light : lights) count += Reaches(light, box);
  return count;
}
}  // namespace

BatchLights LightsReaching(const glm::vec4& box, const std::vector<PointLight>& lights) {
  struct Near {
    float toBox, toCentre;
    std::uint8_t index;
  };
  // Indices are stored in 8 bits, so only the first 256 lights are considered.
  std::array<Near, 256> near;
  std::size_t count = 0;
  const glm::vec2 centre((box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f);
  for (std::size_t i = 0; i < lights.size() && i < near.size(); ++i) {
    const PointLight& light = lights[i];
    if (!Reaches(light, box)) continue;
    const float toBox = DistanceSquared(box, light.position);
    const glm::vec2 d = light.position - centre;
    near[count++] = {toBox, glm::dot(d, d), std::uint8_t(i)};
  }
  const std::size_t kept = std::min(count, kMaxBatchLights);
  std::partial_sort(near.begin(), near.begin() + std::ptrdiff_t(kept), near.begin() + std::ptrdiff_t(count),
                    [](const Near& a, const Near& b) {
                      // Lights inside the box all have distance 0, so the centre decides between
                      // them; the index settles what is left, as partial_sort is not stable.
                      if (a.toBox != b.toBox) return a.toBox < b.toBox;
                      if (a.toCentre != b.toCentre) return a.toCentre < b.toCentre;
                      return a.index < b.index;
                    });
  BatchLights result;
  for (std::size_t k = 0; k < kept; ++k) result.index[k] = near[k].index;
  result.count = std::uint8_t(kept);
  return result;
}

const std::vector<DrawBatch>& DrawList::BuildBatches(const std::vector<PointLight>* lights) {
  batches_.clear();
  const SortedItems sorted = items();
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const DrawItem& item = sorted[i];
    const bool lit = lights && item.space == DrawSpace::World && item.material && item.material->lit();
    const glm::vec4 box = lit ? BoxOf(item) : glm::vec4(0.0f);
    const BatchLights own = lit ? LightsReaching(box, *lights) : BatchLights{};
    if (!batches_.empty() && SameBatch(batches_.back(), item)) {
      DrawBatch& last = batches_.back();
      // SameBatch has matched space and material, so the batch is lit exactly when this item is.
      if (!lit) {
        ++last.count;
        continue;
      }
      // A part no light reaches stays light-free whatever its box spans between its items.
      const glm::vec4 merged = Union(last.bounds, box);
      if (own.count == 0 && last.lights.count == 0) {
        ++last.count;
        last.bounds = merged;
        continue;
      }
      if (own.count > 0 && last.lights.count > 0) {
        // Counted over the merged box, since it may touch lights that neither part did. If it adds
        // none, two items with three lights each join when they share two (4 in all) and are cut
        // when they share one (5).
        if (CountReaching(merged, *lights) <= kMaxBatchLights) {
          ++last.count;
          last.bounds = merged;
          last.lights = LightsReaching(merged, *lights);
          continue;
        }
      }
    }
    // Reached when the draw state differs, when only one side has lights, or when the merged box
    // has too many. An item that five lights reach keeps the nearest four and stays alone in its
    // batch, since a larger box would still reach all five.
    DrawBatch batch;
    batch.first = i;
    batch.count = 1;
    batch.space = item.space;
    batch.texture = item.texture;
    batch.material = item.material;
    batch.blend = item.blend;
    batch.opaque = item.opaque;
    batch.clipped = item.clipped;
    batch.clipRect = item.clipRect;
    batch.bounds = box;
    batch.lights = own;
    batches_.push_back(batch);
  }
  return batches_;
}

}  // namespace engine
