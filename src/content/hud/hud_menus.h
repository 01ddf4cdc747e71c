#pragma once
// The arena's two full screens: the pause menu and the game-over screen. Internal to the HUD
// content; BuildArenaHud calls them and wires the results.

#include "engine/core/object.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class GameMaster;
class GameOverMenu;
class PauseMenu;
class StyleScore;

namespace hud {

class HudArt;

struct PauseMenuParts {
  PauseMenu* menu = nullptr;
  engine::GameObject* screen = nullptr;  // inactive
};
// The PauseMenu sits on an always-active holder; its screen below it starts hidden.
PauseMenuParts BuildPauseMenu(engine::Engine& e, const HudArt& art, engine::GameObject* canvas);

// The game-over screen, inactive, carrying GameOverMenu; its rewarded-video button calls the
// match master's ShowAdd("rewardedVideo").
GameOverMenu* BuildGameOverScreen(engine::Engine& e, const HudArt& art, engine::GameObject* canvas,
                                  const engine::Ref<GameMaster>& gameMaster, const engine::Ref<StyleScore>& styleScore);

}  // namespace hud
