/*
 * Places styled text runs in a box as glyph and icon quads, with y pointing up from the box's
 * bottom edge. LayoutText flattens the runs into items, cuts them into line ranges, measures each
 * line, and then emits quads from the top line down. Items point into the caller's runs and the
 * font atlases, so both must stay alive until the layout is done. DrawnFrom later rebuilds a
 * finished quad from another atlas without moving its pen.
 */
#include "engine/text/text_layout.h"

#include <algorithm>

#include "engine/text/font_registry.h"
#include "engine/text/utf8.h"

namespace engine {

namespace {

// A tab is a fixed advance of four spaces, not a jump to the next tab stop.
constexpr float kTabWidthInSpaces = 4;
// Line metrics for a run whose font could not be loaded, in ems (Roboto's proportions).
constexpr float kFallbackAscentEm = 0.93f;
constexpr float kFallbackDescentEm = -0.24f;
// Rounding slack when a line fills the width exactly.
constexpr float kWrapTolerance = 0.001f;

enum class ItemKind { Glyph, Icon, Newline };

struct Item {
  ItemKind kind = ItemKind::Glyph;
  // Points into the vector passed to LayoutText. The glyph below stays null for icons and
  // newlines.
  const TextRun* run = nullptr;
  char32_t codepoint = 0;
  const AtlasGlyph* glyph = nullptr;
  float scale = 1;    // atlas pixels to layout pixels
  float kern = 0;     // added before this item when it follows another on the same line
  float advance = 0;
  FontVerticalMetrics metrics;
  bool isSpace = false;
  bool breakAfter = false;  // a wrapped line may end after this item
};

// Half-open range of item indices. The newline that ends a line is left out, while the spaces at a
// wrap stay in the line they end.
struct LineRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  FontVerticalMetrics emptyMetrics;  // the height of a line with nothing on it
};

// U+2007, the figure space, is left out because it must not break; U+00A0 is not matched either,
// so it also holds words together.
bool IsBreakingSpace(char32_t c) {
  return c == U' ' || c == U'\t' || (c >= 0x2000 && c <= 0x200B && c != 0x2007) || c == 0x3000;
}

// Hyphens and dashes allow a break but are not spaces, so they still count towards the line's
// width.
bool BreaksAfter(char32_t c) { return IsBreakingSpace(c) || c == U'-' || c == 0x2013 || c == 0x2014; }

FontVerticalMetrics MetricsOf(const TextRun& run) {
  if (run.font) return run.font->font->VerticalMetrics(run.size);
  return {run.size * kFallbackAscentEm, run.size * kFallbackDescentEm, 0};
}

// Needs a run with a font; BuildItems checks this before calling.
void AddGlyph(std::vector<Item>& items, const TextRun& run, const FontVerticalMetrics& metrics, char32_t c) {
  const FontAtlas& atlas = *run.font->atlas;
  const bool tab = c == U'\t';
  Item item;
  item.run = &run;
  item.codepoint = c;
  item.glyph = &atlas.GlyphOrFallback(tab ? U' ' : c);
  // A 36 pixel run on a 64 pixel atlas gives 0.5625, which turns the glyph's atlas metrics into
  // layout pixels.
  item.scale = run.size / atlas.PixelSize();
  item.advance = item.glyph->advance * item.scale * (tab ? kTabWidthInSpaces : 1);
  item.metrics = metrics;
  item.isSpace = IsBreakingSpace(c);
  item.breakAfter = BreaksAfter(c);
  if (!items.empty()) {
    const Item& previous = items.back();
    // Kerning applies only between glyphs of the same face and size. It uses the codepoints of the
    // glyphs drawn, so a missing letter is kerned as its fallback and a tab as a space.
    if (previous.kind == ItemKind::Glyph && previous.run->font == run.font && previous.run->size == run.size)
      item.kern = run.font->font->Kerning(previous.glyph->codepoint, item.glyph->codepoint, run.size);
  }
  items.push_back(item);
}

std::vector<Item> BuildItems(const std::vector<TextRun>& runs) {
  std::vector<Item> items;
  for (const TextRun& run : runs) {
    const FontVerticalMetrics metrics = MetricsOf(run);
    if (run.sprite >= 0) {
      Item icon;
      icon.kind = ItemKind::Icon;
      icon.run = &run;
      // As wide as the box from descent to ascent is high, which makes the icon square.
      icon.advance = metrics.ascent - metrics.descent;
      icon.metrics = metrics;
      items.push_back(icon);
      continue;
    }
    std::size_t pos = 0;
    char32_t c = 0;
    while (NextCodepoint(run.text, pos, c)) {
      // Skipped so that "\r\n" counts as one line break.
      if (c == U'\r') continue;
      // Newlines are handled before the font check, so a run without a font loses its glyphs but
      // keeps its line breaks.
      if (c == U'\n') {
        Item newline;
        newline.kind = ItemKind::Newline;
        newline.run = &run;
        newline.metrics = metrics;
        items.push_back(newline);
      } else if (run.font) {
        AddGlyph(items, run, metrics, c);
      }
    }
  }
  return items;
}

// The first item on a line drops its kerning, since the glyph it was kerned against sits on the
// line before. EmitLine follows the same rule, so measured and drawn widths agree.
float StepOf(const std::vector<Item>& items, std::size_t i, std::size_t lineBegin) {
  return (i > lineBegin ? items[i].kern : 0) + items[i].advance;
}

// Greedy wrapping. With width 100, letters of 20 and a space of 10, "ab cdef" reaches 90 after
// "d"; "e" would make 110, so the line ends after the space, and "cd" moves down with x = 40
// before "e" is added.
std::vector<LineRange> BreakLines(const std::vector<Item>& items, const TextBoxSettings& box) {
  std::vector<LineRange> lines;
  if (items.empty()) return lines;
  const bool wraps = box.wordWrap && box.size.x > 0;
  std::size_t begin = 0;
  std::size_t lastBreak = items.size();  // none yet
  float x = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.kind == ItemKind::Newline) {
      lines.push_back({begin, i, item.metrics});
      begin = i + 1;
      lastBreak = items.size();
      x = 0;
      continue;
    }
    // Spaces never start a wrap and may hang past the edge. The i > begin test leaves at least one
    // item on each line, so an item wider than the box cannot cause an endless run of empty lines.
    if (wraps && !item.isSpace && i > begin && x + StepOf(items, i, begin) > box.size.x + kWrapTolerance) {
      // End after the last space or hyphen; a word longer than the line is cut where it overflows.
      const std::size_t end = lastBreak < items.size() ? lastBreak + 1 : i;
      lines.push_back({begin, end, item.metrics});
      begin = end;
      lastBreak = items.size();
      x = 0;
      // Measured again rather than subtracted, because the item now first on the line loses its
      // kerning.
      for (std::size_t k = begin; k < i; ++k) x += StepOf(items, k, begin);
    }
    x += StepOf(items, i, begin);
    if (item.breakAfter) lastBreak = i;
  }
  // After a trailing newline this range is empty and takes its height from that newline.
  lines.push_back({begin, items.size(), items.back().metrics});
  return lines;
}

