#include "engine/render/sprite.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Columns of a strip are looked at in this many bands, each drawn over its own shown rows.
constexpr int kShownBands = 16;
// Parts are kept only when they leave out more than this share of the picture.
constexpr float kWorthwhileSaving = 0.1f;
// A picture is drawn trimmed to what it shows when that leaves out more than this share: the
// quad keeps its count, so any saving is worth it.
constexpr float kWorthwhileTrim = 0.02f;
}  // namespace

glm::vec2 Sprite::worldSize() const {
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return glm::vec2(float(rect.width), float(rect.height)) / ppu;
}

Bounds Sprite::bounds() const {
  const glm::vec2 size = worldSize();
  const glm::vec2 center = (glm::vec2(0.5f) - pivot) * size;
  return Bounds{glm::vec3(center, 0.0f), glm::vec3(size * 0.5f, 0.0f)};
}

std::shared_ptr<Sprite> Sprite::FromAtlas(const AtlasEntry& entry, TextureId pageTexture, float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = entry.name;
  sprite->texture = pageTexture;
  sprite->rect = entry.rect;
  sprite->uv = entry.uv;
  sprite->pivot = entry.pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  // A picture with wide clear margins is drawn as the quad around what it shows.
  const glm::vec4 shown = entry.shown;
  if (shown.z > shown.x && shown.w > shown.y && double(shown.z - shown.x) * double(shown.w - shown.y) < 1.0 - kWorthwhileTrim)
    sprite->shownParts = {shown};
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(TextureId texture, int width, int height, glm::vec2 pivot,
                                            float pixelsPerUnit, std::string name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->texture = texture;
  sprite->rect = PixelRect{0, 0, width, height};
  sprite->uv = UvRect{0, 0, 1, 1};
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

namespace {
// A run of opaque rows shorter than this is not worth a quad of its own.
constexpr int kMinOpaqueRows = 8;

// The longest run of rows (from the top, within first..last) opaque over columns x0..x1-1 and the
// column on each side, shrunk by a row where a transparent row borders it (a filtered sample at
// the edge would blend it in); {0, -1} when there is none worth drawing apart.
std::pair<int, int> OpaqueRun(const Image& image, int x0, int x1, int first, int last) {
  const int width = image.Width(), height = image.Height();
  const int from = std::max(0, x0 - 1), to = std::min(width, x1 + 1);
  std::pair<int, int> best{0, -1};
  int runStart = -1;
  auto close = [&](int end) {  // rows runStart..end-1
    if (runStart < 0) return;
    const int a = runStart > 0 ? runStart + 1 : runStart;
    const int b = end < height ? end - 2 : end - 1;
    if (b - a + 1 >= kMinOpaqueRows && b - a > best.second - best.first) best = {a, b};
    runStart = -1;
  };
  for (int y = first; y <= last; ++y) {
    const std::uint8_t* row = image.Data() + std::size_t(y) * std::size_t(width) * 4;
    bool opaque = true;
    for (int x = from; x < to && opaque; ++x) opaque = row[std::size_t(x) * 4 + 3] == 255;
    if (opaque && runStart < 0) runStart = y;
    if (!opaque) close(y);
  }
  close(last + 1);
  return best;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::FromTextureShownRows(TextureId texture, const Image& image, glm::vec2 pivot,
                                                     float pixelsPerUnit, std::string name) {
  const int width = image.Width(), height = image.Height();
  auto sprite = FromTexture(texture, width, height, pivot, pixelsPerUnit, std::move(name));
  if (width <= 0 || height <= 0) return sprite;
  const int bands = std::min(kShownBands, width);
  // Per band, its first and last shown rows (from the top, as the image keeps them).
  std::vector<int> first(std::size_t(bands), height), last(std::size_t(bands), -1);
  const std::uint8_t* pixels = image.Data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels + std::size_t(y) * std::size_t(width) * 4;
    for (int b = 0; b < bands; ++b) {
      // A filtered sample at the band's side reads the next column too, so that one counts.
      const int x0 = std::max(0, b * width / bands - 1), x1 = std::min(width, (b + 1) * width / bands + 1);
      for (int x = x0; x < x1; ++x)
        if (row[std::size_t(x) * 4 + 3] != 0) {
          first[std::size_t(b)] = std::min(first[std::size_t(b)], y);
          last[std::size_t(b)] = y;
          break;
        }
    }
  }
  const int top = *std::min_element(first.begin(), first.end());
  const int bottom = *std::max_element(last.begin(), last.end());
  if (bottom < 0) return sprite;
  const int shown = bottom - top + 1;
  const float h = float(height);
  const float below = float(height - 1 - bottom);  // hidden rows under the shown ones
  if (shown < height) {
    sprite->rect = PixelRect{0, top, width, shown};
    sprite->uv = UvRect{0.0f, below / h, 1.0f, (below + float(shown)) / h};
    sprite->pivot = {pivot.x, (pivot.y * h - below) / float(shown)};
  }
  std::vector<glm::vec4> parts;
  double partArea = 0.0;
  for (int b = 0; b < bands; ++b) {
    if (last[std::size_t(b)] < 0) continue;
    const float x0 = float(b * width / bands) / float(width), x1 = float((b + 1) * width / bands) / float(width);
    const float y0 = float(bottom - last[std::size_t(b)]) / float(shown);
    const float y1 = float(bottom - first[std::size_t(b)] + 1) / float(shown);
    parts.push_back({x0, y0, x1, y1});
    partArea += double(x1 - x0) * double(y1 - y0);
  }
  // Rows of the image (from the top) to fractions of the shown rows (from the bottom).
  auto rowsToFractions = [&](std::pair<int, int> run) {
    if (run.second < run.first) return glm::vec2(0.0f);
    return glm::vec2(float(bottom - run.second) / float(shown), float(bottom - run.first + 1) / float(shown));
  };
  // Each band's own opaque rows reach higher than the rows opaque over the whole width. A picture
  // not worth cutting to its shown parts keeps every pixel of its quad: its bands then span the
  // whole height, split only where they are opaque.
  const bool banded = partArea < 1.0 - kWorthwhileSaving;
  std::vector<glm::vec4> wholeBands;
  std::vector<glm::vec2> opaque;
  bool anyOpaque = false;
  for (int b = 0; b < bands; ++b) {
    if (banded && last[std::size_t(b)] < 0) continue;
    const int x0 = b * width / bands, x1 = (b + 1) * width / bands;
    const auto run = last[std::size_t(b)] < 0
                         ? std::pair<int, int>{0, -1}
                         : OpaqueRun(image, x0, x1, first[std::size_t(b)], last[std::size_t(b)]);
    opaque.push_back(rowsToFractions(run));
    anyOpaque = anyOpaque || run.second >= run.first;
    wholeBands.push_back({float(x0) / float(width), 0.0f, float(x1) / float(width), 1.0f});
  }
  if (banded)
    sprite->shownParts = std::move(parts);
  else if (anyOpaque)
    sprite->shownParts = std::move(wholeBands);
  if (anyOpaque) sprite->opaqueRows = std::move(opaque);
  return sprite;
}

}  // namespace engine
