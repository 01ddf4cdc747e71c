/*
 * Awake keeps a copy of the saved settings, and each play request checks its switch there before
 * going by name to the scene's registry. A changed save has no effect here until LoadSavedData
 * runs again, and that call neither starts nor stops the theme.
 */
#include "audio/menues_sound_events_handler.h"

#include <string>

#include "audio/audio_manager.h"
#include "engine/core/log.h"
#include "persistence/save_system.h"

namespace {
void PlayThroughRegistry(engine::Log& log, const char* name) {
  if (AudioManager* registry = AudioManager::Instance())
    registry->Play(name);
  else
    log.Warning(std::string("MenuesSoundEventsHandler: no AudioManager in the scene for ") + name);
}
}  // namespace

void MenuesSoundEventsHandler::Awake() {
  // Must come first, since the music switch is read from the copy loaded here.
  LoadSavedData();
  PlayBackgroundMusic();
}

void MenuesSoundEventsHandler::LoadSavedData() {
  // Reset before loading, so that no values from an earlier load remain when there is no save
  // system.
  loadedData = ::Save{};
  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Load(loadedData);
  else
    log().Warning("MenuesSoundEventsHandler: no SaveSystem in the scene, default settings kept");
}

void MenuesSoundEventsHandler::PlayBackgroundMusic() {
  if (loadedData.musicIsActive) PlayThroughRegistry(log(), "MainMenuTheme");
}

void MenuesSoundEventsHandler::ButtonClickSound() { PlayIfSoundOn("ButtonClickSound"); }

void MenuesSoundEventsHandler::WeaponChangeSound() { PlayIfSoundOn("WeaponChangeSound"); }

void MenuesSoundEventsHandler::PlayIfSoundOn(const char* name) {
  if (loadedData.soundsIsActive) PlayThroughRegistry(log(), name);
}

ENGINE_OPERATIONS(MenuesSoundEventsHandler) {
  ops.Add("LoadSavedData", &MenuesSoundEventsHandler::LoadSavedData);
  ops.Add("PlayBackgroundMusic", &MenuesSoundEventsHandler::PlayBackgroundMusic);
  ops.Add("ButtonClickSound", &MenuesSoundEventsHandler::ButtonClickSound);
  ops.Add("WeaponChangeSound", &MenuesSoundEventsHandler::WeaponChangeSound);
}
