/*
 * Runs the match's bookkeeping from the GM object: coins, removal of the dead, game over and the
 * rewarded video. GameOver pays the style bonus, records the score and then switches on the
 * game-over screen, which reads the results left here. ShowAdd starts a coroutine that waits for a
 * video, and its outcome returns through HandleAddResult to the profile and that screen. The flag
 * videoOnItsWay_ spans the whole trip, from the press to the result.
 */
#include "match/game_master.h"

#include <string>

#include "combat/player.h"
#include "enemies/enemy.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_2d.h"
#include "engine/services/game_services.h"
#include "engine/services/installation_settings.h"
#include "engine/services/match_recorder.h"
#include "engine/services/save_storage.h"
#include "engine/ui/rich_text.h"
#include "localization/language_manager.h"
#include "match/game_over_menu.h"
#include "match/pause_menu.h"
#include "match/score.h"
#include "match/style_score.h"
#include "persistence/profile.h"
#include "persistence/save_system.h"
#include "vocabulary/layers.h"
#include "vocabulary/names.h"

namespace {
// The game-over screen has its own constant of this name for the bonus it prints; the two must
// stay equal, or the screen shows a different sum from the one paid.
constexpr int kStylePointsPerBonusCoin = 100;

// Where the rewarded-video card's words are in the "Errors" table.
constexpr std::size_t kVideoTitleEntry = 3;
constexpr std::size_t kTestVideoTitleEntry = 4;
constexpr std::size_t kVideoMessageEntry = 5;
constexpr std::size_t kSkipVideoEntry = 6;

// The card's words in the loaded language; an entry the tables lack keeps the card's own word.
engine::AdvertisingCaptions VideoCaptions() {
  // Starts with the captions' built-in words, which stand in full when no language is loaded.
  engine::AdvertisingCaptions captions;
  if (!LanguageManager::lang) return captions;
  const Language::Table& table = LanguageManager::lang->Errors;
  auto take = [&table](std::string& caption, std::size_t entry) {
    if (entry < table.size() && !table[entry].empty()) caption = table[entry];
  };
  take(captions.title, kVideoTitleEntry);
  take(captions.testTitle, kTestVideoTitleEntry);
  take(captions.message, kVideoMessageEntry);
  take(captions.skip, kSkipVideoEntry);
  return captions;
}
}  // namespace

void GameMaster::KillPlayer(Player* player) {
  if (player) player->engine().Destroy(player->gameObject());
}

void GameMaster::KillEnemy(Enemy* enemy) {
  if (enemy) enemy->engine().Destroy(enemy->gameObject());
}

void GameMaster::Awake() {
  pauseMenue = engine().FindObjectOfType<PauseMenu>(true);
  if (!pauseMenue) log().Warning("GameMaster: no PauseMenu in the scene");
  // The reference is shared by the whole class, so it is looked up by tag only while it refers to
  // nothing.
  if (!gm)
    if (engine::GameObject* gmObject = engine().FindWithTag(vocabulary::tags::kGM)) gm = gmObject->GetComponent<GameMaster>();
  engine::Physics2D::IgnoreLayerCollision(engine(), vocabulary::layers::kFighter, vocabulary::layers::kEnemy, true);
  coinsCounter = 0;
}

void GameMaster::Update() {
  if (engine::Input::Of(engine()).GetKeyDown(engine::KeyCode::P)) engine().DebugPause();
}

void GameMaster::GameOver() {
  StyleScore* styleScore = GetComponent<StyleScore>();
  if (styleScore) {
    // Called before totalScore is read, so the bonus and the leaderboard claim below use the total
    // as this call leaves it.
    styleScore->GameOverStyleScore();
    // Whole hundreds only: 250 style points pay 2 coins, and 99 pay none.
    Profile::EarnGold(engine(), styleScore->totalScore / kStylePointsPerBonusCoin);
  } else {
    log().Warning("GameMaster: no StyleScore on the GM object");
  }
  // Must be read before RecordBest below: the screen calls a score a record only when it exceeds
  // this value, and a best that already included this match could never be exceeded.
  bestBeforeMatch = SaveSystem::saveData.bestScore;
  if (Score* score = Score::Instance()) {
    PostToLeaderbord(score->FinalValue());
    Profile::RecordBest(engine(), score->FinalValue());
  } else {
    log().Warning("GameMaster: no Score in the scene");
  }
  // The match's coins and its bonus are the player's now, whatever happens to the game next.
  Profile::MatchEnded(engine());
  // Comes after the scores are settled, because GameOverMenu takes the coins, the style total and
  // bestBeforeMatch in its Awake and does not read them again.
  if (gameOverMenuUI)
    gameOverMenuUI->SetActive(true);
  else
    log().Warning("GameMaster: no game-over screen referenced");
  // After a finished match the player has gold and weapons to lose: ask the platform to keep them.
  engine::SaveStorage& storage = engine::SaveStorage::Of(engine());
  storage.RequestPersistence(engine());
  storage.OfferInstall(engine());
}

