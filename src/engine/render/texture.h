#pragma once
// The pixels of every texture the game draws with, kept on the CPU by id: painted atlas pages,
// glyph pages, generated dots. Sprites, UI images and text refer to textures by TextureId; the GL
// renderer uploads a texture the first time it is drawn and again after each Update.
//
// A texture can also be deferred: its size is known at once, its picture is painted the first
// time something needs the pixels (a frame that draws it, or a read). Pictures that a run may
// never show (the armory's weapons, every picture of a headless run) then cost nothing, and the
// ones a frame needs are painted together, several at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Image;

// 0 is always the 1x1 opaque white texture (plain coloured quads use it).
using TextureId = std::uint32_t;
inline constexpr TextureId kWhiteTexture = 0;

enum class TextureFilter : std::uint8_t { Linear, Nearest };

struct TextureOptions {
  TextureFilter filter = TextureFilter::Linear;
  bool mipmaps = false;  // worth it for text and icons drawn well below their size
  std::string name;      // for log lines
};

// RGBA8 pixels in upload order: the first row is v = 0, the bottom of the picture as drawn
// (Image::RowsBottomUp gives that order; glyph pages are already stored so).
// Makes a deferred texture's pixels in upload order (width * height * 4 bytes of the size the
// texture was made with). It may run on a worker thread beside other painters, so it must touch
// nothing but its own pixels.
using TexturePainter = std::function<std::vector<std::uint8_t>()>;
// Paints a deferred texture's picture as an Image (row 0 at the top), under the same rule.
using ImagePainter = std::function<Image()>;

struct Texture {
  int width = 0;
  int height = 0;
  TextureOptions options;
  std::vector<std::uint8_t> rgba;  // empty while a deferred picture is still to be painted
  std::uint64_t revision = 1;  // raised by every Update, so a GPU copy knows it is stale
  TexturePainter painter;      // set until a deferred picture is painted

  bool Painted() const { return !painter; }
};

class TextureStore {
 public:
  TextureStore();

  // `rgba` holds width * height * 4 bytes, first row at v = 0. A bad size writes one log line
  // and gives kWhiteTexture.
  TextureId Create(int width, int height, std::vector<std::uint8_t> rgba, TextureOptions options = {});
  // An Image (row 0 at the top) as a texture, flipped into upload order.
  TextureId CreateFromImage(const Image& image, TextureOptions options = {});
  // A texture whose picture `painter` paints when first needed. A size below one pixel or a
  // missing painter logs one line and gives kWhiteTexture.
  TextureId CreateDeferred(int width, int height, TexturePainter painter, TextureOptions options = {});
  TextureId CreateDeferredImage(int width, int height, ImagePainter painter, TextureOptions options = {});
  // Replaces the pixels (the size may change). An unknown id or a bad size logs and returns false.
  bool Update(TextureId id, int width, int height, std::vector<std::uint8_t> rgba);

  // Paints those of `ids` whose pictures are still to come, on several threads. Pixels of another
  // size than the texture was made with log one line and are drawn white.
  void PaintPending(std::span<const TextureId> ids);
  std::size_t PendingCount() const { return pending_; }

  // Null for an unknown id. Get leaves a deferred picture unpainted (its rgba empty); GetPainted
  // paints it first.
  const Texture* Get(TextureId id) const;
  const Texture* GetPainted(TextureId id);
  std::size_t Count() const { return textures_.size(); }
  // Bytes of pixels held on the CPU.
  std::size_t PixelBytes() const;

 private:
  TextureId Add(Texture texture);

  std::vector<Texture> textures_;
  std::size_t pending_ = 0;  // deferred pictures not painted yet
};

}  // namespace engine
