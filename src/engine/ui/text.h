#pragma once
// A plain text label: one font, size, colour and alignment, optional word wrapping inside its
// rectangle. Score counters and localized labels write `text`; the glyphs come from the
// user-interface system's font atlases. RichText extends it with markup.

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Text : public Graphic {
  ENGINE_COMPONENT(Text)

 public:
  Text() = default;
  Text(const Text& other);

  const std::string& text() const { return text_; }
  void text(std::string value);
  // A name the font registry knows ("Roboto-Regular", "Roboto-Bold", ...).
  const std::string& font() const { return font_; }
  void font(std::string name);
  // Em size in canvas pixels.
  float fontSize() const { return fontSize_; }
  void fontSize(float pixels);
  HorizontalAlignment horizontalAlignment() const { return horizontal_; }
  VerticalAlignment verticalAlignment() const { return vertical_; }
  void alignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
  bool wordWrap() const { return wordWrap_; }
  void wordWrap(bool value);
  float lineSpacing() const { return lineSpacing_; }
  void lineSpacing(float pixels);

  // The glyphs and icons as laid out in the rectangle (box-local pixels, origin at the
  // rectangle's bottom-left), brought up to date first. Empty without a user-interface system.
  const TextLayout& layout();

  void AppendDrawItems(DrawList& list, const DrawContext& context) override;

 protected:
  // The text as runs of one style each; plain labels show their text as written.
  virtual std::vector<TextRun> BuildRuns(FontRegistry& fonts, const TextStyle& style);
  // The picture of inline icon `index`; plain labels have none.
  virtual SpritePtr IconSprite(int /*index*/) const { return nullptr; }
  void MarkDirty() { dirty_ = true; }

 private:
  std::string text_;
  std::string font_ = "Roboto-Regular";
  float fontSize_ = 36.0f;
  HorizontalAlignment horizontal_ = HorizontalAlignment::Left;
  VerticalAlignment vertical_ = VerticalAlignment::Top;
  bool wordWrap_ = true;
  float lineSpacing_ = 0.0f;

  TextLayout layout_;
  bool dirty_ = true;
  glm::vec2 laidOutSize_{-1.0f};
  glm::vec4 laidOutColor_{-1.0f};
  bool warnedNoUi_ = false;
};

}  // namespace engine::ui
