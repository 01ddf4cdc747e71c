/*
 * Turns the spawner's state changes into a wave number on a text label. Start records the current
 * state and shows the first number; LateUpdate compares each frame's state with the last one and
 * redraws only when a wave closes.
 */
#include "content/hud/wave_label.h"

#include "enemies/wave_spawner.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "localization/language_manager.h"

std::string WaveLabel::Caption(int wave) {
  const Language::Table* table = LanguageManager::lang ? &LanguageManager::lang->PauseMenu : nullptr;
  // A table that is not loaded, is too short or is blank at this entry gives the fallback caption.
  const bool known = table && std::size_t(kCaptionEntry) < table->size() && !(*table)[kCaptionEntry].empty();
  return (known ? (*table)[kCaptionEntry] : std::string(kFallbackCaption)) + std::to_string(wave);
}

void WaveLabel::Start() {
  if (!label) label = GetComponent<engine::ui::Text>();
  if (!spawner) log().Warning("WaveLabel: no WaveSpawner, the wave number stays at 1");
  if (WaveSpawner* s = spawner.get()) lastState_ = int(s->state);
  Show();
}

void WaveLabel::LateUpdate() {
  const WaveSpawner* s = spawner.get();
  if (!s) return;
  const int state = int(s->state);
  // A wave is closed where the spawner stops waiting for the scene to clear and counts down again.
  if (lastState_ == int(SpawnState::WAITING) && state == int(SpawnState::COUNTING)) {
    ++wave_;
    Show();
  }
  // Stored on every pass, so one change from WAITING to COUNTING raises the number once.
  lastState_ = state;
}

void WaveLabel::Show() {
  if (engine::ui::Text* text = label.get()) text->text(Caption(wave_));
}
