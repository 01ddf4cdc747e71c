/*
 * Stores textures by id, the index into textures_, and moves their pixels between three states:
 * still to paint, on the CPU, and released. A texture starts with pixels or with a painter that
 * makes them later. PaintPending runs the painters of the ids it is given, Release drops pixels
 * that can be made again, and Update replaces the contents outright. pending_ and released_ count
 * the textures in the two states without pixels; each change of state has to adjust them, because
 * PaintPending returns at once when both are zero.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/parallel.h"
#include "engine/paint/image.h"

namespace engine {

std::size_t BytesPerPixel(TextureFormat format) { return format == TextureFormat::Alpha8 ? 1 : 4; }

namespace {
bool SizeFits(int width, int height, TextureFormat format, std::size_t bytes) {
  // The sign tests come first because a negative size would wrap to a huge std::size_t; widening
  // before multiplying keeps the product out of int range limits.
  return width > 0 && height > 0 && bytes == std::size_t(width) * std::size_t(height) * BytesPerPixel(format);
}

// Run-length pixels: a word with the top bit set repeats the next pixel that many times (low
// bits); any other word is followed by that many pixels as they are.
constexpr std::uint32_t kRunBit = 0x80000000u;
constexpr std::size_t kMinRun = 3;  // a shorter run costs more as a run than among the plain pixels

std::uint32_t PixelAt(const std::vector<std::uint8_t>& rgba, std::size_t i) {
  std::uint32_t pixel;
  // Copied rather than read through a cast pointer, which would break the aliasing rules for byte
  // data.
  std::memcpy(&pixel, rgba.data() + i * 4, 4);
  return pixel;
}

// Empty when the copy would take more than `limitWords`.
std::vector<std::uint32_t> PackRuns(const std::vector<std::uint8_t>& rgba, std::size_t limitWords) {
  // Pixels A A A A B C pack to five words: the head 0x80000004, A, then the head 2, B, C.
  const std::size_t n = rgba.size() / 4;
  std::vector<std::uint32_t> out;
  auto runAt = [&](std::size_t i) {
    // The length test must come first, as it keeps the two reads ahead inside the data.
    return i + kMinRun <= n && PixelAt(rgba, i) == PixelAt(rgba, i + 1) && PixelAt(rgba, i) == PixelAt(rgba, i + 2);
  };
  // Counts stay within 31 bits, so the head of a plain stretch never has kRunBit set.
  constexpr std::size_t kMaxCount = kRunBit - 1;
  std::size_t i = 0;
  while (i < n) {
    if (runAt(i)) {
      const std::uint32_t pixel = PixelAt(rgba, i);
      std::size_t end = i + kMinRun;
      while (end < n && end - i < kMaxCount && PixelAt(rgba, end) == pixel) ++end;
      out.push_back(kRunBit | std::uint32_t(end - i));
      out.push_back(pixel);
      i = end;
    } else {
      // Pixel i is known not to start a run, so it is taken untested and the loop always advances;
      // the stretch ends where the next run begins.
      std::size_t end = i + 1;
      while (end < n && end - i < kMaxCount && !runAt(end)) ++end;
      out.push_back(std::uint32_t(end - i));
      for (std::size_t k = i; k < end; ++k) out.push_back(PixelAt(rgba, k));
      i = end;
    }
    // Checked once per stretch, so the output can pass the limit by one stretch before packing
    // gives up.
    if (out.size() > limitWords) return {};
  }
  out.shrink_to_fit();
  return out;
}

std::vector<std::uint8_t> UnpackRuns(const std::vector<std::uint32_t>& packed, std::size_t bytes) {
  std::vector<std::uint8_t> rgba(bytes);
  std::size_t at = 0;  // in pixels
  const std::size_t n = bytes / 4;
  for (std::size_t w = 0; w < packed.size();) {
    const std::uint32_t head = packed[w++];
    // Capped to the room left, so a count too large for `bytes` cannot write past the output.
    const std::size_t count = std::min<std::size_t>(head & ~kRunBit, n - at);
    if (head & kRunBit) {
      const std::uint32_t pixel = packed[w++];
      for (std::size_t k = 0; k < count; ++k) std::memcpy(rgba.data() + (at + k) * 4, &pixel, 4);
    } else {
      std::memcpy(rgba.data() + at * 4, packed.data() + w, count * 4);
      // Advances by the stored count, not the capped one, to land on the next head.
      w += head;
    }
    at += count;
  }
  return rgba;
}

TexturePainter InUploadOrder(ImagePainter painter) {
  // Stays null instead of wrapping an empty function, because callers test the painter to learn
  // whether there is one.
  if (!painter) return nullptr;
  return [paint = std::move(painter)] { return paint().RowsBottomUp(); };
}
}  // namespace

TextureStore::TextureStore() {
  Texture white;
  white.width = 1;
  white.height = 1;
  white.options.name = "white";
  white.rgba = {255, 255, 255, 255};
  // The first texture gets id 0, the index kWhiteTexture has to name for failed creations to come
  // out white.
  textures_.push_back(std::move(white));
}

TextureId TextureStore::Create(int width, int height, std::vector<std::uint8_t> rgba, TextureOptions options,
                               TexturePainter repaint) {
  if (!SizeFits(width, height, options.format, rgba.size())) {
    DefaultLog().Warning("Texture \"" + options.name + "\": pixel data does not match " +
                         std::to_string(width) + "x" + std::to_string(height) + "; drawn white");
    return kWhiteTexture;
  }
  Texture texture{width, height, std::move(options), std::move(rgba)};
  // With a painter kept beside the pixels, Release can drop them without packing a copy.
  texture.painter = std::move(repaint);
  return Add(std::move(texture));
}

TextureId TextureStore::CreateFromImage(const Image& image, TextureOptions options, ImagePainter repaint) {
  return CreateFromImage(Image(image), std::move(options), std::move(repaint));
}

TextureId TextureStore::CreateFromImage(Image&& image, TextureOptions options, ImagePainter repaint) {
  // The size is read before the image is moved from below.
  const int width = image.Width(), height = image.Height();
  options.format = TextureFormat::Rgba8;
  return Create(width, height, std::move(image).RowsBottomUp(), std::move(options), InUploadOrder(std::move(repaint)));
}

TextureId TextureStore::CreateDeferred(int width, int height, TexturePainter painter, TextureOptions options) {
  if (width <= 0 || height <= 0 || !painter) {
    DefaultLog().Warning("Texture \"" + options.name + "\": a deferred picture needs a size and a painter; drawn white");
    return kWhiteTexture;
  }
  Texture texture{width, height, std::move(options)};
  texture.painter = std::move(painter);
  texture.pixels = TexturePixels::ToPaint;
  return Add(std::move(texture));
}

TextureId TextureStore::Add(Texture texture) {
  // Counted before the move; an uncounted texture could be passed over by PaintPending's early
  // return.
  if (!texture.Painted()) ++pending_;
  textures_.push_back(std::move(texture));
  return TextureId(textures_.size() - 1);
}

TextureId TextureStore::CreateDeferredImage(int width, int height, ImagePainter painter, TextureOptions options) {
  options.format = TextureFormat::Rgba8;
  return CreateDeferred(width, height, InUploadOrder(std::move(painter)), std::move(options));
}

void TextureStore::PaintPending(std::span<const TextureId> ids) {
  if (pending_ == 0 && released_ == 0) return;
  std::vector<TextureId> pending;
  for (TextureId id : ids)
    if (id < textures_.size() && !textures_[id].OnCpu()) pending.push_back(id);
  // Each id may appear once: a duplicate would run its painter twice and lower the counter twice.
  std::sort(pending.begin(), pending.end());
  pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
  if (pending.empty()) return;
  std::vector<std::vector<std::uint8_t>> pixels(pending.size());
  // Each task writes its own slot and leaves the store unchanged. Painters can run at the same
  // time, so they must not share unguarded state or add textures to this store.
  ParallelFor(int(pending.size()), [&](int i) { pixels[std::size_t(i)] = textures_[pending[std::size_t(i)]].painter(); });
  // Stored on this thread, in id order, so a log line about a bad size comes out the same way.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    Texture& texture = textures_[pending[i]];
    // Picks the counter from the old state, so it must run before the state is overwritten.
    --(texture.pixels == TexturePixels::ToPaint ? pending_ : released_);
    texture.pixels = TexturePixels::OnCpu;
    if (SizeFits(texture.width, texture.height, texture.options.format, pixels[i].size())) {
      texture.rgba = std::move(pixels[i]);
    } else {
      DefaultLog().Warning("Texture \"" + texture.options.name + "\": its picture does not match " +
                           std::to_string(texture.width) + "x" + std::to_string(texture.height) + "; drawn white");
      texture.rgba.assign(std::size_t(texture.width) * std::size_t(texture.height) * BytesPerPixel(texture.options.format),
                          255);
      // White cannot be repainted from this painter, and is kept.
      texture.painter = nullptr;
      texture.keepPixels = true;
      // A packed copy lived inside the painter just dropped.
      texture.packedBytes = 0;
    }
  }
}

// Returns true when the CPU pixels were dropped. A texture that has no way back is marked
// keepPixels, so later calls refuse it at once instead of trying to pack it again.
bool TextureStore::Release(TextureId id) {
  if (id == kWhiteTexture || id >= textures_.size()) return false;
  Texture& texture = textures_[id];
  if (!texture.OnCpu() || texture.keepPixels) return false;
  // Packing works on four-byte pixels, so one-byte textures without a painter keep theirs.
  if (!texture.painter && texture.options.format != TextureFormat::Rgba8) {
    texture.keepPixels = true;
    return false;
  }
  if (!texture.painter) {
    // The copy may take at most half the space. A 64x64 picture has a limit of 2048 words: one
    // flat colour packs to 2, while one without runs needs 4097 and is refused.
    std::vector<std::uint32_t> packed = PackRuns(texture.rgba, texture.rgba.size() / 4 / 2);
    if (packed.empty()) {
      texture.keepPixels = true;
      return false;
    }
    texture.packedBytes = packed.size() * sizeof(std::uint32_t);
    // The packed copy becomes the painter and outlives a repaint, so a second release needs no
    // packing. The byte count must be taken before the pixels go.
    texture.painter = [packed = std::move(packed), bytes = texture.rgba.size()] { return UnpackRuns(packed, bytes); };
  }
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(texture.rgba);
  texture.pixels = TexturePixels::Released;
  ++released_;
  return true;
}

bool TextureStore::Update(TextureId id, int width, int height, std::vector<std::uint8_t> rgba) {
  if (id >= textures_.size()) {
    DefaultLog().Warning("Texture " + std::to_string(id) + " does not exist; update ignored");
    return false;
  }
  Texture& texture = textures_[id];
  // The size may change but the format may not: the data is measured against the format set at
  // creation.
  if (!SizeFits(width, height, texture.options.format, rgba.size())) {
    DefaultLog().Warning("Texture \"" + texture.options.name + "\": update data does not match its size");
    return false;
  }
  texture.width = width;
  texture.height = height;
  texture.rgba = std::move(rgba);
  if (texture.pixels == TexturePixels::ToPaint) --pending_;
  if (texture.pixels == TexturePixels::Released) --released_;
  texture.pixels = TexturePixels::OnCpu;
  // The old painter would bring back the old picture after a release. Clearing keepPixels lets the
  // new pixels be tried for packing afresh.
  texture.painter = nullptr;
  texture.keepPixels = false;
  texture.packedBytes = 0;
  // Releasing and repainting leave the revision alone; it rises with new contents.
  ++texture.revision;
  return true;
}

const Texture* TextureStore::Get(TextureId id) const {
  // Returns the texture as it stands, so rgba may be empty; GetPainted fills it first.
  return id < textures_.size() ? &textures_[id] : nullptr;
}

const Texture* TextureStore::GetPainted(TextureId id) {
  if (id >= textures_.size()) return nullptr;
  if (!textures_[id].OnCpu()) PaintPending(std::span<const TextureId>(&id, 1));
  return &textures_[id];
}

std::size_t TextureStore::PixelBytes() const {
  std::size_t bytes = 0;
  for (const Texture& texture : textures_) bytes += texture.rgba.size();
  return bytes;
}

std::size_t TextureStore::PackedBytes() const {
  std::size_t bytes = 0;
  // Counts packed copies even while the pixels are back on the CPU, so one texture can add to both
  // this sum and PixelBytes.
  for (const Texture& texture : textures_) bytes += texture.packedBytes;
  return bytes;
}

}  // namespace engine
