/*
 * Loads the stored gold on waking, then polls the shared total every frame, so changes need no
 * notification.
 */
#include "enemies/golden_coins_counter.h"

#include <string>

#include "engine/ui/rich_text.h"

void GoldenCoinsCounter::Awake() {
  textMesh = GetComponent<engine::ui::RichText>();
  Profile::ReadStoredGold(engine());
}

void GoldenCoinsCounter::Update() {
  if (textMesh) textMesh->text(std::to_string(goldenCoinsAmount));
}
