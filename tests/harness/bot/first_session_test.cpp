// A new player's first session, end to end through the real scenes with a fresh data folder: the
// launch screen opens the tutorial, the bot plays it as a careless pupil (it lets the enemy hit and
// only blocks when there is no health left to lose) or as a careful one, reaches the weapon's
// combos and the main menu alive, presses Play and plays a match to its game over; by then the
// gold the player owns is in the preferences file on disk, as a killed process would leave it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "bot_world.h"
#include "combat/player.h"
#include "harness/bot/autoplay_bot.h"
#include "content/game/tutorial_scene.h"
#include "content/frontend/menu_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/file_preferences_store.h"
#include "engine/store/preferences.h"
#include "match/game_master.h"
#include "match/tutorial_manager.h"
#include "persistence/save.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLaunchFrames = 10 * 60;
constexpr int kTutorialFrames = 4 * 60 * 60;
constexpr int kMenuFrames = 20 * 60;
constexpr int kMatchFrames = 8 * 60 * 60;
constexpr int kLastStep = 15;

// What the process would leave behind if it were killed now.
nlohmann::json FileOnDisk(const fs::path& dir) {
  std::ifstream in(dir / engine::FilePreferencesStore::kFileName);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, false);
}

class FirstSessionTest : public ::testing::TestWithParam<std::tuple<bool, std::uint64_t>> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("steelwave-first-session-" + std::to_string(getpid()) + "-" + std::to_string(std::get<1>(GetParam())));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_P(FirstSessionTest, TheTutorialIsPlayedAliveAndTheFirstMatchsGoldIsOnDisk) {
  const auto [careless, seed] = GetParam();
  bot_test::BotWorld w(seed);
  ASSERT_TRUE(w.content) << w.contentError;
  engine::Engine& e = w.engine();
  engine::Preferences::Install(e, std::make_unique<engine::FilePreferencesStore>(dir.string()));
  content::game::RegisterTutorialScene(e, w.content);
  content::menus::RegisterMenuScenes(e, w.content);
  content::bot::BotSettings settings;
  settings.seed = seed;
  settings.defend = !careless;
  settings.keepPlaying = false;
  auto* bot = e.AddSystem<content::bot::AutoplayBot>(settings);
  ASSERT_TRUE(e.OpenScene(content::menus::kLaunchScene));

  ASSERT_TRUE(w.world->StepUntil([&] { return e.activeSceneName() == "Tutorial"; }, kLaunchFrames));
  // The first launch is spent before the tutorial starts: a reload goes to the main menu.
  const nlohmann::json atStart = FileOnDisk(dir);
  ASSERT_TRUE(atStart.contains(kSavedDataKey)) << atStart.dump();
  EXPECT_FALSE(nlohmann::json::parse(atStart[kSavedDataKey].get<std::string>())["firstLaunch"].get<bool>());

  int lastStep = -1;
  int lowestHealth = 1 << 30;
  int healthFloor = 0;
  int swipesBeforeCombos = -1;
  bool died = false;
  const bool left = w.world->StepUntil(
      [&] {
        if (e.activeSceneName() != "Tutorial") return true;
        const auto* tutorial = e.FindObjectOfType<TutorialManager>();
        const auto* player = e.FindObjectOfType<Player>();
        if (!tutorial) return false;
        if (!player || player->stats.curHealth() <= 0) died = true;
        if (player) {
          lowestHealth = std::min(lowestHealth, player->stats.curHealth());
          healthFloor = player->stats.maxHealth * Player::kTutorialHealthFloorPercent / 100;
        }
        if (GameMaster::gm && GameMaster::gm->gameOverMenuUI && GameMaster::gm->gameOverMenuUI->activeSelf())
          died = true;
        lastStep = std::max(lastStep, tutorial->popUpIndex);
        if (tutorial->popUpIndex >= 10 && swipesBeforeCombos < 0) swipesBeforeCombos = bot->swipes();
        return false;
      },
      kTutorialFrames);
  ASSERT_TRUE(left) << "stopped at step " << lastStep;
  EXPECT_FALSE(died);
  EXPECT_EQ(lastStep, kLastStep);
  ASSERT_EQ(e.activeSceneName(), "MainMenu");
  EXPECT_TRUE(w.watch->matches().empty());
  if (careless)
    EXPECT_EQ(lowestHealth, healthFloor);
  else
    // One swipe for each of the three attack lessons: the first swipe after each slow motion strikes.
    EXPECT_EQ(swipesBeforeCombos, 3);

  // The match only has to end: the bot stops defending there.
  bot->settings().defend = false;
  ASSERT_TRUE(w.world->StepUntil([&] { return w.watch->inMatch(); }, kMenuFrames));
  ASSERT_TRUE(w.world->StepUntil([&] { return !w.watch->matches().empty(); }, kMatchFrames));
  EXPECT_NE(w.watch->matches().front().scene, "Tutorial");
  const nlohmann::json file = FileOnDisk(dir);
  ASSERT_TRUE(file.is_object());
  ASSERT_TRUE(file.contains(kGoldenCoinsAmountKey)) << file.dump();
  EXPECT_EQ(file[kGoldenCoinsAmountKey].get<int>(), GoldenCoinsCounter::goldenCoinsAmount);
  EXPECT_GE(GoldenCoinsCounter::goldenCoinsAmount, w.watch->matches().front().outcome.coins);
  for (const engine::LogLine& line : w.world->log().Captured())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Pupils, FirstSessionTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1u, 2u, 3u, 4u, 5u)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Careless" : "Careful") + "Seed" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
