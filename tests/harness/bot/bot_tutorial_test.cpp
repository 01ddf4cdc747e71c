// The bot plays the tutorial headless with a fixed seed, through the same touches a player makes:
// every step from the welcome to the last pop-up, whose button opens the main menu (a stand-in
// scene here).

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bot_world.h"
#include "harness/bot/autoplay_bot.h"
#include "content/game/tutorial_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "match/tutorial_manager.h"

namespace {

constexpr int kTutorialFrameBudget = 4 * 60 * 60;

class BotTutorialTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(BotTutorialTest, PlaysEveryStepThroughToTheMainMenu) {
  bot_test::BotWorld w(GetParam());
  ASSERT_TRUE(w.content) << w.contentError;
  engine::Engine& e = w.engine();
  content::game::RegisterTutorialScene(e, w.content);
  bool menuOpened = false;
  e.RegisterScene("MainMenu", [&](engine::Engine&) { menuOpened = true; });
  content::bot::BotSettings settings;
  settings.seed = GetParam();
  auto* bot = e.AddSystem<content::bot::AutoplayBot>(settings);
  ASSERT_TRUE(e.OpenScene("Tutorial"));

  std::vector<int> steps;
  float slowest = 1.0f;
  const bool arrived = w.world->StepUntil(
      [&] {
        if (auto* tutorial = e.FindObjectOfType<TutorialManager>()) {
          if (steps.empty() || steps.back() != tutorial->popUpIndex) steps.push_back(tutorial->popUpIndex);
          if (e.time().timeScale() > 0.0f) slowest = std::min(slowest, e.time().timeScale());
        }
        return e.activeSceneName() == "MainMenu";
      },
      kTutorialFrameBudget);
  ASSERT_TRUE(arrived) << "stopped at step " << (steps.empty() ? -1 : steps.back());
  EXPECT_TRUE(menuOpened);
  // Step 14 is over within the frame in which the button makes it current.
  std::vector<int> expected;
  for (int i = 0; i <= 15; ++i)
    if (i != 14) expected.push_back(i);
  EXPECT_EQ(steps, expected);
  EXPECT_FLOAT_EQ(slowest, TutorialManager::kSlowMotion);
  EXPECT_FLOAT_EQ(e.time().timeScale(), 1.0f);
  EXPECT_GE(bot->swipes(), 3);
  for (const engine::LogLine& line : w.world->log().Captured())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotTutorialTest, ::testing::Values(3u, 17u));

// A main menu that is only its Play button.
TEST(BotMainMenuTest, PressesPlay) {
  bot_test::BotWorld w(5);
  ASSERT_TRUE(w.content) << w.contentError;
  engine::Engine& e = w.engine();
  int plays = 0;
  e.RegisterScene("MainMenu", [&](engine::Engine& scene) {
    engine::GameObject* canvas = engine::CreateRectObject(scene, "Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* play = engine::CreateRectObject(scene, "PlayButton", canvas->transform());
    engine::PlaceRect(play, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 120.0f});
    play->AddComponent<engine::ui::Image>();
    play->AddComponent<engine::ui::Button>()->onClick().AddListener([&] { ++plays; });
  });
  e.AddSystem<content::bot::AutoplayBot>();
  ASSERT_TRUE(e.OpenScene("MainMenu"));
  EXPECT_TRUE(w.world->StepUntil([&] { return plays > 0; }, 5 * 60));
}

}  // namespace
