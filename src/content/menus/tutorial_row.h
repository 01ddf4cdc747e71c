#pragma once
// The settings panel's way back into the tutorial: one row with a button that opens the "Tutorial"
// scene, for a player who skipped it, lost it to a reload or wants the lessons again.

namespace engine {
class Engine;
}  // namespace engine
namespace engine::ui {
class Button;
}

namespace content::menus {

class MenuArt;
struct SettingsPanelParts;

// Adds the row below the last of the panel's rows; returns its button.
engine::ui::Button* AddTutorialRow(engine::Engine& e, const MenuArt& art, const SettingsPanelParts& panel);

}  // namespace content::menus
