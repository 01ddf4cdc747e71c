#pragma once
// Packs the painted pictures into a few large RGBA pages. The content code adds every painted
// image under a name with its pivot; the renderer turns the pages into textures and each entry
// into a sprite. Layout depends only on the images and names, never on the order of adding.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/paint/image.h"

namespace engine {

struct AtlasSettings {
  int maxPageSize = 2048;  // pixels, both sides
  // Empty pixels kept around each image (and from the page edges), filled with copies of the
  // image's edge pixels when extrude is set, so filtering never samples a neighbour.
  int padding = 2;
  bool extrude = true;
};

// Pixels of a page, x from the left, y from the top row of the page Image.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Texture coordinates with v growing upward: v = 0 is the bottom row of the page, the way the
// page reaches the GPU through Image::RowsBottomUp. (u0, v0) is the image's bottom-left corner.
struct UvRect {
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 0.0f;
  float v1 = 0.0f;

  friend bool operator==(const UvRect&, const UvRect&) = default;
};

struct AtlasEntry {
  std::string name;
  int page = 0;
  PixelRect rect;
  UvRect uv;
  glm::vec2 pivot{0.5f};  // normalised over the image, origin at its bottom-left corner
  int width = 0;          // the image's size in pixels (the same as rect's)
  int height = 0;
  // The part of the image that holds every pixel not fully transparent, one pixel wider on each
  // side (so filtering at its edge reads what it read before), as fractions (x0, y0, x1, y1) from
  // its bottom-left; (0, 0, 0, 0) for an image that shows nothing.
  glm::vec4 shown{0.0f, 0.0f, 1.0f, 1.0f};
};

struct Atlas {
  std::vector<Image> pages;
  std::map<std::string, AtlasEntry, std::less<>> entries;

  // The entry of that name, or none (with a log line) when no image was added under it.
  const AtlasEntry* Find(std::string_view name) const;
};

// A picture still to be painted, with the pivot its painting gives it.
struct PaintedPicture {
  Image image;
  glm::vec2 pivot{0.5f};
};
struct PictureJob {
  std::string name;
  std::function<PaintedPicture()> paint;
};

class AtlasBuilder {
 public:
  explicit AtlasBuilder(AtlasSettings settings = {});

  // Refuses (with a log line, returning false) an empty image, one that cannot fit a page with
  // its padding, and a name already added.
  bool Add(std::string name, Image image, glm::vec2 pivot = glm::vec2(0.5f));
  // Paints the pictures several at a time (each job must touch nothing but its own picture),
  // then adds them in the jobs' order.
  void PaintAndAdd(std::vector<PictureJob> jobs);
  std::size_t Count() const { return items_.size(); }
  const AtlasSettings& Settings() const { return settings_; }

  // Pages are as small as their contents allow (sides in steps of four pixels) up to the maximum size.
  Atlas Build() const;

 private:
  struct Item {
    std::string name;
    Image image;
    glm::vec2 pivot;
  };

  AtlasSettings settings_;
  std::map<std::string, Item, std::less<>> items_;
};

}  // namespace engine
