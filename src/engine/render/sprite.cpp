#include "engine/render/sprite.h"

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
bool RowShows(const Image& image, int y) {
  for (int x = 0; x < image.Width(); ++x)
    if (image.At(x, y).a != 0) return true;
  return false;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::FromTextureShownRows(TextureId texture, const Image& image, glm::vec2 pivot,
                                                     float pixelsPerUnit, std::string name) {
  const int width = image.Width(), height = image.Height();
  auto sprite = FromTexture(texture, width, height, pivot, pixelsPerUnit, std::move(name));
  int top = 0, bottom = height - 1;  // rows from the top, as the image keeps them
  while (top < height && !RowShows(image, top)) ++top;
  if (top == height) return sprite;
  while (bottom > top && !RowShows(image, bottom)) --bottom;
  const int shown = bottom - top + 1;
  if (shown == height) return sprite;
  const float h = float(height);
  const float below = float(height - 1 - bottom);  // hidden rows under the shown ones
  sprite->rect = PixelRect{0, top, width, shown};
  sprite->uv = UvRect{0.0f, below / h, 1.0f, (below + float(shown)) / h};
  sprite->pivot = {pivot.x, (pivot.y * h - below) / float(shown)};
  return sprite;
}

}  // namespace engine
