#pragma once
// The settings panel's save rows in its side column: export and import buttons side by side, the
// line saying whether the save is kept for good, and the line telling how the last export or
// import went (SaveTransferPanel keeps both lines); and, over the whole settings card, the list of
// saves an import picks from with its newer, older, cancel and load buttons.

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class SaveTransferPanel;

namespace content::menus {

class MenuArt;

// Adds the rows at the end of `column` (a stack on the settings card) and the list over `card`;
// returns their behaviour.
SaveTransferPanel* AddSaveRows(engine::Engine& e, const MenuArt& art, engine::GameObject* column,
                               engine::GameObject* card);

}  // namespace content::menus
