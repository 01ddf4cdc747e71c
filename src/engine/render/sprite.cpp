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

}  // namespace engine
