#pragma once
// A glyph atlas of one font: an 8-bit alpha page rasterised at one pixel size, with the metrics of
// every glyph in it. Text layout places quads from these metrics; the renderer uploads the page as
// a single-channel (or, through AlphaToRgba, white RGBA) texture.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Font;

struct FontAtlasSettings {
  float pixelSize = 64;  // em size the glyphs are rasterised at
  int oversampleX = 2;   // sharper horizontal subpixel positions when drawn small
  int oversampleY = 1;
  int padding = 2;  // empty pixels around each glyph, so bilinear filtering never bleeds
  int maxPageSize = 2048;  // the largest texture every GL ES 3 / WebGL 2 device takes
};

// Metrics in pixels at the atlas size, relative to the pen on the baseline, y up.
struct AtlasGlyph {
  char32_t codepoint = 0;
  float advance = 0;
  glm::vec2 quadMin{0};  // bottom-left of the glyph's quad; quadMin.x is the left bearing
  glm::vec2 quadMax{0};  // top-right; quadMax.y is the top bearing above the baseline
  // Page coordinates 0-1 of the quad's corners: uvMin belongs to quadMin, uvMax to quadMax. v = 0
  // is the page's first row as stored, so uvMin.y > uvMax.y.
  glm::vec2 uvMin{0};
  glm::vec2 uvMax{0};
  bool HasInk() const { return quadMax.x > quadMin.x && quadMax.y > quadMin.y; }
};

// The blocks every atlas holds: Basic Latin, Latin-1 Supplement, Cyrillic, General Punctuation
// and a few symbols (euro, numero, trade mark), plus U+FFFD as the stand-in for missing letters.
std::vector<char32_t> DefaultAtlasCodepoints();

class FontAtlas {
 public:
  // Rasterises the codepoints the font has. Null, with one warning, when even the largest page
  // cannot hold them.
  static std::unique_ptr<FontAtlas> Build(const Font& font, const FontAtlasSettings& settings = {},
                                          const std::vector<char32_t>& codepoints = DefaultAtlasCodepoints());

  float PixelSize() const { return pixelSize_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Width * Height bytes, row after row from the top; 0 is empty, 255 full coverage.
  const std::vector<std::uint8_t>& AlphaPage() const { return alpha_; }

  // Null when the atlas has no glyph for the codepoint.
  const AtlasGlyph* Find(char32_t codepoint) const;
  // The glyph drawn for a missing one: U+FFFD, or '?' when the font lacks it.
  const AtlasGlyph& Fallback() const { return *fallback_; }
  // Find, or Fallback when the glyph is missing.
  const AtlasGlyph& GlyphOrFallback(char32_t codepoint) const;
  std::size_t GlyphCount() const { return glyphs_.size(); }

 private:
  FontAtlas() = default;

  float pixelSize_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> alpha_;
  std::map<char32_t, AtlasGlyph> glyphs_;
  const AtlasGlyph* fallback_ = nullptr;
};

// White pixels carrying the page's coverage as alpha (R, G, B, A per pixel), for renderers that
// only take RGBA textures.
std::vector<std::uint8_t> AlphaToRgba(const std::vector<std::uint8_t>& alpha);

}  // namespace engine