void GameMaster::PostToLeaderbord(long score) {
  if (!Profile::SignedIn()) return;
  engine::Engine& e = engine();
  // The online board verifies the score by replaying the match: it gets what the match claims.
  if (engine::MatchRecorder* recorder = engine::MatchRecorder::Find(e)) {
    const StyleScore* styleScore = GetComponent<StyleScore>();
    // The claim is handed over before the score is reported, so the recorder holds it by the time
    // the report goes out. Without a StyleScore the style part is claimed as 0.
    recorder->Claim(int(score), styleScore ? styleScore->totalScore : 0, coinsCounter);
  }
  // The answer may come after this scene has gone; it only needs the engine's log.
  engine::GameServices::Of(e).ReportScore(score, engine::InstallationSettings::Of(e).leaderboardId,
                                          [&e](bool success) {
                                            e.log().Info(success ? "Posted new score to leaderboard"
                                                                 : "Unable to post new score to leaderboard");
                                          });
}

void GameMaster::ShowAdd(std::string typeOfAdd) {
  if (typeOfAdd != rewardedVideo) {
    log().Warning("GameMaster: no advertising placement named " + typeOfAdd);
    return;
  }
  // Set until the video's result arrives or the placement turns out not to be showable; presses in
  // between are dropped, including those made while the video is still getting ready.
  if (videoOnItsWay_) return;
  videoOnItsWay_ = true;
  StartCoroutine(ShowRewardedVideo(std::move(typeOfAdd)));
}

engine::Routine GameMaster::ShowRewardedVideo(std::string typeOfAdd) {
  engine::Advertising& ads = engine::Advertising::Of(engine());
  while (!ads.IsReady(typeOfAdd)) co_await engine::NextFrame();
  const engine::PlacementContent content = ads.GetPlacementContent(typeOfAdd);
  if (!content.showable) {
    // No video will be shown and so no result will come to release the flag; without this line
    // every later press would be ignored.
    videoOnItsWay_ = false;
    co_return;
  }
  // The result can arrive after this object has gone, so the callback holds a reference it can
  // test instead of a bare this.
  engine::Ref<GameMaster> self(this);
  ads.Captions(VideoCaptions());
  ads.Show(content, [self](ShowResult result) {
    if (!self) return;
    self->videoOnItsWay_ = false;
    self->HandleAddResult(result);
  });
}

void GameMaster::HandleAddResult(ShowResult result) {
  // Only a video watched to its end pays; a skipped or failed one changes nothing, and the player
  // may press again.
  if (result != ShowResult::Finished) return;
  Profile::VideoRewarded(engine(), coinsCounter);
  GameOverMenu* menu = gameOverMenuUI ? gameOverMenuUI->GetComponent<GameOverMenu>() : nullptr;
  // Shows the doubled sum, 35 coins as 70, while coinsCounter itself stays at 35. The payment
  // above goes by the plain count, since those coins are being paid a second time.
  if (menu && menu->totalCoinsText)
    menu->totalCoinsText->text("Total coins: <sprite=0>" + std::to_string(coinsCounter * 2));
  else
    log().Warning("GameMaster: no coins label on the game-over screen");
  if (menu) menu->VideoRewarded();
}

void GameMaster::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus && pauseMenue) pauseMenue->Pause();
}

void GameMaster::OnApplicationPause(bool paused) {
  // Acts when the application resumes, not when it is suspended; the loss of focus is handled
  // separately above.
  if (!paused && pauseMenue) pauseMenue->Pause();
}

ENGINE_OPERATIONS(GameMaster) {
  ops.Add("GameOver", &GameMaster::GameOver);
  ops.Add("ShowAdd", &GameMaster::ShowAdd);
}
