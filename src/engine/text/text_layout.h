#pragma once
// Places the glyphs of a label inside its box: line breaks, word wrapping, alignment and line
// spacing. The user interface lays a label out when its text or box changes and hands the quads to
// the renderer; positions are box-local pixels with the origin at the box's bottom-left, y up.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/text/rich_text.h"

namespace engine {

struct FontAsset;
class FontAtlas;
class FontRegistry;

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextBoxSettings {
  glm::vec2 size{0};  // pixels; a width of 0 never wraps
  bool wordWrap = true;
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  float lineSpacing = 0;  // extra pixels between lines; negative draws them closer
};

// One glyph to draw from the page of `font->atlas`. uvMin belongs to the corner `min`, uvMax to
// `max` (see AtlasGlyph).
struct GlyphQuad {
  glm::vec2 min{0};
  glm::vec2 max{0};
  glm::vec2 uvMin{0};
  glm::vec2 uvMax{0};
  glm::vec4 color{1, 1, 1, 1};
  const FontAsset* font = nullptr;
  int page = 0;  // every atlas has one page today
  // Where the glyph's pen stood on the baseline and its em size, so a renderer can redraw it from
  // an atlas rasterised at another size (FontRegistry::AtlasFor).
  glm::vec2 pen{0};
  float size = 0;
  char32_t codepoint = 0;  // as written in the text, also when the fallback glyph is drawn
  int line = 0;
};

// An inline icon of the label's sprite set, a square as tall as its line's text. `color` is the
// text colour around it; the renderer may draw the sprite untinted.
struct IconQuad {
  glm::vec2 min{0};
  glm::vec2 max{0};
  int sprite = 0;
  glm::vec4 color{1, 1, 1, 1};
  int line = 0;
};

struct TextLine {
  float left = 0;      // x of the line's start after alignment
  float width = 0;     // advance width, spaces at the end left out
  float baseline = 0;  // y of the baseline
  float top = 0;
  float bottom = 0;
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;  // glyphs with no ink (spaces) are left out
  std::vector<IconQuad> icons;
  std::vector<TextLine> lines;
  glm::vec2 size{0};  // widest line, and the height of all lines with their spacing
};

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextBoxSettings& box);

// The quad drawn from `atlas` (an atlas of the same font at any size) for the glyph `quad` placed:
// the same pen and em size, the box and page coordinates of that atlas's glyph.
GlyphQuad DrawnFrom(const GlyphQuad& quad, const FontAtlas& atlas);

// Parse and lay out in one step, as rich-text labels do.
TextLayout LayoutRichText(std::string_view text, const TextStyle& style, const TextBoxSettings& box,
                          FontRegistry& fonts, int spriteCount = 1);

}  // namespace engine
