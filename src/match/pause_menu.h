#pragma once
// The arena's pause menu: freezes the match (time scale 0) and offers to resume or to go back to
// the main menu, posting the kill score. Its buttons call the operations; the match master opens
// it when the application loses focus or comes back from the background.

#include "engine/core/behaviour.h"

class PauseMenu : public engine::Behaviour {
  ENGINE_COMPONENT(PauseMenu)

 public:
  engine::Ref<engine::GameObject> pauseMenuUI;

  void Resume();
  void Pause();
  void LoadMenu();
};
