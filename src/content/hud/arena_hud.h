#pragma once
// The arena's heads-up display as scene content: kill score, wave number, gold, health bar, damage overlay,
// the thumb controls with their cooldown overlays, the pause button, the pause menu and the
// game-over screen, all under one canvas, plus the keyboard controls. Arena scene builders call
// BuildArenaHud once the fighter and the match master exist.

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Engine;
}
class CharacterManager;
class GameMaster;
class GameOverMenu;
class GoldenCoinsCounter;
class KeyboardControls;
class PauseMenu;
class Player;
class Score;
class StatusIndicator;
class StyleScore;
class UICooldown;
class WaveLabel;

namespace hud {

class HudArt;

// What the HUD drives and reports to. Empty handles leave their controls unbound (one log line
// each); the style score defaults to the one on the match master's object.
struct HudRefs {
  engine::Ref<CharacterManager> characterManager;
  engine::Ref<Player> player;
  engine::Ref<GameMaster> gameMaster;
  engine::Ref<StyleScore> styleScore;
};

// Canvas pixels of the 1920 x 1080 reference.
inline constexpr float kControlSize = 200.0f;
inline constexpr float kControlMargin = 48.0f;
inline constexpr float kControlGap = 40.0f;
inline constexpr float kPauseButtonSize = 168.0f;

// Handles to the built parts, for scenes and tests.
struct ArenaHud {
  engine::Ref<engine::GameObject> canvas;
  engine::Ref<engine::GameObject> safeArea;  // holds the corner pieces: bars, score, controls
  engine::Ref<engine::GameObject> walkLeft;
  engine::Ref<engine::GameObject> walkRight;
  engine::Ref<engine::GameObject> dash;
  engine::Ref<engine::GameObject> block;
  engine::Ref<engine::GameObject> parry;
  engine::Ref<engine::GameObject> evasion;
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<engine::GameObject> pauseMenuUI;
  engine::Ref<engine::GameObject> gameOverMenuUI;
  engine::Ref<engine::GameObject> damageOverlay;
  engine::Ref<engine::GameObject> healthFill;
  engine::Ref<Score> score;
  engine::Ref<WaveLabel> wave;
  engine::Ref<GoldenCoinsCounter> gold;
  engine::Ref<StatusIndicator> health;
  engine::Ref<UICooldown> cooldowns;
  engine::Ref<PauseMenu> pauseMenu;
  engine::Ref<GameOverMenu> gameOverMenu;
  engine::Ref<KeyboardControls> keyboard;
  // The HUD's pictures, kept by the engine for every later scene.
  const HudArt* art = nullptr;
};

// Builds the HUD in the scene being built (or the active one), paints its pictures into the
// render system's textures when there is one, sets the fighter's health bar and damage overlay,
// GameMaster.gameOverMenuUI, and the coin icon of rich-text labels ("<sprite=0>").
ArenaHud BuildArenaHud(engine::Engine& engine, const HudRefs& refs);

}  // namespace hud
