#include "engine/render/sprite.h"

#include <algorithm>

namespace engine {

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
// Columns of a strip are looked at in this many bands, each drawn over its own shown rows.
constexpr int kShownBands = 16;
// Parts are kept only when they leave out more than this share of the shown rows.
constexpr float kWorthwhileSaving = 0.1f;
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
      const int x0 = b * width / bands, x1 = (b + 1) * width / bands;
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
  if (partArea < 1.0 - kWorthwhileSaving) sprite->shownParts = std::move(parts);
  return sprite;
}

}  // namespace engine
