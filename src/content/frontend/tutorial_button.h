#pragma once
// The settings panel's way back into the tutorial: a button in the card's top corner, across from
// Back, that opens the "Tutorial" scene for a player who skipped it, lost it to a reload or wants
// the lessons again.

namespace engine {
class Engine;
}  // namespace engine
namespace engine::ui {
class Button;
}

namespace content::menus {

class MenuArt;
struct SettingsPanelParts;

// Adds the button to the right of the panel's header; returns it.
engine::ui::Button* AddTutorialButton(engine::Engine& e, const MenuArt& art, const SettingsPanelParts& panel);

}  // namespace content::menus
