#pragma once
// The main menu's armory panel: the armory character holding the weapon in the middle of the
// carousel, the carousel itself with its filters, prices, padlocks and the buy and equip controls.
// The main menu makes the panel's object (a UI object under the menu's canvas, stretched over it,
// with its own back button) and hands it here to be filled; it binds the click sound to every
// button of its canvas, these included. The character is a figure in the world, drawn under the
// menu on the panel's stage and shown exactly while the panel is.

#include "content/game/game_content.h"
#include "engine/core/engine.h"

namespace content::menus {

void BuildArmoryPanel(engine::Engine& engine, const game::GameContent& content, engine::GameObject& panel);

}  // namespace content::menus