FontVerticalMetrics LineMetrics(const std::vector<Item>& items, const LineRange& range) {
  if (range.begin == range.end) return range.emptyMetrics;
  FontVerticalMetrics line = items[range.begin].metrics;
  for (std::size_t i = range.begin + 1; i < range.end; ++i) {
    line.ascent = std::max(line.ascent, items[i].metrics.ascent);
    // Descent is negative, so the minimum is the deepest. Items of 30/-8 and 20/-10 give a line of
    // 30/-10.
    line.descent = std::min(line.descent, items[i].metrics.descent);
    line.lineGap = std::max(line.lineGap, items[i].metrics.lineGap);
  }
  return line;
}

float LineWidth(const std::vector<Item>& items, const LineRange& range) {
  std::size_t end = range.end;
  while (end > range.begin && items[end - 1].isSpace) --end;
  // Trailing spaces are already cut off, so centred and right-aligned lines are placed by their
  // visible part; a line of spaces alone has width 0.
  float width = 0;
  for (std::size_t i = range.begin; i < end; ++i) width += StepOf(items, i, range.begin);
  return width;
}

void EmitLine(const std::vector<Item>& items, const LineRange& range, const TextLine& line, int lineIndex,
              TextLayout& layout) {
  float x = line.left;
  for (std::size_t i = range.begin; i < range.end; ++i) {
    const Item& item = items[i];
    if (i > range.begin) x += item.kern;
    if (item.kind == ItemKind::Icon) {
      IconQuad icon;
      icon.min = {x, line.baseline + item.metrics.descent};
      icon.max = {x + item.advance, line.baseline + item.metrics.ascent};
      icon.sprite = item.run->sprite;
      icon.color = item.run->color;
      icon.line = lineIndex;
      layout.icons.push_back(icon);
    } else if (item.glyph->HasInk()) {
      GlyphQuad quad;
      const glm::vec2 pen{x, line.baseline};
      quad.min = pen + item.glyph->quadMin * item.scale;
      quad.max = pen + item.glyph->quadMax * item.scale;
      quad.uvMin = item.glyph->uvMin;
      quad.uvMax = item.glyph->uvMax;
      quad.color = item.run->color;
      quad.font = item.run->font;
      quad.codepoint = item.codepoint;
      quad.pen = pen;
      quad.size = item.run->size;
      quad.line = lineIndex;
      layout.glyphs.push_back(quad);
    }
    // Also runs for glyphs without ink, which is how spaces take up room without a quad.
    x += item.advance;
  }
}

