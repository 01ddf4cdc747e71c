#include "engine/paint/detail/rasterizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

constexpr int kSubScanlines = 16;

struct Edge {
  float x0;
  float y0;
  float y1;
  float dxdy;
  int dir;
};

struct Crossing {
  float x;
  int dir;
};

std::vector<Edge> BuildEdges(const std::vector<std::vector<glm::vec2>>& contours) {
  std::vector<Edge> edges;
  for (const std::vector<glm::vec2>& contour : contours) {
    for (std::size_t i = 0; i < contour.size(); ++i) {
      glm::vec2 a = contour[i];
      glm::vec2 b = contour[(i + 1) % contour.size()];
      if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) continue;
      int dir = 1;
      if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
      }
      edges.push_back(Edge{a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), dir});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
  return edges;
}

// Accumulates horizontal spans of one pixel row: exact partial coverage at span ends, and a
// running delta for the whole pixels between them. The pixels whose delta changed are marked, so
// the running sum is only updated there and the runs between them are filled straight through.
class RowAccumulator {
 public:
  RowAccumulator(int x0, int x1)
      : x0_(x0), x1_(x1), cover_(std::size_t(x1 - x0 + 2), 0.0f), delta_(cover_.size(), 0.0f),
        out_(cover_.size(), 0.0f), marks_((cover_.size() + 63) / 64, 0) {}

  void AddSpan(float xa, float xb, float weight) {
    xa = std::max(xa, float(x0_)) - float(x0_);
    xb = std::min(xb, float(x1_)) - float(x0_);
    if (!(xb > xa)) return;
    const int ia = int(xa);
    const int ib = int(xb);
    if (ia == ib) {
      cover_[std::size_t(ia)] += (xb - xa) * weight;
    } else {
      cover_[std::size_t(ia)] += (float(ia + 1) - xa) * weight;
      delta_[std::size_t(ia + 1)] += weight;
      delta_[std::size_t(ib)] -= weight;
      cover_[std::size_t(ib)] += (xb - float(ib)) * weight;
      Mark(ia + 1);
      Mark(ib);
    }
    lo_ = std::min(lo_, ia);
    hi_ = std::max(hi_, ib);
  }

  void Flush(int y, const CoverageRow& emit) {
    if (lo_ > hi_) return;
    const int end = std::min(hi_ + 1, x1_ - x0_);
    float run = 0.0f;
    int i = lo_;
    while (i <= hi_) {
      const int next = std::min(NextMark(i), hi_ + 1);
      for (; i < next; ++i) Emit(i, run);
      if (i > hi_) break;
      run += delta_[std::size_t(i)];
      delta_[std::size_t(i)] = 0.0f;
      marks_[std::size_t(i) / 64] &= ~(std::uint64_t(1) << (i % 64));
      Emit(i++, run);
    }
    if (end > lo_) emit(y, x0_ + lo_, x0_ + end, &out_[std::size_t(lo_)]);
    lo_ = std::numeric_limits<int>::max();
    hi_ = std::numeric_limits<int>::min();
  }

 private:
  void Mark(int i) { marks_[std::size_t(i) / 64] |= std::uint64_t(1) << (i % 64); }

  // The first marked pixel at or after i, or past the end.
  int NextMark(int i) const {
    std::size_t word = std::size_t(i) / 64;
    std::uint64_t bits = marks_[word] & (~std::uint64_t(0) << (i % 64));
    while (bits == 0) {
      if (++word == marks_.size()) return std::numeric_limits<int>::max();
      bits = marks_[word];
    }
    return int(word * 64) + std::countr_zero(bits);
  }

  void Emit(int i, float run) {
    out_[std::size_t(i)] = std::clamp(cover_[std::size_t(i)] + run, 0.0f, 1.0f);
    cover_[std::size_t(i)] = 0.0f;
  }

  int x0_;
  int x1_;
  std::vector<float> cover_;
  std::vector<float> delta_;
  std::vector<float> out_;
  std::vector<std::uint64_t> marks_;
  int lo_ = std::numeric_limits<int>::max();
  int hi_ = std::numeric_limits<int>::min();
};

bool ByX(const Crossing& a, const Crossing& b) { return a.x < b.x; }

// Orders a sub-scanline's crossings left to right. Usually there are a handful: an insertion
// sort, stable like the library's own for up to 16, so equal crossings keep their order.
void SortCrossings(std::vector<Crossing>& crossings) {
  constexpr std::size_t kInsertionLimit = 16;
  if (crossings.size() > kInsertionLimit) {
    std::sort(crossings.begin(), crossings.end(), ByX);
    return;
  }
  for (std::size_t i = 1; i < crossings.size(); ++i) {
    const Crossing c = crossings[i];
    std::size_t j = i;
    for (; j > 0 && c.x < crossings[j - 1].x; --j) crossings[j] = crossings[j - 1];
    crossings[j] = c;
  }
}

