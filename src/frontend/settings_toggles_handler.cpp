/*
 * Connects the four settings toggles with the saved record. Awake reads the record into loadedData
 * and sets the toggles from it; after that each control method stores its flag through Store and
 * then passes the change on to the menu object it concerns, if there is one. The store comes
 * first, so a missing scene object costs only the immediate effect and a warning.
 */
#include "frontend/settings_toggles_handler.h"

#include <string>

#include "audio/audio_manager.h"
#include "audio/menues_sound_events_handler.h"
#include "engine/core/engine.h"
#include "engine/ui/toggle.h"
#include "frontend/visual_effects_manager.h"
#include "persistence/profile.h"
#include "persistence/save_system.h"

namespace {

// The field name is used only in the warning, to tell which reference is empty.
void Show(engine::Log& log, const engine::Ref<engine::ui::Toggle>& toggle, bool on, const char* field) {
  if (engine::ui::Toggle* t = toggle.get())
    t->SetIsOnWithoutNotify(on);
  else
    log.Warning(std::string("SettingsTogglesHandler: no ") + field + " referenced");
}

}  // namespace

void SettingsTogglesHandler::Awake() {
  loadedData = ::Save{};
  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Load(loadedData);
  else
    log().Warning("SettingsTogglesHandler: no SaveSystem in the scene; the toggles show the defaults");
  Show(log(), bloodToggle, loadedData.bloodIsActivce, "bloodToggle");
  Show(log(), soundToggle, loadedData.soundsIsActive, "soundToggle");
  Show(log(), musicToggle, loadedData.musicIsActive, "musicToggle");
  Show(log(), visualEffectsToggle, loadedData.visualEffectsIsActive, "visualEffectsToggle");
}

// The member pointer lets one function serve all four flags: BloodControl(false) passes
// &Save::bloodIsActivce and false. loadedData is not touched, so it keeps what Awake read.
void SettingsTogglesHandler::Store(bool ::Save::*flag, bool value) { Profile::SetSwitch(engine(), flag, value); }

void SettingsTogglesHandler::BloodControl(bool toggleValue) { Store(&::Save::bloodIsActivce, toggleValue); }

void SettingsTogglesHandler::SoundControl(bool toggleValue) {
  Store(&::Save::soundsIsActive, toggleValue);
  // Called after Store, because the sound handler reloads the saved data and has to find the new
  // flag there.
  if (MenuesSoundEventsHandler* sounds = menuesSoundEventsHandler.get())
    sounds->LoadSavedData();
  else
    log().Warning("SettingsTogglesHandler: no menuesSoundEventsHandler referenced");
}

void SettingsTogglesHandler::MusicControl(bool toggleValue) {
  Store(&::Save::musicIsActive, toggleValue);
  AudioManager* registry = AudioManager::Instance();
  if (!registry) {
    log().Warning("SettingsTogglesHandler: no AudioManager in the scene");
    return;
  }
  for (Sound& sound : registry->sounds) {
    // Only the first sound with this name is handled: the loop returns after it, whether or not it
    // has a player. Reaching the end of the loop therefore means that no entry matched.
    if (sound.name != kMenuTheme) continue;
    if (engine::AudioSource* player = sound.source.get()) {
      if (toggleValue)
        player->Play();
      else
        player->Stop();
    } else {
      log().Warning(std::string("SettingsTogglesHandler: \"") + kMenuTheme + "\" has no player");
    }
    return;
  }
  log().Warning(std::string("Sound: ") + kMenuTheme + " Not found!");
}

void SettingsTogglesHandler::VisualEffectsControl(bool toggleValue) {
  // Blood has no such second step: its flag is stored and nothing in the menu is told.
  Store(&::Save::visualEffectsIsActive, toggleValue);
  if (VisualEffectsManager* effects = visualEffectsManager.get())
    effects->VisualControl(toggleValue);
  else
    log().Warning("SettingsTogglesHandler: no visualEffectsManager referenced");
}

ENGINE_OPERATIONS(SettingsTogglesHandler) {
  ops.Add("BloodControl", &SettingsTogglesHandler::BloodControl);
  ops.Add("SoundControl", &SettingsTogglesHandler::SoundControl);
  ops.Add("MusicControl", &SettingsTogglesHandler::MusicControl);
  ops.Add("VisualEffectsControl", &SettingsTogglesHandler::VisualEffectsControl);
}
