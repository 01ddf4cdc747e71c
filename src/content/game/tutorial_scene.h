#pragma once
// The "Tutorial" scene: the training ground with the fighter, the match master with the
// tutorial's one-enemy wave table (its spawner and the fighter's attacks off until the defence
// lesson), the HUD, and the tutorial's interface with its TutorialManager. The first launch opens
// it; its last pop-up leads to "MainMenu".

#include <memory>

namespace engine {
class Engine;
}

namespace content::game {

struct GameContent;

// Seconds of the tutorial's standard wait (walking, reading the status bar, the enemy's approach,
// after the coin).
inline constexpr float kTutorialWaitSeconds = 3.0f;

void RegisterTutorialScene(engine::Engine& engine, std::shared_ptr<const GameContent> content);

}  // namespace content::game
