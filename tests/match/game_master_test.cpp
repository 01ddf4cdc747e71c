/*
 * Plays matches in a small arena to their end and checks what that end leaves behind: gold, stored
 * values, leaderboard entries, the storage request and the pay-out of rewarded videos. Each test
 * calls Arena() itself, some of them several times, then sets scores or coins and drives the match
 * master by hand. Services answer later, so a test steps the world between a request and its
 * check. The gold total and the online flag are static and outlive an arena, which is why several
 * tests set them explicitly.
 */
#include "match/game_master.h"

#include <gtest/gtest.h>

#include "../enemies/arena_fixture.h"
#include "engine/physics/physics_world.h"
#include "engine/services/installation_settings.h"
#include "engine/services/local_advertising.h"
#include "engine/services/local_game_services.h"
#include "engine/services/save_storage.h"
#include "engine/store/memory_preferences_store.h"
#include "engine/store/preferences.h"
#include "engine/ui/rich_text.h"
#include "match/game_over_menu.h"

namespace {

// Arena() is a plain method and not part of the set-up because some tests need a new match for
// each case. Both pointers are assigned again by each call, so they belong to the latest arena.
class GameMasterTest : public arena::ArenaTest {
 protected:
  void Arena() {
    engine::InstallationSettings settings;
    settings.leaderboardId = "test.board";
    settings.advertisingGameId = "test-game";
    // The ids go in before the arena is built, so they are in place before the first object of the
    // match exists.
    engine::InstallationSettings::Install(world.engine(), settings);
    BuildArena([&](engine::Engine& e) {
      gameOverScreen = e.CreateObject("GameOver");
      menu = gameOverScreen->AddComponent<GameOverMenu>();
      menu->styleScore = style;
      menu->finalScoreText = e.CreateObject("Final", gameOverScreen->transform())->AddComponent<engine::ui::RichText>();
      menu->totalCoinsText = e.CreateObject("Coins", gameOverScreen->transform())->AddComponent<engine::ui::RichText>();
      menu->totalStyleText = e.CreateObject("Style", gameOverScreen->transform())->AddComponent<engine::ui::RichText>();
      // GameOver has to open this screen itself; starting it switched off lets a test see that it
      // did.
      gameOverScreen->SetActive(false);
      master->gameOverMenuUI = gameOverScreen;
    });
    // One frame passes here, so whatever the match does in its first frame is over before a test
    // sets scores, coins or points.
    world.Step();
  }
  // Installs a local service and asks it to sign in; the answer is written to
  // LaunchManager::isOnline. The engine takes ownership, so the returned reference is good only
  // while that service stays installed.
  engine::LocalGameServices& SignIn(bool fail) {
    engine::LocalGameServices::Options options;
    options.failSignIn = fail;
    auto& services = static_cast<engine::LocalGameServices&>(engine::GameServices::Install(
        world.engine(), std::make_unique<engine::LocalGameServices>(world.engine(), options)));
    services.Activate();
    services.Authenticate([](bool ok) { LaunchManager::isOnline = ok; });
    // The sign-in answers through the callback and not at once. Without this wait a test could end
    // its match while isOnline still holds the old value.
    world.StepSeconds(1.0);
    return services;
  }
  // How often the store has been written to disk.
  int Flushes() {
    // With another kind of store the cast gives null and the count is -1 before and after. Checks
    // of the form flushes + 1 then compare -1 with 0 and fail, so they cannot pass by accident.
    auto* store = dynamic_cast<engine::MemoryPreferencesStore*>(&engine::Preferences::Of(world.engine()));
    return store ? store->FlushCount() : -1;
  }
  engine::GameObject* gameOverScreen = nullptr;
  GameOverMenu* menu = nullptr;
};

TEST_F(GameMasterTest, WhenCreatedItBecomesTheMatchMasterAndSeparatesFighterAndEnemies) {
  Arena();
  EXPECT_TRUE(GameMaster::gm == master);
  EXPECT_TRUE(master->pauseMenue == pauseMenu);
  EXPECT_EQ(master->rewardedVideo, "rewardedVideo");
  // True means that the physics skips contacts between these two layers.
  EXPECT_TRUE(engine::PhysicsWorld::Of(world.engine()).GetIgnoreLayerCollision(8, 9));
}

// A full hundred style points is worth one gold and the rest is dropped: 199 gives 1, 99 gives 0
// and 250 gives 2. From 10 gold the totals are therefore 11, 10 and 12.
TEST_F(GameMasterTest, GameOverTurnsStylePointsIntoBonusGold) {
  struct Case {
    int style;
    int bonus;
  };
  for (const Case& c : {Case{199, 1}, Case{99, 0}, Case{250, 2}}) {
    SCOPED_TRACE(c.style);
    Arena();
    GoldenCoinsCounter::goldenCoinsAmount = 10;
    style->totalScore = c.style;
    style->totalDivider = 1;
    // Read right before the end of the match, so writes made while building the arena do not
    // count. The end must flush once; a second write would fail the test too.
    const int flushes = Flushes();
    master->GameOver();
    EXPECT_EQ(Flushes(), flushes + 1) << "the match's gold is written to disk at once";
    EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 10 + c.bonus);
    EXPECT_EQ(engine::Preferences::Of(world.engine()).GetInt("GoldenCoinsAmount"), 10 + c.bonus);
    EXPECT_TRUE(gameOverScreen->activeSelf());
  }
}