// In a box 100 wide, a line of 60 starts at 0, 20 or 40. A line wider than the box gets a negative
// left when centred or right-aligned, and so spills over.
float AlignedLeft(HorizontalAlignment alignment, float boxWidth, float lineWidth) {
  switch (alignment) {
    case HorizontalAlignment::Left: return 0;
    case HorizontalAlignment::Center: return (boxWidth - lineWidth) / 2;
    case HorizontalAlignment::Right: return boxWidth - lineWidth;
  }
  return 0;
}

// Gives the y of the text's upper edge. With a box 100 high and text of 40, that is 100, 70 or 40.
float AlignedTop(VerticalAlignment alignment, float boxHeight, float textHeight) {
  switch (alignment) {
    case VerticalAlignment::Top: return boxHeight;
    case VerticalAlignment::Middle: return (boxHeight + textHeight) / 2;
    case VerticalAlignment::Bottom: return textHeight;
  }
  return boxHeight;
}

}  // namespace

// The atlas should be of the same font as the quad. Pen and size stay as laid out, so changing the
// page changes only the sharpness: at size 36 the scale is 0.5625 from a 64 page and 0.28125 from
// a 128 page.
GlyphQuad DrawnFrom(const GlyphQuad& quad, const FontAtlas& atlas) {
  GlyphQuad drawn = quad;
  const AtlasGlyph& glyph = atlas.GlyphOrFallback(quad.codepoint);
  const float scale = quad.size / atlas.PixelSize();
  drawn.min = quad.pen + glyph.quadMin * scale;
  drawn.max = quad.pen + glyph.quadMax * scale;
  drawn.uvMin = glyph.uvMin;
  drawn.uvMax = glyph.uvMax;
  return drawn;
}

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextBoxSettings& box) {
  TextLayout layout;
  const std::vector<Item> items = BuildItems(runs);
  const std::vector<LineRange> ranges = BreakLines(items, box);

  // Heights are gathered in a first pass because middle and bottom alignment need the total before
  // the first line can be placed.
  std::vector<FontVerticalMetrics> metrics;
  for (const LineRange& range : ranges) {
    metrics.push_back(LineMetrics(items, range));
    layout.size.y += metrics.back().LineHeight();
  }
  // Spacing goes between lines only, so three lines add it twice. The check keeps the unsigned
  // size() - 1 from wrapping round when there are no lines.
  if (!ranges.empty()) layout.size.y += box.lineSpacing * float(ranges.size() - 1);

  float top = AlignedTop(box.vertical, box.size.y, layout.size.y);
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    TextLine line;
    line.width = LineWidth(items, ranges[i]);
    line.left = AlignedLeft(box.horizontal, box.size.x, line.width);
    line.top = top;
    line.baseline = top - metrics[i].ascent;
    // Line height includes the line gap, which therefore lies below the descent.
    line.bottom = top - metrics[i].LineHeight();
    layout.size.x = std::max(layout.size.x, line.width);
    EmitLine(items, ranges[i], line, static_cast<int>(i), layout);
    layout.lines.push_back(line);
    top = line.bottom - box.lineSpacing;
  }
  return layout;
}

TextLayout LayoutRichText(std::string_view text, const TextStyle& style, const TextBoxSettings& box,
                          FontRegistry& fonts, int spriteCount) {
  // The parsed runs are a temporary that lives until LayoutText returns. The quads copy what they
  // need and keep only the font pointer, which refers to the registry's asset.
  return LayoutText(ParseRichText(text, style, fonts, spriteCount), box);
}

}  // namespace engine
