/*
 * Wraps stb_truetype around a font held in memory. Load reads the file and hands its bytes to
 * FromBytes, which checks them before a Font exists, so the measuring methods work on an
 * initialised font. Those methods take font units from stb and multiply by ScaleForSize, which
 * keeps them consistent with one another.
 */
#include "engine/text/font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<Font> Font::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    DefaultLog().Warning("Font file not found: " + path);
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return FromBytes(std::move(bytes), path);
}

std::unique_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string_view origin) {
  auto info = std::make_unique<stbtt_fontinfo>();
  // stb reads table offsets without bounds checks, so at least the table directory must be there.
  constexpr std::size_t kSmallestFont = 12;
  // Offset 0 for the first font means a plain font file; a collection has its fonts further in and
  // is refused.
  const bool usable = bytes.size() >= kSmallestFont && stbtt_GetFontOffsetForIndex(bytes.data(), 0) == 0 &&
                      stbtt_InitFont(info.get(), bytes.data(), 0) != 0;
  if (!usable) {
    DefaultLog().Warning("Not a usable font: " + std::string(origin));
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<Font>(new Font(std::move(bytes), std::move(info)));
}

Font::Font(std::vector<unsigned char> bytes, std::unique_ptr<stbtt_fontinfo> info)
    : bytes_(std::move(bytes)), info_(std::move(info)) {
  // stb keeps a pointer into the bytes: make sure it is ours.
  info_->data = bytes_.data();
}

// Defined here because deleting info_ needs the complete stbtt_fontinfo, which the header only
// declares.
Font::~Font() = default;

bool Font::HasGlyph(char32_t codepoint) const {
  // Index 0 is the font's missing-glyph shape, so it counts as absent.
  return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint)) != 0;
}

float Font::ScaleForSize(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize); }

FontVerticalMetrics Font::VerticalMetrics(float pixelSize) const {
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &lineGap);
  const float scale = ScaleForSize(pixelSize);
  // The descent keeps its negative sign, which LineHeight relies on when it subtracts it.
  return {ascent * scale, descent * scale, lineGap * scale};
}

float Font::Advance(char32_t codepoint, float pixelSize) const {
  int advance = 0, bearing = 0;
  // A codepoint the font lacks is measured as its missing-glyph shape, not as zero.
  stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(codepoint), &advance, &bearing);
  return advance * ScaleForSize(pixelSize);
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
  const int units = stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right));
  return units * ScaleForSize(pixelSize);
}

}  // namespace engine
