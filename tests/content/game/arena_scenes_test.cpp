#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assembly/start_game.h"
#include "combat/player.h"
#include "content/arenas/arena_scenery.h"
#include "content/game/game_content.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/headless/test_world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/render_system.h"
#include "match/score.h"
#include "persistence/save_system.h"
#include "support/game_world.h"

namespace {

// One engine with the game's systems and content, shared by the arena cases: building the
// templates paints every weapon, which is worth doing once.
class ArenaScenesTest : public ::testing::TestWithParam<ArenaKind> {
 protected:
  void SetUp() override {
    world = std::make_unique<GameWorld>(11);
    engine::Engine& e = world->engine();
    assembly::StartedGame started = assembly::StartGame(
        e, engine::HeadlessPlatform(std::string(STEELWAVE_SOURCE_DIR) + "/assets", engine::Screen{1280, 720}));
    content = std::move(started.content);
    ASSERT_TRUE(content) << started.error;
    script = std::make_unique<engine::ScriptedInput>(engine::Input::Of(e));
    world->runner().OnBeforeFrame([this](auto) { script->Feed(); });
  }

  // A simple fight: walk toward the enemies in turn and swipe at them, defend now and then.
  void QueueFight(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      const glm::vec2 centre{640, 360};
      script->Press(1, centre);
      script->Drag(1, {centre, centre + glm::vec2(i % 2 ? 80.0f : 0.0f, i % 2 ? 0.0f : 80.0f)}, 3);
      script->Release(1);
      script->Idle(55);
    }
  }

  std::unique_ptr<GameWorld> world;
  std::shared_ptr<const content::game::GameContent> content;
  std::unique_ptr<engine::ScriptedInput> script;
};

TEST_P(ArenaScenesTest, BuildsAndRunsAFightWithoutAnErrorLine) {
  engine::Engine& e = world->engine();
  ASSERT_TRUE(e.OpenScene(ArenaSceneName(GetParam())));
  EXPECT_NE(e.FindWithTag("Character"), nullptr);
  EXPECT_NE(e.FindWithTag("GM"), nullptr);
  EXPECT_NE(e.FindWithTag("AudioManager"), nullptr);
  QueueFight(60);
  world->Step(60 * 60);
  for (const engine::LogLine& line : world->log().Captured())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  EXPECT_GT(world->log().Count("Spawning Enemy: "), 0) << "the waves came";
}

// Every template builds and every handle of the scene is wired: the arena's first frames write
// nothing but the waves' spawn lines.
TEST_P(ArenaScenesTest, StartsWithoutALogLine) {
  engine::Engine& e = world->engine();
  for (const engine::LogLine& line : world->log().Captured()) ADD_FAILURE() << "building the content: " << line.text;
  world->log().ClearCapture();
  ASSERT_TRUE(e.OpenScene(ArenaSceneName(GetParam())));
  world->Step(2);
  for (const engine::LogLine& line : world->log().Captured())
    if (line.text.rfind("Spawning Enemy: ", 0) != 0) ADD_FAILURE() << line.text;
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaScenesTest, ::testing::ValuesIn(kArenaKinds),
                         [](const auto& info) { return std::string(ArenaSceneName(info.param)); });

}  // namespace