TEST_F(GameMasterTest, AFinishedMatchAsksOnceToKeepTheSavesAndOffersInstalling) {
  auto platform = std::make_unique<engine::MemorySaveStorage>();
  // The raw pointer is taken before the move, because the engine owns the storage afterwards and
  // the test still has to read its counters.
  engine::MemorySaveStorage* storage = platform.get();
  engine::SaveStorage::Install(world.engine(), std::move(platform));
  // Two matches end in the same world. The second must find the request and the offer already
  // made, so both counters stay at 1.
  for (int match = 0; match < 2; ++match) {
    Arena();
    master->GameOver();
  }
  EXPECT_EQ(storage->persistenceRequests(), 1);
  EXPECT_EQ(storage->installOffers(), 1);
  EXPECT_EQ(storage->Persistence(), engine::StoragePersistence::Persistent);
}

// In all three cases the "unable" line is expected 0 times: without a sign-in, or after a refused
// one, no post is even tried, so there is no failure to report.
TEST_F(GameMasterTest, TheScoreIsPostedOnlyWhenSignedIn) {
  struct Case {
    bool signIn;
    bool failSignIn;
    int posted;
    int unable;
  };
  const Case cases[] = {{false, false, 0, 0}, {true, false, 1, 0}, {true, true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.signIn) + std::to_string(c.failSignIn));
    // The flag is static and the first case never calls SignIn, so a value left by an earlier test
    // would decide its result.
    LaunchManager::isOnline = false;
    Arena();
    // Stays null without a sign-in. It is read further down only when a post is expected, which is
    // the one case with a successful sign-in.
    engine::LocalGameServices* services = c.signIn ? &SignIn(c.failSignIn) : nullptr;
    score->scoreTextValue = 1200;
    master->GameOver();
    world.StepSeconds(1.0);
    EXPECT_EQ(world.log().Count("Posted new score to leaderboard"), c.posted);
    EXPECT_EQ(world.log().Count("Unable to post new score to leaderboard"), c.unable);
    if (c.posted) {
      ASSERT_EQ(services->Entries("test.board").size(), 1u);
      EXPECT_EQ(services->Entries("test.board")[0].score, 1200);
    }
  }
}

// A kill just before the end: its count-up is still running when the match ends, and the points
// it has still to add belong to the final score, on the screen and on the leaderboard alike.
TEST_F(GameMasterTest, CountUpsStillRunningAtGameOverReachTheFinalScore) {
  Arena();
  engine::Preferences::Of(world.engine()).SetString("Language", "en_US");
  engine::LocalGameServices& services = SignIn(false);
  score->scoreTextValue = 3600;
  // TextUpdate adds a kill's 100 points over many frames. The label starts at 3600 and after 15
  // frames is still below 3700.
  score->TextUpdate();
  world.Step(15);
  ASSERT_LT(score->scoreTextValue, 3700) << "the label is still climbing";
  // The end has to count the points still to come. Taking the label's value at this moment would
  // show and post less than 3700.
  master->GameOver();
  world.StepSeconds(1.0);
  EXPECT_EQ(menu->finalScoreText->text(), "Final Score: 3700");
  ASSERT_EQ(services.Entries("test.board").size(), 1u);
  EXPECT_EQ(services.Entries("test.board")[0].score, 3700);
  // A hundred more frames let the count-up finish. Ending at exactly 3700 shows that the game over
  // neither stopped it nor made it add its remainder twice.
  world.Step(100);
  EXPECT_EQ(score->scoreTextValue, 3700) << "the label's own count-up ran on";
}

TEST_F(GameMasterTest, AFailedPostWritesItsLine) {
  Arena();
  SignIn(false);
  // Signed in, but the client has since lost its sign-in: the post fails.
  engine::GameServices::Of(world.engine()).Activate();
  // Called directly, so neither GameOver nor its bonus plays a part. The online flag is still true
  // from SignIn, so the post is tried and the service refuses it.
  master->PostToLeaderbord(300);
  world.StepSeconds(1.0);
  EXPECT_EQ(world.log().Count("Unable to post new score to leaderboard"), 1);
  EXPECT_EQ(world.log().Count("Posted new score to leaderboard"), 0);
}

