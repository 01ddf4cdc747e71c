#pragma once
// The one assembly of the game, for every shell, benchmark and test world: the platform's pieces
// installed into the engine, the engine's systems in frame order, the window opened, the game's
// classes and content built, every scene registered and the first one opened.

#include <functional>
#include <memory>
#include <string>

#include "content/game/game_content.h"
#include "engine/core/engine.h"
#include "engine/platform/platform.h"

namespace assembly {

struct StartOptions {
  // The scene opened first; empty opens none (tests and benchmarks open their own). One past the
  // launch screen still plays signed in and with its rewarded video.
  std::string firstScene;
  // Registers scenes beyond the game's own (the desktop's showcase), before them.
  std::function<void(engine::Engine&)> moreScenes;
  // Records every match played as a replay (a player's run; never the bot's or a replay's).
  bool recordMatches = false;
  // Runs once every scene is registered, before the first one opens (the bot's weapon and session).
  std::function<void(engine::Engine&, const std::shared_ptr<const content::game::GameContent>&)> beforeFirstScene;
};

struct StartedGame {
  enum class Outcome { Started, NoWindow, DamagedContent, NoFirstScene };
  Outcome outcome = Outcome::Started;
  std::shared_ptr<const content::game::GameContent> content;  // null unless the content was built
  std::string error;  // why the content could not be built (also logged)

  bool started() const { return outcome == Outcome::Started; }
};

StartedGame StartGame(engine::Engine& engine, engine::Platform platform, const StartOptions& options = {});

}  // namespace assembly
