#pragma once
// The front end's scenes: "Launch", the first scene (the title screen that signs in and moves on),
// and "MainMenu" with its armory and settings panels. The shells register them with the arenas.

#include <memory>

#include "content/game/game_content.h"
#include "engine/core/engine.h"
#include "vocabulary/arenas.h"

namespace content::menus {

inline constexpr const char* kLaunchScene = vocabulary::scenes::kLaunch;

void BuildLaunchScene(engine::Engine& engine);
void BuildMainMenuScene(engine::Engine& engine, const game::GameContent& content);

// "Launch" and "MainMenu".
void RegisterMenuScenes(engine::Engine& engine, std::shared_ptr<const game::GameContent> content);

}  // namespace content::menus