// The crossings of one pixel row, sub-scanline by sub-scanline. Each edge lists its crossings
// only on the sub-scanlines it spans (a short edge of a small round join spans two or three),
// in the order the edges became active, so every sub-scanline sees them as a scan of all
// active edges would.
class RowCrossings {
 public:
  void Start(float rowTop) {
    for (int s = 0; s < kSubScanlines; ++s) {
      sy_[std::size_t(s)] = rowTop + (float(s) + 0.5f) * kWeight;
      lists_[std::size_t(s)].clear();
    }
  }

  void Add(const Edge& e) {
    const int from = FirstAtOrBelow(e.y0);
    const int to = FirstAtOrBelow(e.y1);
    for (int s = from; s < to; ++s) {
      const float sy = sy_[std::size_t(s)];
      lists_[std::size_t(s)].push_back(Crossing{e.x0 + (sy - e.y0) * e.dxdy, e.dir});
    }
  }

  std::vector<Crossing>& At(int s) { return lists_[std::size_t(s)]; }

 private:
  static constexpr float kWeight = 1.0f / float(kSubScanlines);

  // The first sub-scanline whose height is not above y: from a guess, then by comparing the
  // same heights the scan tests, so an edge spans [FirstAtOrBelow(y0), FirstAtOrBelow(y1)).
  int FirstAtOrBelow(float y) const {
    const float guess = (y - sy_[0]) * float(kSubScanlines);
    int s = guess <= 0.0f ? 0 : guess >= float(kSubScanlines) ? kSubScanlines : int(guess);
    while (s > 0 && !(sy_[std::size_t(s - 1)] < y)) --s;
    while (s < kSubScanlines && sy_[std::size_t(s)] < y) ++s;
    return s;
  }

  std::array<float, kSubScanlines> sy_{};
  std::array<std::vector<Crossing>, kSubScanlines> lists_;
};

}  // namespace

PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
  return PixelBox{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                  std::min(a.y1, b.y1)};
}

PixelBox BoundsOf(const std::vector<std::vector<glm::vec2>>& contours) {
  float minX = std::numeric_limits<float>::max();
  float minY = minX;
  float maxX = std::numeric_limits<float>::lowest();
  float maxY = maxX;
  for (const std::vector<glm::vec2>& contour : contours) {
    for (const glm::vec2& p : contour) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
  }
  if (minX > maxX) return PixelBox{};
  constexpr float kLimit = 1 << 24;
  auto lo = [&](float v) { return int(std::floor(std::clamp(v, -kLimit, kLimit))); };
  auto hi = [&](float v) { return int(std::ceil(std::clamp(v, -kLimit, kLimit))); };
  return PixelBox{lo(minX), lo(minY), hi(maxX), hi(maxY)};
}

void Rasterize(const std::vector<std::vector<glm::vec2>>& contours, const PixelBox& clip,
               FillRule rule, const CoverageRow& emit) {
  const PixelBox box = Intersect(clip, BoundsOf(contours));
  if (box.Empty()) return;
  const std::vector<Edge> edges = BuildEdges(contours);
  if (edges.empty()) return;

  RowAccumulator row(box.x0, box.x1);
  RowCrossings crossingsOf;
  std::vector<std::size_t> active;
  std::size_t next = 0;
  constexpr float kWeight = 1.0f / float(kSubScanlines);
  for (int y = box.y0; y < box.y1; ++y) {
    const float rowTop = float(y);
    while (next < edges.size() && edges[next].y0 < rowTop + 1.0f) active.push_back(next++);
    std::erase_if(active, [&](std::size_t i) { return edges[i].y1 <= rowTop; });
    if (active.empty()) {
      if (next == edges.size()) break;
      continue;
    }
    crossingsOf.Start(rowTop);
    for (const std::size_t i : active) crossingsOf.Add(edges[i]);
    for (int s = 0; s < kSubScanlines; ++s) {
      std::vector<Crossing>& crossings = crossingsOf.At(s);
      if (crossings.size() == 2) {
        // Most sub-scanlines cross a shape once: in at the left crossing, and out at the right
        // one unless both wind the same way under the non-zero rule.
        const Crossing& a = crossings[0];
        const Crossing& b = crossings[1];
        if (rule == FillRule::EvenOdd || a.dir + b.dir == 0) {
          row.AddSpan(std::min(a.x, b.x), std::max(a.x, b.x), kWeight);
        }
        continue;
      }
      SortCrossings(crossings);
      int winding = 0;
      float enter = 0.0f;
      for (const Crossing& c : crossings) {
        const bool wasInside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
        winding += c.dir;
        const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
        if (!wasInside && inside) enter = c.x;
        if (wasInside && !inside) row.AddSpan(enter, c.x, kWeight);
      }
    }
    row.Flush(y, emit);
  }
}

}  // namespace engine::detail
