/*
 * Packs the wanted glyphs of a font into one alpha page and records where each landed. Build
 * filters the codepoints, estimates a page size from their area, and lets stb pack and rasterise,
 * retrying with a taller page until all fit. It then turns stb's results into y-up quads and picks
 * a fallback glyph. Lookups afterwards only read the finished table, and AlphaToRgba widens a page
 * for four-channel use.
 */
#include "engine/text/font_atlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/text/font.h"
#include "engine/text/utf8.h"

namespace engine {

namespace {

constexpr int kSmallestPage = 256;
constexpr int kHeightStep = 128;
// Shelf packing wastes some room; start from a page this much larger than the glyphs' area.
constexpr double kPackingSlack = 1.25;

void AddRange(std::vector<char32_t>& out, char32_t first, char32_t last) {
  for (char32_t c = first; c <= last; ++c) out.push_back(c);
}

// Rounds up to a multiple of step: 300 with step 128 gives 384.
int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

// Estimates the pixels one glyph takes on the page, with the padding and the extra oversampling
// texels the packer adds around it.
long GlyphArea(const Font& font, int codepoint, const FontAtlasSettings& settings) {
  const float scale = font.ScaleForSize(settings.pixelSize);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBoxSubpixel(&font.Info(), codepoint, scale * settings.oversampleX,
                                      scale * settings.oversampleY, 0, 0, &x0, &y0, &x1, &y1);
  const long w = (x1 - x0) + settings.padding + settings.oversampleX - 1;
  const long h = (y1 - y0) + settings.padding + settings.oversampleY - 1;
  return w * h;
}

}  // namespace

std::vector<char32_t> DefaultAtlasCodepoints() {
  std::vector<char32_t> out;
  AddRange(out, 0x20, 0x7E);      // Basic Latin
  AddRange(out, 0xA0, 0xFF);      // Latin-1 Supplement
  AddRange(out, 0x400, 0x4FF);    // Cyrillic
  AddRange(out, 0x2000, 0x206F);  // General Punctuation: dashes, quotes, ellipsis
  for (char32_t c : {0x20AC, 0x2116, 0x2122, 0xFFFD}) out.push_back(c);
  return out;
}

std::unique_ptr<FontAtlas> FontAtlas::Build(const Font& font, const FontAtlasSettings& settings,
                                            const std::vector<char32_t>& codepoints) {
  std::vector<int> present;
  // The space is kept even when the font reports no glyph for it.
  for (char32_t c : codepoints)
    if (font.HasGlyph(c) || c == U' ') present.push_back(static_cast<int>(c));
  std::sort(present.begin(), present.end());
  // unique only drops neighbours, hence the sort first. Without it a codepoint asked for twice
  // would take up room twice.
  present.erase(std::unique(present.begin(), present.end()), present.end());
  if (present.empty()) {
    DefaultLog().Warning("Font atlas: the font has none of the requested letters");
    return nullptr;
  }

  long area = 0;
  for (int c : present) area += GlyphArea(font, c, settings);
  // A power-of-two width about twice the height; the height grows in steps until everything fits
  // (GL ES 3 and WebGL 2 take any texture height).
  const double wanted = area * kPackingSlack;
  // With wanted at 100000, width 256 offers 32768 and doubles to 512, which offers 131072. The
  // height is then 100000 / 512, or 195, plus 1, rounded up to 256.
  int width = kSmallestPage;
  while (double(width) * width / 2 < wanted && width < settings.maxPageSize) width *= 2;
  // The clamp needs maxPageSize to be at least kHeightStep.
  int height = std::clamp(RoundUp(int(wanted / width) + 1, kHeightStep), kHeightStep, settings.maxPageSize);

  std::vector<stbtt_packedchar> packed(present.size());
  stbtt_pack_range range{};
  // The macro marks the size as an em size, so glyphs are drawn at the same scale that
  // ScaleForSize gives to text measuring.
  range.font_size = STBTT_POINT_SIZE(settings.pixelSize);
  range.array_of_unicode_codepoints = present.data();
  range.num_chars = static_cast<int>(present.size());
  range.chardata_for_range = packed.data();

  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  for (;;) {
    // Each attempt starts from a cleared page of the new size, so nothing remains of glyphs drawn
    // by a failed one.
    atlas->alpha_.assign(std::size_t(width) * height, 0);
    stbtt_pack_context context;
    bool fits = false;
    if (stbtt_PackBegin(&context, atlas->alpha_.data(), width, height, 0, settings.padding, nullptr)) {
      stbtt_PackSetOversampling(&context, settings.oversampleX, settings.oversampleY);
      // Zero means at least one glyph found no room, and the whole attempt is dropped.
      fits = stbtt_PackFontRanges(&context, font.Data(), 0, &range, 1) != 0;
      stbtt_PackEnd(&context);
    }
    if (fits) break;
    // Tested after packing, so the largest height gets its own attempt before giving up.
    if (height >= settings.maxPageSize) {
      DefaultLog().Warning("Font atlas: " + std::to_string(present.size()) + " glyphs do not fit a " +
                           std::to_string(settings.maxPageSize) + " pixel page");
      return nullptr;
    }
    height = std::min(height + kHeightStep, settings.maxPageSize);
  }

  atlas->pixelSize_ = settings.pixelSize;
  atlas->width_ = width;
  atlas->height_ = height;
  for (std::size_t i = 0; i < present.size(); ++i) {
    // The pen starts at 0 for every glyph, so each quad is relative to its own origin. The last
    // argument of the call turns off snapping to whole pixels.
    float x = 0, y = 0;
    stbtt_aligned_quad quad{};
    stbtt_GetPackedQuad(packed.data(), width, height, static_cast<int>(i), &x, &y, &quad, 0);
    AtlasGlyph glyph;
    // packed follows the order of present, so index i names the same glyph in both.
    glyph.codepoint = static_cast<char32_t>(present[i]);
    glyph.advance = packed[i].xadvance;
    // stb works with y down from the baseline; flip to y up and keep each uv with its corner.
    glyph.quadMin = {quad.x0, -quad.y1};
    glyph.quadMax = {quad.x1, -quad.y0};
    // t1 is the lower edge in stb's y-down layout, and quadMin is now the bottom corner, so the
    // two belong together.
    glyph.uvMin = {quad.s0, quad.t1};
    glyph.uvMax = {quad.s1, quad.t0};
    atlas->glyphs_.emplace(glyph.codepoint, glyph);
  }
  // Tries the replacement character, then a question mark, then whatever glyph comes first;
  // present was not empty, so there is one. The pointer leads into glyphs_, which must not change
  // after this.
  atlas->fallback_ = atlas->Find(kReplacementCharacter);
  if (!atlas->fallback_) atlas->fallback_ = atlas->Find(U'?');
  if (!atlas->fallback_) atlas->fallback_ = &atlas->glyphs_.begin()->second;
  return atlas;
}

const AtlasGlyph* FontAtlas::Find(char32_t codepoint) const {
  const auto found = glyphs_.find(codepoint);
  return found == glyphs_.end() ? nullptr : &found->second;
}

const AtlasGlyph& FontAtlas::GlyphOrFallback(char32_t codepoint) const {
  const AtlasGlyph* glyph = Find(codepoint);
  return glyph ? *glyph : *fallback_;
}

// Coverage goes into alpha and the colour is white throughout, even where alpha is 0, so
// multiplying by a text colour gives that colour and blending between texels brings in no dark
// fringe.
std::vector<std::uint8_t> AlphaToRgba(const std::vector<std::uint8_t>& alpha) {
  std::vector<std::uint8_t> rgba(alpha.size() * 4);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    rgba[4 * i + 0] = 255;
    rgba[4 * i + 1] = 255;
    rgba[4 * i + 2] = 255;
    rgba[4 * i + 3] = alpha[i];
  }
  return rgba;
}

}  // namespace engine
