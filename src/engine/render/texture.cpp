#include "engine/render/texture.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/parallel.h"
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
  return Add(Texture{width, height, std::move(options), std::move(rgba), 1, nullptr});
}

TextureId TextureStore::CreateFromImage(const Image& image, TextureOptions options) {
  return Create(image.Width(), image.Height(), image.RowsBottomUp(), std::move(options));
}

TextureId TextureStore::CreateDeferred(int width, int height, TexturePainter painter, TextureOptions options) {
  if (width <= 0 || height <= 0 || !painter) {
    DefaultLog().Warning("Texture \"" + options.name + "\": a deferred picture needs a size and a painter; drawn white");
    return kWhiteTexture;
  }
  return Add(Texture{width, height, std::move(options), {}, 1, std::move(painter)});
}

TextureId TextureStore::Add(Texture texture) {
  if (!texture.Painted()) ++pending_;
  textures_.push_back(std::move(texture));
  return TextureId(textures_.size() - 1);
}

TextureId TextureStore::CreateDeferredImage(int width, int height, ImagePainter painter, TextureOptions options) {
  if (!painter) return CreateDeferred(width, height, nullptr, std::move(options));
  return CreateDeferred(width, height, [paint = std::move(painter)] { return paint().RowsBottomUp(); }, std::move(options));
}

void TextureStore::PaintPending(std::span<const TextureId> ids) {
  if (pending_ == 0) return;
  std::vector<TextureId> pending;
  for (TextureId id : ids)
    if (id < textures_.size() && !textures_[id].Painted()) pending.push_back(id);
  std::sort(pending.begin(), pending.end());
  pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
  if (pending.empty()) return;
  std::vector<std::vector<std::uint8_t>> pixels(pending.size());
  ParallelFor(int(pending.size()), [&](int i) { pixels[std::size_t(i)] = textures_[pending[std::size_t(i)]].painter(); });
  // Stored on this thread, in id order, so a log line about a bad size comes out the same way.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    Texture& texture = textures_[pending[i]];
    texture.painter = nullptr;
    --pending_;
    if (SizeFits(texture.width, texture.height, pixels[i].size())) {
      texture.rgba = std::move(pixels[i]);
    } else {
      DefaultLog().Warning("Texture \"" + texture.options.name + "\": its picture does not match " +
                           std::to_string(texture.width) + "x" + std::to_string(texture.height) + "; drawn white");
      texture.rgba.assign(std::size_t(texture.width) * std::size_t(texture.height) * 4, 255);
    }
  }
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
  if (!texture.Painted()) --pending_;
  texture.painter = nullptr;
  ++texture.revision;
  return true;
}

const Texture* TextureStore::Get(TextureId id) const {
  return id < textures_.size() ? &textures_[id] : nullptr;
}

const Texture* TextureStore::GetPainted(TextureId id) {
  if (id >= textures_.size()) return nullptr;
  if (!textures_[id].Painted()) PaintPending(std::span<const TextureId>(&id, 1));
  return &textures_[id];
}

std::size_t TextureStore::PixelBytes() const {
  std::size_t bytes = 0;
  for (const Texture& texture : textures_) bytes += texture.rgba.size();
  return bytes;
}

}  // namespace engine