// A finished video pays the match's 6 coins once more, so the gold goes from 6 to 12 and then to
// 18. The label stays at 12 both times: it shows the match's coins doubled, not the gold total.
TEST_F(GameMasterTest, EveryFinishedVideoAddsTheMatchsCoinsAgain) {
  Arena();
  engine::Advertising::Of(world.engine()).Initialize("test-game", true);
  master->coinsCounter = 6;
  GoldenCoinsCounter::goldenCoinsAmount = 6;
  master->GameOver();
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    master->ShowAdd("rewardedVideo");
    // The times add up from the press: the card is open after 0.6 seconds, still unpaid after 4.6
    // and closed with its coins paid after 6.1.
    world.StepSeconds(0.6);
    auto& ads = static_cast<engine::LocalAdvertising&>(engine::Advertising::Of(world.engine()));
    ASSERT_NE(ads.card(), nullptr) << "the card opens once the placement is ready";
    world.StepSeconds(4.0);
    EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 6 + 6 * (showing - 1)) << "not before the end";
    const int flushes = Flushes();
    world.StepSeconds(1.5);
    EXPECT_EQ(Flushes(), flushes + 1) << "the video's coins are written to disk at once";
    EXPECT_EQ(ads.card(), nullptr);
    EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 6 + 6 * showing);
    EXPECT_EQ(engine::Preferences::Of(world.engine()).GetInt("GoldenCoinsAmount"), 6 + 6 * showing);
    EXPECT_EQ(menu->totalCoinsText->text(), "Total coins: <sprite=0>12");
  }
}

// Gold starts at 0 and the end of the match does not add coinsCounter, so the 6 comes from one
// video. Were the other presses queued, the further eight seconds would give a second showing time
// to open and raise it to 12.
TEST_F(GameMasterTest, PressesWhileAVideoIsOnItsWayShowItOnce) {
  Arena();
  engine::Advertising::Of(world.engine()).Initialize("test-game", true);
  master->coinsCounter = 6;
  master->GameOver();
  for (int press = 0; press < 3; ++press) master->ShowAdd("rewardedVideo");
  auto& ads = static_cast<engine::LocalAdvertising&>(engine::Advertising::Of(world.engine()));
  world.StepSeconds(0.6);
  ASSERT_NE(ads.card(), nullptr);
  world.StepSeconds(6.0);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 6);
  world.StepSeconds(8.0);
  EXPECT_EQ(ads.card(), nullptr) << "no second showing";
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 6);
}

TEST_F(GameMasterTest, ASkippedOrFailedVideoChangesNothing) {
  Arena();
  master->coinsCounter = 0;
  master->HandleAddResult(ShowResult::Finished);
  EXPECT_EQ(menu->totalCoinsText->text(), "Total coins: <sprite=0>0");
  master->coinsCounter = 3;
  // A marker text, so that a label left alone can be told from one written again with the same
  // number.
  menu->totalCoinsText->text("before");
  for (ShowResult result : {ShowResult::Skipped, ShowResult::Failed}) master->HandleAddResult(result);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 0);
  EXPECT_EQ(menu->totalCoinsText->text(), "before");
  // The card's skip button.
  engine::Advertising::Of(world.engine()).Initialize("test-game", true);
  master->ShowAdd("rewardedVideo");
  world.StepSeconds(0.6);
  static_cast<engine::LocalAdvertising&>(engine::Advertising::Of(world.engine())).Skip();
  // Six seconds are enough for a full showing to pay out, so a reward that ignored the skip would
  // be seen here.
  world.StepSeconds(6.0);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 0);
}

// Focus pauses when it is lost, but the background event pauses on its false value, that is on
// coming back. Going into the background does not open the pause screen by itself.
TEST_F(GameMasterTest, LosingFocusOrComingBackFromTheBackgroundPauses) {
  struct Case {
    bool isFocus;
    bool value;
    bool pauses;
  };
  const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, true}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.isFocus ? "focus " : "pause ") + (c.value ? "true" : "false"));
    Arena();
    master->GameOver();  // also with the game-over screen open
    if (c.isFocus)
      world.engine().PostApplicationFocus(c.value);
    else
      world.engine().PostApplicationPause(c.value);
    // The events are only posted above; the match reacts to them during this frame.
    world.Step();
    EXPECT_EQ(pauseScreen->activeSelf(), c.pauses);
    EXPECT_FLOAT_EQ(world.time().timeScale(), c.pauses ? 0.0f : 1.0f);
    // A pausing case leaves time at 0. Without this the next case, which expects 1, could fail
    // through what the last one left.
    world.time().timeScale(1.0f);
  }
}

TEST_F(GameMasterTest, KillPlayerRemovesTheFightersObject) {
  Arena();
  // The reference turns false once its object is gone. It still holds right after KillPlayer and
  // is empty after the next frame, so code running later in the same frame can still meet the
  // fighter.
  engine::Ref<engine::GameObject> gone(fighter);
  GameMaster::KillPlayer(player);
  EXPECT_TRUE(gone);
  world.Step();
  EXPECT_FALSE(gone);
}

}  // namespace
