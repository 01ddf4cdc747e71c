#pragma once
// The pixels of every texture the game draws with, kept on the CPU by id: painted atlas pages,
// glyph pages, generated dots. Sprites, UI images and text refer to textures by TextureId; the GL
// renderer uploads a texture the first time it is drawn and again after each Update.
//
// A texture can also be deferred: its size is known at once, its picture is painted the first
// time something needs the pixels (a frame that draws it, or a read). Pictures that a run may
// never show (the armory's weapons, every picture of a headless run) then cost nothing, and the
// ones a frame needs are painted together, several at a time.
//
// Once a backend holds its own copy of a texture, the CPU pixels can be released: a painted
// picture keeps its painter to repaint it, any other keeps a run-length copy of its pixels. A reader
// (GetPainted, or a new backend after a lost context) gets the same pixels back.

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

// How a texture's pixels are stored. Alpha8 is one byte a pixel that draws as white with that
// alpha (glyph pages, masks): a quarter of the memory of the same picture in RGBA8.
enum class TextureFormat : std::uint8_t { Rgba8, Alpha8 };
std::size_t BytesPerPixel(TextureFormat format);

struct TextureOptions {
  TextureFilter filter = TextureFilter::Linear;
  bool mipmaps = false;  // worth it for text and icons drawn well below their size
  std::string name;      // for log lines
  TextureFormat format = TextureFormat::Rgba8;
};

// Pixels in upload order (RGBA8, or one alpha byte each for Alpha8): the first row is v = 0, the
// bottom of the picture as drawn (Image::RowsBottomUp gives that order; glyph pages are already stored so).
// Makes a deferred texture's pixels in upload order (width * height * BytesPerPixel bytes of the size
// and format the texture was made with). It may run on a worker thread beside other painters, so it must touch
// nothing but its own pixels.
using TexturePainter = std::function<std::vector<std::uint8_t>()>;
// Paints a deferred texture's picture as an Image (row 0 at the top), under the same rule.
using ImagePainter = std::function<Image()>;

enum class TexturePixels : std::uint8_t {
  ToPaint,   // a deferred picture not painted yet
  OnCpu,     // rgba holds the picture
  Released,  // a backend holds it; rgba is empty and `painter` gives the pixels back
};

struct Texture {
  int width = 0;
  int height = 0;
  TextureOptions options;
  std::vector<std::uint8_t> rgba;  // in options.format; empty while the picture is to be painted, or released
  std::uint64_t revision = 1;  // raised by every Update, so a GPU copy knows it is stale
  TexturePainter painter;      // paints the picture, first or again after a release; may be empty
  TexturePixels pixels = TexturePixels::OnCpu;
  bool keepPixels = false;     // a release would not save memory (no painter, pixels that do not compact)
  std::size_t packedBytes = 0; // of the run-length copy that repaints a released picture without a painter

  // Painted once at least (the pixels may have been released since).
  bool Painted() const { return pixels != TexturePixels::ToPaint; }
  bool OnCpu() const { return pixels == TexturePixels::OnCpu; }
};

class TextureStore {
 public:
  TextureStore();

  // `rgba` holds width * height * BytesPerPixel(options.format) bytes, first row at v = 0. A bad size writes one log line
  // and gives kWhiteTexture. `repaint`, when given, paints the same pixels again, so a release
  // keeps it instead of a run-length copy (pictures that do not compact can then be released too).
  TextureId Create(int width, int height, std::vector<std::uint8_t> rgba, TextureOptions options = {},
                   TexturePainter repaint = {});
  // An Image (row 0 at the top) as an RGBA8 texture, flipped into upload order; an image handed
  // over gives its own pixels instead of a copy.
  TextureId CreateFromImage(const Image& image, TextureOptions options = {}, ImagePainter repaint = {});
  TextureId CreateFromImage(Image&& image, TextureOptions options = {}, ImagePainter repaint = {});
  // A texture whose picture `painter` paints when first needed. A size below one pixel or a
  // missing painter logs one line and gives kWhiteTexture.
  TextureId CreateDeferred(int width, int height, TexturePainter painter, TextureOptions options = {});
  TextureId CreateDeferredImage(int width, int height, ImagePainter painter, TextureOptions options = {});
  // Replaces the pixels (the size may change, the format stays). An unknown id or a bad size logs
  // and returns false.
  bool Update(TextureId id, int width, int height, std::vector<std::uint8_t> rgba);

  // Paints those of `ids` whose pixels are not on the CPU (still to come, or released), on several
  // threads. Pixels of another size than the texture was made with log one line and are drawn white.
  void PaintPending(std::span<const TextureId> ids);
  std::size_t PendingCount() const { return pending_; }

  // Drops the CPU pixels of a texture a backend has uploaded, keeping a way to repaint them:
  // its painter, or (RGBA8) a run-length copy when that is at most half the size. False (and the pixels
  // stay) for the white texture, an unknown id, pixels not on the CPU, or pixels without a painter
  // that do not compact.
  bool Release(TextureId id);
  std::size_t ReleasedCount() const { return released_; }

  // Null for an unknown id. Get leaves a deferred or released picture without pixels (its rgba
  // empty); GetPainted paints it first.
  const Texture* Get(TextureId id) const;
  const Texture* GetPainted(TextureId id);
  std::size_t Count() const { return textures_.size(); }
  // Bytes of pixels held on the CPU, and of the run-length copies kept for released pictures.
  std::size_t PixelBytes() const;
  std::size_t PackedBytes() const;

 private:
  TextureId Add(Texture texture);

  std::vector<Texture> textures_;
  std::size_t pending_ = 0;   // deferred pictures not painted yet
  std::size_t released_ = 0;  // pictures whose CPU pixels were released
};

}  // namespace engine
