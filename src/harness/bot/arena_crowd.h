#pragma once
// Crowds the running arena for measurements: its waves stop, the fighter cannot die and a number
// of enemies stand within a few metres of him. The arena benchmark and the browser test build
// use it; the game never does.

#include "content/game/game_content.h"
#include "engine/core/engine.h"

namespace content::bot {

// Main thread, between frames, with an arena open. The enemies close in over the next frames.
void CrowdArena(engine::Engine& engine, const content::game::GameContent& content, int count);

}  // namespace content::bot
