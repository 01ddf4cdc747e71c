/*
 * Turns marked-up text into runs and resolves their icon numbers, both against the same sprite
 * set.
 */
#include "engine/ui/rich_text.h"

#include "engine/core/engine.h"
#include "engine/text/rich_text.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void RichText::sprites(std::vector<SpritePtr> value) {
  sprites_ = std::move(value);
  MarkDirty();
}

const std::vector<SpritePtr>& RichText::SpriteSet() const {
  // A label without a game object returns its own set even when empty, as the shared set is
  // reached through the engine.
  if (!sprites_.empty() || !gameObject()) return sprites_;
  const UiSystem* ui = UiSystem::Of(engine());
  return ui ? ui->sprites() : sprites_;
}

std::vector<TextRun> RichText::BuildRuns(FontRegistry& fonts, const TextStyle& style) {
  return ParseRichText(text(), style, fonts, int(SpriteSet().size()));
}

SpritePtr RichText::IconSprite(int index) const {
  const auto& set = SpriteSet();
  // An index outside the set yields null.
  return index >= 0 && index < int(set.size()) ? set[size_t(index)] : nullptr;
}

}  // namespace engine::ui
