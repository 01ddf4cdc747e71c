#pragma once
// The settings panel's four switches: shows the saved state on the toggles when created, and on
// every flip writes the flag into the shared saved record, stores it at once and applies what can
// change in the open menu (its sounds, its theme, its lights). On the settings panel.

#include "engine/core/behaviour.h"
#include "persistence/save.h"

namespace engine::ui {
class Toggle;
}
class MenuesSoundEventsHandler;
class VisualEffectsManager;

class SettingsTogglesHandler : public engine::Behaviour {
  ENGINE_COMPONENT(SettingsTogglesHandler)

 public:
  static constexpr const char* kMenuTheme = "MainMenuTheme";

  engine::Ref<engine::ui::Toggle> bloodToggle;
  engine::Ref<engine::ui::Toggle> soundToggle;
  engine::Ref<engine::ui::Toggle> musicToggle;
  engine::Ref<engine::ui::Toggle> visualEffectsToggle;
  engine::Ref<MenuesSoundEventsHandler> menuesSoundEventsHandler;
  engine::Ref<VisualEffectsManager> visualEffectsManager;

  // Each bound to its toggle's value-change event.
  void BloodControl(bool toggleValue);
  void SoundControl(bool toggleValue);
  void MusicControl(bool toggleValue);
  void VisualEffectsControl(bool toggleValue);

  // Created: the toggles show the saved flags without raising their change events, so opening
  // the menu neither stores the record nor restarts the theme.
  void Awake() override;

 private:
  void Store(bool ::Save::*flag, bool value);

  ::Save loadedData;
};
