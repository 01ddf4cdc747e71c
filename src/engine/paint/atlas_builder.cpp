/*
 * Packs named images into as few pages as a skyline packer manages and records where each one
 * ended up. Images come in through Add, directly or from PaintAndAdd, which paints them in
 * parallel first; Add turns away whatever could not fit a page. Build then sorts them, places all
 * of them, sizes the pages by what was used, and only then copies pixels and computes texture
 * coordinates. Pixel positions count rows from the top, while texture coordinates count from the
 * bottom.
 */
#include "engine/paint/atlas_builder.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/parallel.h"

namespace engine {

namespace {

// Bottom-left skyline packing on one page, in y-down page pixels: the skyline is the lowest free
// row for each run of columns, and every slot goes where its far edge ends up nearest the top.
class Skyline {
 public:
  // Starts as one free run over the full width at row 0. The segments stay sorted by x and cover
  // the width without gaps, which Place and Raise both rely on.
  explicit Skyline(int size) : size_(size), segments_{{0, 0, size}} {}

  // Tries the left end of each segment and gives nothing when no position fits. On a page 8 wide,
  // a 4x3 slot goes to (0, 0); a 3x2 slot would then end at row 5 at x 0 but at row 2 at x 4, so
  // it goes to (4, 0).
  std::optional<glm::ivec2> Place(int w, int h) {
    int bestIndex = -1;
    int bestBottom = std::numeric_limits<int>::max();
    int bestX = 0;
    int bestY = 0;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
      const int x = segments_[i].x;
      // Segments are sorted by x, so once one is too far right all later ones are too.
      if (x + w > size_) break;
      int y = 0;
      int covered = 0;
      // The slot may span several segments and must start below the deepest of them.
      for (std::size_t j = i; j < segments_.size() && covered < w; ++j) {
        y = std::max(y, segments_[j].y);
        covered += segments_[j].width;
      }
      if (y + h > size_) continue;
      if (y + h < bestBottom || (y + h == bestBottom && x < bestX)) {
        bestIndex = int(i);
        bestBottom = y + h;
        bestX = x;
        bestY = y;
      }
    }
    if (bestIndex < 0) return std::nullopt;
    Raise(std::size_t(bestIndex), bestX, bestY + h, w);
    usedWidth_ = std::max(usedWidth_, bestX + w);
    usedHeight_ = std::max(usedHeight_, bestY + h);
    return glm::ivec2(bestX, bestY);
  }

  int UsedWidth() const { return usedWidth_; }
  int UsedHeight() const { return usedHeight_; }

 private:
  struct Segment {
    int x;
    int y;
    int width;
  };

  // Replaces the skyline under the slot. With segments {0,3,4} and {4,0,4}, a 3x2 slot at x 4
  // gives {0,3,4}, {4,2,3} and {7,0,1}: the covered part goes and the part to its right keeps its
  // height.
  void Raise(std::size_t index, int x, int y, int w) {
    const int end = x + w;
    std::vector<Segment> next(segments_.begin(), segments_.begin() + std::ptrdiff_t(index));
    next.push_back({x, y, w});
    for (std::size_t j = index; j < segments_.size(); ++j) {
      const Segment& s = segments_[j];
      const int sEnd = s.x + s.width;
      if (sEnd <= end) continue;
      const int start = std::max(s.x, end);
      next.push_back({start, s.y, sEnd - start});
    }
    segments_.clear();
    for (const Segment& s : next) {
      // Joining neighbours of equal height keeps the list short and lets Place start at the left
      // end of the whole run.
      if (!segments_.empty() && segments_.back().y == s.y) {
        segments_.back().width += s.width;
      } else {
        segments_.push_back(s);
      }
    }
  }

  int size_;
  std::vector<Segment> segments_;
  int usedWidth_ = 0;
  int usedHeight_ = 0;
};

// A page side: what the contents use, rounded up to whole groups of four pixels. Every target
// (OpenGL 3.3, OpenGL ES 3.0, WebGL 2) samples pages of any size alike; a power of two would leave
// up to three quarters of a page empty, in memory on both sides of the driver.
constexpr int kPageSideStep = 4;
// 61 becomes 64, 64 stays and 0 becomes 4. The cap comes last and is not rounded, so with a cap of
// 62 a use of 61 gives 62.
int PageSide(int used, int cap) {
  const int side = (std::max(used, 1) + kPageSideStep - 1) / kPageSideStep * kPageSideStep;
  return std::min(side, cap);
}

// Copies the image's border pixels outward over the padding around it.
void Extrude(Image& page, const PixelRect& r, int padding) {
  // Linear filtering at an image's edge then blends with the edge's own colour and not with empty
  // padding. The page must have `padding` pixels free around the rectangle, as Build's placement
  // ensures.
  for (int y = r.y - padding; y < r.y + r.height + padding; ++y) {
    // Clamping finds the nearest pixel of the image, so the corners of the padding repeat the
    // corner pixels.
    const int sy = std::clamp(y, r.y, r.y + r.height - 1);
    for (int x = r.x - padding; x < r.x + r.width + padding; ++x) {
      const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
      if (inside) continue;
      const int sx = std::clamp(x, r.x, r.x + r.width - 1);
      page.Set(x, y, page.At(sx, sy));
    }
  }
}

}  // namespace

const AtlasEntry* Atlas::Find(std::string_view name) const {
  const auto it = entries.find(name);
  if (it == entries.end()) {
    DefaultLog().Warning("Atlas: no image named " + std::string(name));
    return nullptr;
  }
  return &it->second;
}

