#pragma once
// A text label with markup: "<sprite=N>" inline icons (0 is the coin), "<font=NAME>",
// "<size=N>", "<color=#RRGGBB>" and "<b>". Game-over screens and hint titles write texts with
// these tags; the icons come from the label's own sprite set, else the user-interface system's.

#include <vector>

#include "engine/ui/text.h"

namespace engine::ui {

class RichText : public Text {
  ENGINE_COMPONENT(RichText)

 public:
  RichText() = default;

  // The icons "<sprite=N>" picks from; empty takes the user-interface system's set.
  const std::vector<SpritePtr>& sprites() const { return sprites_; }
  void sprites(std::vector<SpritePtr> value);

 protected:
  std::vector<TextRun> BuildRuns(FontRegistry& fonts, const TextStyle& style) override;
  SpritePtr IconSprite(int index) const override;

 private:
  const std::vector<SpritePtr>& SpriteSet() const;

  std::vector<SpritePtr> sprites_;
};

}  // namespace engine::ui
