#pragma once
// A headless engine with the game's systems and content, the arena scenes registered, and the
// bot and the match watch added: what the bot's end-to-end tests play in.

#include <memory>
#include <string>

#include "content/bot/autoplay_bot.h"
#include "content/bot/match_watch.h"
#include "content/game/game_content.h"
#include "content/game/game_systems.h"
#include "engine/audio/null_audio_device.h"
#include "engine/backends/headless/test_world.h"
#include "engine/render/render_system.h"
#include "enemies/enemy.h"
#include "enemies/golden_coins_counter.h"
#include "persistence/save_system.h"
#include "support/game_world.h"

namespace bot_test {

struct BotWorld {
  explicit BotWorld(std::uint64_t seed) : world(std::make_unique<GameWorld>(seed)) {
    engine::Engine& e = world->engine();
    e.AddSystem<engine::RenderSystem>(engine::Screen{1280, 720});
    content::game::AddGameSystems(e, std::make_unique<engine::NullAudioDevice>());
    std::string error;
    content = content::game::BuildGameContent(e, std::string(STEELWAVE_SOURCE_DIR) + "/assets", error);
    if (content) content::game::RegisterArenaScenes(e, content);
    contentError = error;
    watch = &content::bot::MatchWatch::Of(e);
  }

  engine::Engine& engine() { return world->engine(); }

  std::unique_ptr<GameWorld> world;
  std::shared_ptr<const content::game::GameContent> content;
  std::string contentError;
  content::bot::MatchWatch* watch = nullptr;
};

}  // namespace bot_test
