#pragma once
// A headless engine started as the game starts (its systems, content and scenes), with the bot
// and the match watch added: what the bot's end-to-end tests play in.

#include <memory>
#include <string>

#include "assembly/start_game.h"
#include "harness/bot/autoplay_bot.h"
#include "harness/bot/match_watch.h"
#include "content/game/game_content.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/headless/test_world.h"
#include "enemies/enemy.h"
#include "enemies/golden_coins_counter.h"
#include "persistence/save_system.h"
#include "support/game_world.h"

namespace bot_test {

struct BotWorld {
  explicit BotWorld(std::uint64_t seed) : world(std::make_unique<GameWorld>(seed)) {
    engine::Engine& e = world->engine();
    assembly::StartedGame started = assembly::StartGame(
        e, engine::HeadlessPlatform(std::string(STEELWAVE_SOURCE_DIR) + "/assets", engine::Screen{1280, 720}));
    content = std::move(started.content);
    contentError = started.error;
    watch = &content::bot::MatchWatch::Of(e);
  }

  engine::Engine& engine() { return world->engine(); }

  std::unique_ptr<GameWorld> world;
  std::shared_ptr<const content::game::GameContent> content;
  std::string contentError;
  content::bot::MatchWatch* watch = nullptr;
};

}  // namespace bot_test
