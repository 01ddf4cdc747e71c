#pragma once
// The main menu's settings panel: a card with the four switches (blood, sound, music, visual
// effects) in a column of rows, the language selector, the privacy-policy button, a back button
// and two notes. More rows are added to the column with AddSettingsRow or AddSettingsToggle; each
// goes below the last.

#include <string>

#include "engine/core/object.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui
class MenuesSoundEventsHandler;
class SettingsTogglesHandler;
class VisualEffectsManager;

namespace content::menus {

class MenuArt;

struct SettingsPanelParts {
  engine::GameObject* root = nullptr;  // stretched over the canvas; carries SettingsTogglesHandler
  engine::GameObject* rows = nullptr;  // the column of rows
  SettingsTogglesHandler* toggles = nullptr;
  engine::ui::Button* backButton = nullptr;
  engine::GameObject* firstFocus = nullptr;  // where the keyboard starts on the panel
};

struct SettingsPanelRefs {
  engine::Ref<MenuesSoundEventsHandler> menuSounds;
  engine::Ref<VisualEffectsManager> visualEffects;
};

// Under `canvas`, active (the caller hides it once the scene is built).
SettingsPanelParts BuildSettingsPanel(engine::Engine& e, const MenuArt& art, engine::GameObject* canvas,
                                      const SettingsPanelRefs& refs);

// Canvas pixels of one row of the column.
inline constexpr float kSettingsRowHeight = 84.0f;
inline constexpr float kSettingsRowWidth = 640.0f;

// An empty row below the last one of `rows`, kSettingsRowWidth x kSettingsRowHeight, for the
// caller to fill.
engine::GameObject* AddSettingsRow(engine::Engine& e, engine::GameObject* rows, const std::string& name);

// A row holding a switch whose caption is entry `index` of `table` (`caption` until the tables
// have it). Bind its onValueChanged; set its state without notifying.
engine::ui::Toggle* AddSettingsToggle(engine::Engine& e, const MenuArt& art, engine::GameObject* rows,
                                      const std::string& name, const std::string& caption, const std::string& table,
                                      int index);

}  // namespace content::menus
