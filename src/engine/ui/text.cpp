/*
 * Turns a label's string and settings into positioned glyphs, then into textured quads. The
 * setters only mark the cached layout stale, and layout() rebuilds it when next asked.
 * AppendDrawItems goes through layout(), so drawing picks up pending changes. Derived labels can
 * supply their own runs and icons through the virtual methods, while caching and quad building
 * stay here.
 */
#include "engine/ui/text.h"

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/text/font_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

// Copies the settings but not the cached layout or its flags, which start from their defaults, so
// the copy lays itself out on first use. A new setting must be added to this list, or copies will
// fall back to its default.
Text::Text(const Text& other)
    : Graphic(other),
      text_(other.text_),
      font_(other.font_),
      fontSize_(other.fontSize_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      wordWrap_(other.wordWrap_),
      lineSpacing_(other.lineSpacing_) {}

void Text::text(std::string value) {
  // Writing the same text again keeps the cached layout, so a counter can set its label every
  // frame without a new layout.
  if (value == text_) return;
  text_ = std::move(value);
  dirty_ = true;
}

void Text::font(std::string name) {
  font_ = std::move(name);
  dirty_ = true;
}

void Text::fontSize(float pixels) {
  fontSize_ = pixels;
  dirty_ = true;
}

void Text::alignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
  dirty_ = true;
}

void Text::wordWrap(bool value) {
  wordWrap_ = value;
  dirty_ = true;
}

void Text::lineSpacing(float pixels) {
  lineSpacing_ = pixels;
  dirty_ = true;
}

std::vector<TextRun> Text::BuildRuns(FontRegistry& fonts, const TextStyle& style) {
  return PlainTextRuns(text_, style, fonts);
}

const TextLayout& Text::layout() {
  const RectTransform* rect = rectTransform();
  const glm::vec2 size = rect ? rect->rect().size : glm::vec2(0.0f);
  // Size and colour can change without passing through this class's setters, so they are compared
  // with the values of the last layout. Colour matters because it is passed into the runs' style.
  if (!dirty_ && size == laidOutSize_ && color() == laidOutColor_) return layout_;
  UiSystem* ui = gameObject() ? UiSystem::Of(engine()) : nullptr;
  if (!ui) {
    if (!warnedNoUi_ && gameObject()) engine().log().Warning("Text '" + name() + "': the engine has no UiSystem");
    warnedNoUi_ = true;
    // dirty_ is not cleared here, so a label that has never been laid out tries again on the next
    // call.
    layout_ = {};
    return layout_;
  }
  FontRegistry& fonts = ui->fonts();
  TextStyle style;
  style.font = fonts.Find(font_);
  style.size = fontSize_;
  style.color = color();
  TextBoxSettings box;
  box.size = size;
  box.wordWrap = wordWrap_;
  box.horizontal = horizontal_;
  box.vertical = vertical_;
  box.lineSpacing = lineSpacing_;
  layout_ = LayoutText(BuildRuns(fonts, style), box);
  dirty_ = false;
  laidOutSize_ = size;
  laidOutColor_ = color();
  return layout_;
}

void Text::AppendDrawItems(DrawList& list, const DrawContext& context) {
  const RectTransform* rect = rectTransform();
  if (!rect) return;
  const TextLayout& laid = layout();
  const glm::vec2 origin = rect->rect().min;
  const glm::vec4 tinted = tint();
  // Screen pixels per box pixel, for the atlas that suits the size the glyphs reach the screen at.
  const float toScreen = glm::length(glm::vec2(transform()->localToWorldMatrix()[1]));
  for (const GlyphQuad& laidOut : laid.glyphs) {
    // The copy leaves the cached layout untouched, since a later draw at another scale may choose
    // a different atlas.
    GlyphQuad g = laidOut;
    TextureId texture = kWhiteTexture;
    if (context.textures && g.font && context.ui) {
      // A glyph of size 36 under a vertical scale of 2 asks for the atlas suited to 72. If that is
      // not the font's own atlas, the quad is replaced before its corners and UVs are read below.
      const FontAtlas& atlas = context.ui->fonts().AtlasFor(*g.font, g.size * toScreen);
      if (&atlas != g.font->atlas.get()) g = DrawnFrom(g, atlas);
      texture = context.ui->GlyphTexture(*g.font, atlas, *context.textures);
    }
    // Corners run from min along the bottom edge to max and back along the top; the UVs must keep
    // the same order or the glyph is drawn twisted.
    const glm::vec2 corners[4] = {origin + g.min, origin + glm::vec2(g.max.x, g.min.y), origin + g.max,
                                  origin + glm::vec2(g.min.x, g.max.y)};
    const glm::vec2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
    list.Add(LocalQuad(corners, uvs, g.color * tinted, texture, context));
  }
  for (const IconQuad& icon : laid.icons) {
    const SpritePtr sprite = IconSprite(icon.sprite);
    // An icon without a picture adds no quad, and the rest are still drawn.
    if (!sprite) continue;
    const glm::vec2 corners[4] = {origin + icon.min, origin + glm::vec2(icon.max.x, icon.min.y), origin + icon.max,
                                  origin + glm::vec2(icon.min.x, icon.max.y)};
    const UvRect& uv = sprite->uv;
    const glm::vec2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    // Icons keep their own colours, only the widget's alpha and tint apply.
    list.Add(LocalQuad(corners, uvs, glm::vec4(1, 1, 1, color().a) * tinted, sprite->texture, context));
  }
}

}  // namespace engine::ui
