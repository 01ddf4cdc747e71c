#pragma once
// Swaps the main menu's panels at the frame of a transition where they change places, and
// switches the menu's particle effect; both are animation events of the transition clips. On the
// menu canvas's animated object.

#include <string>

#include "engine/core/behaviour.h"

class MenuesAnimationEventsHandler : public engine::Behaviour {
  ENGINE_COMPONENT(MenuesAnimationEventsHandler)

 public:
  static constexpr const char* kArmory = "Armory";
  static constexpr const char* kSettings = "Settings";

  engine::Ref<engine::GameObject> mainMenu;
  engine::Ref<engine::GameObject> armory;
  engine::Ref<engine::GameObject> settings;
  engine::Ref<engine::GameObject> characterArmory;
  engine::Ref<engine::GameObject> particles;

  // "Armory" or "Settings": that panel (and the armory character) and the main menu trade places.
  // Any other name changes nothing.
  void SetMenu(std::string nameOfMenu);
  // The particle effect is shown exactly when value is 1.
  void SetParticles(int value);

 private:
  void Flip(const engine::Ref<engine::GameObject>& object, const char* field);
};
