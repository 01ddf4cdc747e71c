/*
 * Fills the game-over screen once, in Awake, from the match's Score, StyleScore and GameMaster.
 * OfferAfterMatch decides the best score, the record badge and the coin-doubling button, and the
 * result is kept in offer_. When a video has paid, VideoRewarded changes that kept offer and
 * ShowOffer draws it again. The two buttons leave for the main menu or a random arena.
 */
#include "match/game_over_menu.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/store/preferences.h"
#include "engine/ui/rich_text.h"
#include "localization/language_manager.h"
#include "match/game_master.h"
#include "match/score.h"
#include "match/style_score.h"
#include "persistence/save.h"
#include "persistence/save_system.h"
#include "vocabulary/arenas.h"
#include "vocabulary/names.h"

namespace {

// Only for display here: GameMaster pays the bonus with its own constant of the same value, and
// the two have to change together.
constexpr int kStylePointsPerBonusCoin = 100;

struct Texts {
  const char* finalScore;
  const char* coins;
  const char* style;
  const char* bonus;
};

constexpr Texts kEnglish{"Final Score: ", "Coins collected: <sprite=0>", "Style Points: ",
                         "   Bonus coins: <sprite=0>"};
// The bonus text carries no font tag because it is joined to the style text on one label, after
// that text's tag.
constexpr Texts kRussian{"<font=Roboto-Regular Cyrillic SDF2>Финальный счет: ",
                         "<font=Roboto-Regular Cyrillic SDF2>Монет собрано: <sprite=0>",
                         "<font=Roboto-Regular Cyrillic SDF2>Очки стиля: ", "   Бонусные монеты: <sprite=0>"};

// Where the best line's prefix is in the "GameOver" table ("New record!" follows it).
constexpr std::size_t kBestScoreEntry = 3;

void Fill(const engine::Ref<engine::ui::RichText>& label, std::string text) {
  if (label) label->text(std::move(text));
}

std::string BestPrefix() {
  const Language::Table* table = LanguageManager::lang ? &LanguageManager::lang->GameOver : nullptr;
  if (table && kBestScoreEntry < table->size() && !(*table)[kBestScoreEntry].empty()) return (*table)[kBestScoreEntry];
  return "Best: ";
}

}  // namespace

GameOverOffer OfferAfterMatch(int bestBefore, int score, int coins, bool rewarded) {
  GameOverOffer offer;
  // A record needs a strictly higher score: 55 after a best of 40 is one, 40 after 40 is not, and
  // a first match ending at 0 is not either.
  offer.newRecord = score > bestBefore && score > 0;
  offer.best = offer.newRecord ? score : std::max(bestBefore, 0);
  offer.doubleCoins = coins > 0 && !rewarded;
  return offer;
}

std::string GameOverMenu::ArenaScene(int location) { return ArenaSceneOfLocation(location); }

void GameOverMenu::Awake() {
  // Every stored value other than "en_US", an absent one included, selects the Russian texts.
  const bool english = engine::Preferences::Of(engine()).GetString(kLanguageKey) == "en_US";
  const Texts& texts = english ? kEnglish : kRussian;
  const Score* score = Score::Instance();
  const GameMaster* master = GameMaster::gm.get();
  if (!score) log().Warning("GameOverMenu: no Score in the scene");
  if (!master) log().Warning("GameOverMenu: no match master in the scene");
  if (!styleScore) log().Warning("GameOverMenu: no StyleScore referenced");
  // Whatever is missing from the scene counts as 0, so the labels are still filled. A style total
  // of 250 reads as 250 points and 2 bonus coins.
  const int style = styleScore ? styleScore->totalScore : 0;
  Fill(finalScoreText, texts.finalScore + std::to_string(score ? score->FinalValue() : 0));
  Fill(totalCoinsText, texts.coins + std::to_string(master ? master->coinsCounter : 0));
  Fill(totalStyleText, texts.style + std::to_string(style) + texts.bonus +
                           std::to_string(style / kStylePointsPerBonusCoin));
  // Game over has recorded this match's score already; the best before it decides the record.
  const int bestBefore = master && master->bestBeforeMatch ? *master->bestBeforeMatch : SaveSystem::saveData.bestScore;
  // Passing rewarded_ keeps the button hidden even if the video was paid before this screen woke.
  offer_ = OfferAfterMatch(bestBefore, score ? score->FinalValue() : 0, master ? master->coinsCounter : 0, rewarded_);
  ShowOffer();
}

void GameOverMenu::ShowOffer() {
  Fill(bestScoreText, BestPrefix() + std::to_string(offer_.best));
  if (newRecordBadge) newRecordBadge->SetActive(offer_.newRecord);
  if (doubleCoinsButton) doubleCoinsButton->SetActive(offer_.doubleCoins);
}

void GameOverMenu::VideoRewarded() {
  rewarded_ = true;
  // Only the button is withdrawn; the best score and the badge stay as Awake worked them out.
  offer_.doubleCoins = false;
  ShowOffer();
}

void GameOverMenu::LoadMenu() {
  time().timeScale(1.0f);
  engine().LoadScene(vocabulary::scenes::kMainMenu);
}

void GameOverMenu::Restart() {
  time().timeScale(1.0f);
  // The + 1 brings the last arena into the draw, as the upper bound itself is not drawn: with
  // three arenas the call is Range(1, 4) and gives 1, 2 or 3.
  chooseLocation = random().Range(1, kArenaCount + 1);
  engine().LoadScene(ArenaScene(chooseLocation));
}

ENGINE_OPERATIONS(GameOverMenu) {
  ops.Add("LoadMenu", &GameOverMenu::LoadMenu);
  ops.Add("Restart", &GameOverMenu::Restart);
}
