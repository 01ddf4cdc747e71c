#include "engine/render/texture.h"

#include "engine/core/log.h"
#include "engine/paint/image.h"

namespace engine {

namespace {
bool SizeFits(int width, int height, std::size_t bytes) {
  return width > 0 && height > 0 && bytes == std::size_t(width) * std::size_t(height) * 4;
}
}  // namespace

TextureStore::TextureStore() {
  Texture white;
  white.width = 1;
  white.height = 1;
  white.options.name = "white";
  white.rgba = {255, 255, 255, 255};
  textures_.push_back(std::move(white));
}

TextureId TextureStore::Create(int width, int height, std::vector<std::uint8_t> rgba, TextureOptions options) {
  if (!SizeFits(width, height, rgba.size())) {
    DefaultLog().Warning("Texture \"" + options.name + "\": pixel data does not match " +
                         std::to_string(width) + "x" + std::to_string(height) + "; drawn white");
    return kWhiteTexture;
  }
  Texture texture;
  texture.width = width;
  texture.height = height;
  texture.options = std::move(options);
  texture.rgba = std::move(rgba);
  textures_.push_back(std::move(texture));
  return TextureId(textures_.size() - 1);
}

TextureId TextureStore::CreateFromImage(const Image& image, TextureOptions options) {
  return Create(image.Width(), image.Height(), image.RowsBottomUp(), std::move(options));
}

bool TextureStore::Update(TextureId id, int width, int height, std::vector<std::uint8_t> rgba) {
  if (id >= textures_.size()) {
    DefaultLog().Warning("Texture " + std::to_string(id) + " does not exist; update ignored");
    return false;
  }
  Texture& texture = textures_[id];
  if (!SizeFits(width, height, rgba.size())) {
    DefaultLog().Warning("Texture \"" + texture.options.name + "\": update data does not match its size");
    return false;
  }
  texture.width = width;
  texture.height = height;
  texture.rgba = std::move(rgba);
  ++texture.revision;
  return true;
}

const Texture* TextureStore::Get(TextureId id) const {
  return id < textures_.size() ? &textures_[id] : nullptr;
}

}  // namespace engine
