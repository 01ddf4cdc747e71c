/*
 * Loads the shared gold total when a label awakes, then shows and stores it every frame.
 */
#include "enemies/golden_coins_counter.h"

#include <climits>
#include <string>

#include "engine/store/preferences.h"
#include "engine/ui/rich_text.h"
#include "persistence/save.h"

void GoldenCoinsCounter::Awake() {
  textMesh = GetComponent<engine::ui::RichText>();
  goldenCoinsAmount = StoredGoldenCoinsAmount(engine::Preferences::Of(engine()));
}

void GoldenCoinsCounter::AddGold(int coins) {
  // Compares before adding, since signed overflow is undefined: with 3 left below INT_MAX, adding
  // 5 gives INT_MAX.
  if (coins > 0 && goldenCoinsAmount > INT_MAX - coins)
    goldenCoinsAmount = INT_MAX;
  else
    goldenCoinsAmount += coins;
}

void GoldenCoinsCounter::Update() {
  if (textMesh) textMesh->text(std::to_string(goldenCoinsAmount));
  engine::Preferences::Of(engine()).SetInt(kGoldenCoinsAmountKey, goldenCoinsAmount);
}
