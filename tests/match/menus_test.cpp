/*
 * Checks what the game-over and pause screens show and where they lead: texts by language, the
 * best score, the offer to double coins, the scene opened on leaving and the score posted on the
 * way out. GameOverWith builds an arena, sets the match's values and opens the screen, either
 * through the match master or by switching it on. The rule behind the best score and the offer is
 * also tested alone, without a world. Preferences last from one arena to the next in a test, which
 * lets a best score carry over and makes the language key worth resetting. A last fixture leaves
 * out the main menu scene to see what a failed exit does.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../enemies/arena_fixture.h"
#include "engine/services/game_services.h"
#include "engine/services/installation_settings.h"
#include "engine/services/local_game_services.h"
#include "engine/store/preferences.h"
#include "engine/ui/rich_text.h"
#include "engine/store/record_json.h"
#include "match/game_master.h"
#include "match/game_over_menu.h"
#include "match/pause_menu.h"
#include "persistence/save.h"

namespace {

class MenusTest : public arena::ArenaTest {
 protected:
  void SetUp() override {
    arena::ArenaTest::SetUp();
    // Empty scenes are enough here: the tests only ask which one became active after a menu opened
    // it.
    for (const char* scene : {"MainMenu", "ArenaForest", "ArenaCave", "ArenaCastle"})
      world.engine().RegisterScene(scene, [](engine::Engine&) {});
  }
  // The game-over screen opens with these values in place.
  // With `throughGameOver` the match master's game over opens it, else it is switched on.
  void GameOverWith(const char* language, int kills, int coins, int stylePoints, bool throughGameOver = false) {
    BuildArena([&](engine::Engine& e) {
      screen = e.CreateObject("GameOver");
      // Switched off before the menu is added, so the menu first comes alive when the screen
      // opens, with its texts wired and the match's values set.
      screen->SetActive(false);
      menu = screen->AddComponent<GameOverMenu>();
      menu->styleScore = style;
      menu->finalScoreText = e.CreateObject("Final", screen->transform())->AddComponent<engine::ui::RichText>();
      menu->totalCoinsText = e.CreateObject("Coins", screen->transform())->AddComponent<engine::ui::RichText>();
      menu->totalStyleText = e.CreateObject("Style", screen->transform())->AddComponent<engine::ui::RichText>();
      menu->bestScoreText = e.CreateObject("Best", screen->transform())->AddComponent<engine::ui::RichText>();
      menu->newRecordBadge = e.CreateObject("NewRecord", screen->transform());
      menu->doubleCoinsButton = e.CreateObject("DoubleCoins", screen->transform());
      master->gameOverMenuUI = screen;
    });
    engine::PreferencesStore& prefs = engine::Preferences::Of(world.engine());
    // Null means no key at all, which is a case of its own. The key has to be deleted, because the
    // value of an earlier case is still in the store.
    if (language)
      prefs.SetString("Language", language);
    else
      prefs.DeleteKey("Language");
    world.Step();
    // These go in after the first frame and before the screen opens, since the menu fills its
    // texts from them on opening.
    score->scoreTextValue = kills;
    master->coinsCounter = coins;
    style->totalScore = stylePoints;
    if (throughGameOver)
      master->GameOver();
    else
      screen->SetActive(true);
  }
  engine::GameObject* screen = nullptr;
  GameOverMenu* menu = nullptr;
};

TEST_F(MenusTest, GameOverTextsInBothLanguages) {
  struct Case {
    const char* language;
    std::string final, coins, style;
  };
  // Only the exact value en_US gives English. A missing key and even en_GB end in Russian, where
  // each text starts with the tag for the Cyrillic font. The bonus follows the match master's rule
  // of one coin per full hundred, so 250 points show 2.
  const Case cases[] = {
      {"en_US", "Final Score: 1300", "Coins collected: <sprite=0>4", "Style Points: 250   Bonus coins: <sprite=0>2"},
      {"ru_RU", "<font=Roboto-Regular Cyrillic SDF2>Финальный счет: 1300",
       "<font=Roboto-Regular Cyrillic SDF2>Монет собрано: <sprite=0>4",
       "<font=Roboto-Regular Cyrillic SDF2>Очки стиля: 250   Бонусные монеты: <sprite=0>2"},
      {nullptr, "<font=Roboto-Regular Cyrillic SDF2>Финальный счет: 1300",
       "<font=Roboto-Regular Cyrillic SDF2>Монет собрано: <sprite=0>4",
       "<font=Roboto-Regular Cyrillic SDF2>Очки стиля: 250   Бонусные монеты: <sprite=0>2"},
      {"en_GB", "<font=Roboto-Regular Cyrillic SDF2>Финальный счет: 1300",
       "<font=Roboto-Regular Cyrillic SDF2>Монет собрано: <sprite=0>4",
       "<font=Roboto-Regular Cyrillic SDF2>Очки стиля: 250   Бонусные монеты: <sprite=0>2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language ? c.language : "no language key");
    GameOverWith(c.language, 1300, 4, 250);
    EXPECT_EQ(menu->finalScoreText->text(), c.final);
    EXPECT_EQ(menu->totalCoinsText->text(), c.coins);
    EXPECT_EQ(menu->totalStyleText->text(), c.style);
  }
}

TEST(GameOverOfferTest, TheBestTheRecordAndTheDoublingFollowTheMatch) {
  // Input and expected result of one call: the best score so far, this match's score and coins,
  // and whether the video has already paid.
  struct Case {
    const char* name;
    int bestBefore, score, coins;
    bool rewarded;
    GameOverOffer offer;
  };
  // The best is the larger of the old one and the score, but not below 0. A record needs a score
  // above both the old best and 0, so 900 against 900 is none, 901 is one, and 0 against -50 is
  // none. Doubling needs at least one coin and no reward taken yet.
  const Case cases[] = {
      {"first match, nothing earned", 0, 0, 0, false, {0, false, false}},
      {"first match with kills and coins", 0, 700, 3, false, {700, true, true}},
      {"below the best", 900, 400, 2, false, {900, false, true}},
      {"equal to the best is no record", 900, 900, 1, false, {900, false, true}},
      {"beaten by one", 900, 901, 0, false, {901, true, false}},
      {"coins already doubled", 900, 1200, 4, true, {1200, true, false}},
      {"a best below zero from a foreign record", -50, 0, 0, false, {0, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameOverOffer offer = OfferAfterMatch(c.bestBefore, c.score, c.coins, c.rewarded);
    EXPECT_EQ(offer.best, c.offer.best);
    EXPECT_EQ(offer.newRecord, c.offer.newRecord);
    EXPECT_EQ(offer.doubleCoins, c.offer.doubleCoins);
  }
}

// The matches follow one another in the same store, so their order matters: each one finds the
// best score that the matches before it left in the save.
TEST_F(MenusTest, GameOverKeepsTheBestInTheSaveAndOffersDoublingOnlyWhileThereIsSomethingToDouble) {
  struct Match {
    int kills, coins;
    int best;
    bool newRecord, offered;
  };
  // The best runs 0, 900, 900, 900, 1300. The fourth match only equals it and gets no badge, yet
  // its 2 coins can still be doubled; the third has no coins and gets neither.
  const Match matches[] = {
      {0, 0, 0, false, false}, {900, 3, 900, true, true}, {400, 0, 900, false, false},
      {900, 2, 900, false, true}, {1300, 5, 1300, true, true},
  };
  for (const Match& m : matches) {
    SCOPED_TRACE(m.kills);
    // Ended through the match master and not by switching the screen on, because the best score
    // must also reach the save.
    GameOverWith("en_US", m.kills, m.coins, 0, true);
    EXPECT_EQ(menu->bestScoreText->text(), "Best: " + std::to_string(m.best));
    EXPECT_EQ(menu->newRecordBadge->activeSelf(), m.newRecord);
    EXPECT_EQ(menu->doubleCoinsButton->activeSelf(), m.offered);
    // Nothing to keep before the first score.
    const std::string text = engine::Preferences::Of(world.engine()).GetString("SavedData");
    // Before a score above 0 there may be no text to parse, so the record keeps its defaults and
    // the check below compares the default best with 0.
    Save stored;
    if (m.best > 0) {
      ASSERT_TRUE(engine::FromJsonOverwrite(text, stored));
    }
    EXPECT_EQ(stored.bestScore, m.best) << "kept in the save";
  }

  // A skipped video leaves the offer; a finished one takes it away.
  master->HandleAddResult(ShowResult::Skipped);
  EXPECT_TRUE(menu->doubleCoinsButton->activeSelf());
  master->HandleAddResult(ShowResult::Finished);
  EXPECT_FALSE(menu->doubleCoinsButton->activeSelf());
  // The last match brought 5 coins, so the finished video shows 5 + 5 = 10. The best score is not
  // touched by the reward.
  EXPECT_EQ(menu->totalCoinsText->text(), "Total coins: <sprite=0>10");
  EXPECT_EQ(menu->bestScoreText->text(), "Best: 1300");
}

TEST_F(MenusTest, AFinalScoreOfZero) {
  GameOverWith("en_US", 0, 0, 99);
  EXPECT_EQ(menu->finalScoreText->text(), "Final Score: 0");
  // One point short of the first hundred: the bonus is written out as 0 and not left away.
  EXPECT_EQ(menu->totalStyleText->text(), "Style Points: 99   Bonus coins: <sprite=0>0");
}

// Thirty draws with fixed seeds give the same result on each run. The sets must match exactly, so
// an arena that is never drawn fails the test, and so does a number outside 1 to 3.
TEST_F(MenusTest, RestartDrawsAmongTheThreeArenasAndUnpauses) {
  std::set<std::string> opened;
  std::set<int> drawn;
  for (int seed = 1; seed <= 30; ++seed) {
    GameOverWith("en_US", 0, 0, 0);
    // Seeded after the arena is built, so random numbers used while building do not shift the
    // draw.
    world.engine().random().Seed(std::uint64_t(seed));
    // Time is stopped first, as it would be behind a pause; otherwise the check for 1 would hold
    // even if Restart did nothing about it.
    world.time().timeScale(0.0f);
    menu->Restart();
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    // Read before the next frame, because the scene change takes the arena away and the menu with
    // it.
    drawn.insert(menu->chooseLocation);
    world.Step();
    opened.insert(world.engine().activeSceneName());
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(opened, (std::set<std::string>{"ArenaForest", "ArenaCave", "ArenaCastle"}));
}

TEST_F(MenusTest, GameOverLoadMenuUnpausesAndOpensTheMainMenu) {
  GameOverWith("en_US", 0, 0, 0);
  world.time().timeScale(0.0f);
  menu->LoadMenu();
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
  // The new scene becomes active in the next frame, while time is already running again when
  // LoadMenu returns.
  world.Step();
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");
}

// The second Pause finds time already at 0. It must not take that 0 as the scale to return to, or
// one Resume would leave the match standing still.
TEST_F(MenusTest, PausingTwiceNeedsOneResume) {
  BuildArena();
  world.Step();
  pauseMenu->Pause();
  pauseMenu->Pause();
  EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f);
  EXPECT_TRUE(pauseScreen->activeSelf());
  pauseMenu->Resume();
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_FALSE(pauseScreen->activeSelf());
}

// Leaving early posts the kills including the points still being counted, 600 + 100 = 700, without
// the 900 style points. Ending the match through GameOver would turn those into 9 gold; here the
// total stays at 5.
TEST_F(MenusTest, LeavingThroughThePauseMenuPostsTheKillScoreOnly) {
  engine::InstallationSettings settings;
  settings.leaderboardId = "test.board";
  engine::InstallationSettings::Install(world.engine(), settings);
  auto& services = static_cast<engine::LocalGameServices&>(engine::GameServices::Install(
      world.engine(), std::make_unique<engine::LocalGameServices>(world.engine(), engine::LocalGameServices::Options{})));
  BuildArena();
  world.Step();
  services.Activate();
  services.Authenticate([](bool ok) { LaunchManager::isOnline = ok; });
  world.StepSeconds(1.0);
  score->scoreTextValue = 600;
  score->TextUpdate();
  // Forty frames are not enough for the count-up to finish, so the posted score cannot simply be
  // the label's value.
  world.Step(40);
  ASSERT_LT(score->scoreTextValue, 700) << "the last kill is still counting up";
  style->totalScore = 900;
  GoldenCoinsCounter::goldenCoinsAmount = 5;
  pauseMenu->Pause();
  pauseMenu->LoadMenu();
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
  // Both the scene change and the service's answer fall into this second. The code that handles
  // the answer therefore must not need objects of the arena.
  world.StepSeconds(1.0);
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");
  EXPECT_EQ(world.log().Count("Posted new score to leaderboard"), 1) << "the answer comes after the arena has gone";
  ASSERT_EQ(services.Entries("test.board").size(), 1u);
  EXPECT_EQ(services.Entries("test.board")[0].score, 700);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 5) << "no style bonus";
}

}  // namespace

namespace {

// No "MainMenu" scene is registered here.
class MenusWithoutTheMainMenuTest : public arena::ArenaTest {};

// LoadMenu must not unpause or close the screen when the scene cannot be opened; the player would
// otherwise be back in a running match without having asked for it. The failure is logged once,
// and Resume must still work afterwards.
TEST_F(MenusWithoutTheMainMenuTest, ThePauseMenuStaysPausedAndUsable) {
  BuildArena();
  world.Step();
  pauseMenu->Pause();
  pauseMenu->LoadMenu();
  world.Step();
  EXPECT_FLOAT_EQ(world.time().timeScale(), 0.0f) << "the match does not run behind the pause screen";
  EXPECT_TRUE(pauseScreen->activeSelf());
  EXPECT_EQ(world.log().Count("Scene \"MainMenu\" does not exist"), 1);
  pauseMenu->Resume();
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_FALSE(pauseScreen->activeSelf());
}

}  // namespace
