#pragma once
// The pixels of every texture the game draws with, kept on the CPU by id: painted atlas pages,
// glyph pages, generated dots. Sprites, UI images and text refer to textures by TextureId; the GL
// renderer uploads a texture the first time it is drawn and again after each Update.

#include <cstddef>
#include <cstdint>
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
struct Texture {
  int width = 0;
  int height = 0;
  TextureOptions options;
  std::vector<std::uint8_t> rgba;
  std::uint64_t revision = 1;  // raised by every Update, so a GPU copy knows it is stale
};

class TextureStore {
 public:
  TextureStore();

  // `rgba` holds width * height * 4 bytes, first row at v = 0. A bad size writes one log line
  // and gives kWhiteTexture.
  TextureId Create(int width, int height, std::vector<std::uint8_t> rgba, TextureOptions options = {});
  // An Image (row 0 at the top) as a texture, flipped into upload order.
  TextureId CreateFromImage(const Image& image, TextureOptions options = {});
  // Replaces the pixels (the size may change). An unknown id or a bad size logs and returns false.
  bool Update(TextureId id, int width, int height, std::vector<std::uint8_t> rgba);

  // Null for an unknown id.
  const Texture* Get(TextureId id) const;
  std::size_t Count() const { return textures_.size(); }

 private:
  std::vector<Texture> textures_;
};

}  // namespace engine
