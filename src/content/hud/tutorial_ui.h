#pragma once
// The tutorial's interface over the arena HUD: sixteen pop-ups (one per step) with the "Tutorial"
// texts and their buttons, pulsing rings over the controls being taught (the walk buttons, the
// dash button, the status bar, the defence button) driven by the HUD's animator on layers 1-4,
// and the last pop-up with the combo hint and the way to the main menu. The "Tutorial" scene
// builder calls BuildTutorialUi after BuildArenaHud.

#include <vector>

#include "content/hud/arena_hud.h"
#include "engine/core/behaviour.h"

namespace engine {
class Animator;
class Engine;
class GameObject;
}  // namespace engine
class TutorialManager;

namespace hud {

// Shows its target only while the game is halted (time scale 0): the part of a pop-up that
// explains what to do once the game has stopped for it.
class ShownWhileHalted : public engine::Behaviour {
  ENGINE_COMPONENT(ShownWhileHalted)

 public:
  engine::Ref<engine::GameObject> target;
  // The card it takes the place of while halted.
  engine::Ref<engine::GameObject> replaced;
  // After every frame update, so the halt set in this frame shows at once.
  void LateUpdate() override;
};

// Return presses the button of the pop-up in sight, so the tutorial can be played from the
// keyboard (the HUD's keys walk, dash, defend and swipe).
class PopUpKeys : public engine::Behaviour {
  ENGINE_COMPONENT(PopUpKeys)

 public:
  engine::Ref<TutorialManager> tutorial;
  // Every frame; also while the game is halted.
  void Update() override;
};

inline constexpr int kTutorialPopUpCount = 16;
// Entries of the "Tutorial" table beyond the cards' own: the pause card's way out and the
// settings panel's way back in.
inline constexpr int kTutorialSkipEntry = 23;
inline constexpr int kTutorialReplayEntry = 24;

struct TutorialUi {
  engine::GameObject* root = nullptr;  // carries the TutorialManager
  TutorialManager* manager = nullptr;
  engine::Animator* highlights = nullptr;  // on the HUD's canvas
  std::vector<engine::GameObject*> popUps;
  engine::GameObject* pauseCard = nullptr;  // hidden; TutorialManager shows it
  // Ring objects pulsed by layers 1 to 4, for tests and screenshots.
  std::vector<engine::GameObject*> rings;
};

// Builds the interface and its TutorialManager (popUps and UIanim set; the scene sets the rest).
TutorialUi BuildTutorialUi(engine::Engine& e, const ArenaHud& hud);

}  // namespace hud
