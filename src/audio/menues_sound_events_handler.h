#pragma once
// The main menu's sounds: starts the menu theme when the menu opens and plays the button click
// and weapon-change sounds, following the saved music and sound switches. One in "MainMenu";
// the sound toggle refreshes its settings through LoadSavedData.

#include "engine/core/behaviour.h"
#include "persistence/save.h"

class MenuesSoundEventsHandler : public engine::Behaviour {
  ENGINE_COMPONENT(MenuesSoundEventsHandler)

 public:
  // Takes a fresh copy of the saved settings.
  void LoadSavedData();
  // "MainMenuTheme" when music is switched on.
  void PlayBackgroundMusic();
  // "ButtonClickSound" when sound is switched on; bound to the menu buttons.
  void ButtonClickSound();
  // "WeaponChangeSound" when sound is switched on; the weapon carousel calls it.
  void WeaponChangeSound();

  // Created (after the scene's registry): loads the settings and starts the theme.
  void Awake() override;

 private:
  void PlayIfSoundOn(const char* name);

  ::Save loadedData;
};
