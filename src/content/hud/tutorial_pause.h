#pragma once
// The tutorial's own pause card: Resume, Skip tutorial (to the main menu) and the sound and music
// switches. TutorialManager shows and hides it and keeps the lesson's time scale across it; the
// arena's pause screen is not used in the tutorial (its way out posts a score).

#include "engine/core/behaviour.h"
#include "persistence/save.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Toggle;
}
class TutorialManager;

namespace hud {

class HudArt;

// The card's two switches: they show the saved flags when created, and a flip stores the flag at
// once and mutes or unmutes the scene's players of that kind.
class TutorialSoundSwitches : public engine::Behaviour {
  ENGINE_COMPONENT(TutorialSoundSwitches)

 public:
  engine::Ref<engine::ui::Toggle> soundToggle;
  engine::Ref<engine::ui::Toggle> musicToggle;

  void SoundControl(bool toggleValue);
  void MusicControl(bool toggleValue);
  void Awake() override;

 private:
  void Store(bool ::Save::*flag, bool value);
  void MuteRegistry(bool music, bool muted);
};

// Builds the card under `parent`, hidden, and sets it as the manager's pauseCard.
engine::GameObject* BuildTutorialPauseCard(engine::Engine& e, const HudArt& art, engine::GameObject* parent,
                                           TutorialManager* manager);

}  // namespace hud
