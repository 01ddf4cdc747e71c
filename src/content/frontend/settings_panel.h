#pragma once
// The main menu's settings panel: a card as large as the screen allows, a header with the title
// and a back button, the four switches (blood, sound, music, visual effects) in a column of rows
// that flows into a second column where the card is short, with two notes below them, and a side
// column with the language selector and the privacy-policy button. More rows are added to the
// column with AddSettingsRow or AddSettingsToggle; each goes below the last row, above the notes.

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
  engine::GameObject* card = nullptr;
  engine::GameObject* header = nullptr;  // across the card's top: Back at the left, the title
  engine::GameObject* rows = nullptr;    // the column of rows
  engine::GameObject* side = nullptr;    // the column at the card's right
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

// Canvas pixels of one row of the column, and of every control on the panel: 44 CSS pixels in a
// phone's browser (844 x 390: the menu canvas draws at about 0.36), 64 pixels and more at 1080p.
inline constexpr float kSettingsRowHeight = 124.0f;
// The header's and the side column's controls' widths.
inline constexpr float kSettingsHeaderButtonWidth = 400.0f;
inline constexpr float kSettingsSideWidth = 540.0f;

// A child `height` tall (along a column) or wide (along a row) of one of the panel's stacks, which
// sets the rest of its rectangle.
engine::GameObject* AddStackItem(engine::Engine& e, const std::string& name, engine::GameObject* stack, float height);
// Lays the children of `row` side by side, sharing its width.
void ShareWidth(engine::GameObject* row, float spacing);

// An empty row below the last one of `rows` (above the notes), kSettingsRowHeight tall and as wide
// as the column, for the caller to fill.
engine::GameObject* AddSettingsRow(engine::Engine& e, engine::GameObject* rows, const std::string& name);

// A row holding a switch whose caption is entry `index` of `table` (`caption` until the tables
// have it). Bind its onValueChanged; set its state without notifying.
engine::ui::Toggle* AddSettingsToggle(engine::Engine& e, const MenuArt& art, engine::GameObject* rows,
                                      const std::string& name, const std::string& caption, const std::string& table,
                                      int index);

}  // namespace content::menus