AtlasBuilder::AtlasBuilder(AtlasSettings settings) : settings_(settings) {
  settings_.maxPageSize = std::max(settings_.maxPageSize, 1);
  settings_.padding = std::max(settings_.padding, 0);
}

bool AtlasBuilder::Add(std::string name, Image image, glm::vec2 pivot) {
  if (image.Empty()) {
    DefaultLog().Warning("Atlas: image " + name + " is empty and left out");
    return false;
  }
  // Padding is needed on both sides: a page of 1024 with padding 2 takes images up to 1020. Build
  // depends on this limit, since it uses the result of placing on a fresh page without checking
  // it.
  const int limit = settings_.maxPageSize - 2 * settings_.padding;
  if (image.Width() > limit || image.Height() > limit) {
    DefaultLog().Warning("Atlas: image " + name + " is larger than a page and left out");
    return false;
  }
  if (items_.contains(name)) {
    DefaultLog().Warning("Atlas: image " + name + " added twice, the first one is kept");
    return false;
  }
  // The key is a copy because the name is moved into the item within the same call.
  std::string key = name;
  items_.emplace(std::move(key), Item{std::move(name), std::move(image), pivot});
  return true;
}

void AtlasBuilder::PaintAndAdd(std::vector<PictureJob> jobs) {
  std::vector<PaintedPicture> pictures(jobs.size());
  // Each job writes only its own slot, so no lock is needed, but the paint functions may run at
  // the same time and must not change shared data. Adding happens afterwards in job order, so
  // which of two equal names is kept does not depend on timing.
  ParallelFor(int(jobs.size()), [&](int i) { pictures[std::size_t(i)] = jobs[std::size_t(i)].paint(); });
  for (std::size_t i = 0; i < jobs.size(); ++i)
    Add(std::move(jobs[i].name), std::move(pictures[i].image), pictures[i].pivot);
}

namespace {
// Finds the box around all pixels that are not fully transparent, widened by one pixel where the
// image allows, as fractions with y upward. In a 10x10 image with only pixel (4, 2) visible, the
// result is {0.3, 0.6, 0.6, 0.9}.
glm::vec4 ShownPart(const Image& image) {
  const int w = image.Width(), h = image.Height();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;  // rows from the top
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = image.Data() + std::size_t(y) * std::size_t(w) * 4;
    for (int x = 0; x < w; ++x)
      if (row[std::size_t(x) * 4 + 3] != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  // No visible pixel was found, so the box has no area.
  if (x1 < 0) return glm::vec4(0.0f);
  x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
  x1 = std::min(w - 1, x1 + 1), y1 = std::min(h - 1, y1 + 1);
  return {float(x0) / float(w), float(h - 1 - y1) / float(h), float(x1 + 1) / float(w), float(h - y0) / float(h)};
}
}  // namespace

Atlas AtlasBuilder::Build() const {
  std::vector<const Item*> order;
  for (const auto& [name, item] : items_) order.push_back(&item);
  // Tallest first packs a skyline tightly; names break ties so the layout is reproducible.
  std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
    if (a->image.Height() != b->image.Height()) return a->image.Height() > b->image.Height();
    return a->image.Width() > b->image.Width();
  });

  const int pad = settings_.padding;
  std::vector<Skyline> skylines;
  struct Placement {
    const Item* item;
    int page;
    glm::ivec2 at;
  };
  std::vector<Placement> placements;
  for (const Item* item : order) {
    const int w = item->image.Width() + 2 * pad;
    const int h = item->image.Height() + 2 * pad;
    std::optional<glm::ivec2> at;
    std::size_t page = 0;
    // Earlier pages are tried first, so small images fill the gaps left on them.
    for (; page < skylines.size() && !at; ++page) at = skylines[page].Place(w, h);
    if (at) {
      // The loop steps on once more after a successful placement, before it sees that `at` is set.
      --page;
    } else {
      skylines.emplace_back(settings_.maxPageSize);
      page = skylines.size() - 1;
      at = skylines.back().Place(w, h);
    }
    // The slot includes the padding; adding it gives the corner of the image itself.
    placements.push_back({item, int(page), *at + glm::ivec2(pad)});
  }

  Atlas atlas;
  for (const Skyline& s : skylines) {
    // Pages are created only after all images are placed, because texture coordinates divide by
    // the final page size.
    atlas.pages.emplace_back(PageSide(s.UsedWidth(), settings_.maxPageSize),
                             PageSide(s.UsedHeight(), settings_.maxPageSize));
  }
  for (const Placement& p : placements) {
    Image& page = atlas.pages[std::size_t(p.page)];
    const Image& image = p.item->image;
    const PixelRect rect{p.at.x, p.at.y, image.Width(), image.Height()};
    page.CopyFrom(image, rect.x, rect.y);
    // Has to follow the copy, since it reads the image's border from the page.
    if (settings_.extrude) Extrude(page, rect, pad);
    const float pw = float(page.Width());
    const float ph = float(page.Height());
    AtlasEntry entry;
    entry.name = p.item->name;
    entry.page = p.page;
    entry.rect = rect;
    // Turns rows from the top into v from the bottom: on a page 64 high, a rectangle at y 2 with
    // height 10 spans v 0.8125 to 0.96875.
    entry.uv = UvRect{float(rect.x) / pw, (ph - float(rect.y + rect.height)) / ph,
                      float(rect.x + rect.width) / pw, (ph - float(rect.y)) / ph};
    entry.pivot = p.item->pivot;
    entry.width = rect.width;
    entry.height = rect.height;
    entry.shown = ShownPart(image);
    atlas.entries.emplace(entry.name, std::move(entry));
  }
  return atlas;
}

}  // namespace engine
