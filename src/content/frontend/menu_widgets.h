#pragma once
// Small builders shared by the front-end scenes: a painted menu button with one of the menu's
// icons and a localized caption, a panel card, and a localized label. Over the HUD's builders.

#include <string>

#include <glm/glm.hpp>

#include "content/hud/hud_widgets.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Button;
}

namespace content::menus {

class MenuArt;

struct MenuButtonLook {
  std::string name;
  std::string face;     // a HUD button picture: "button_blue", "button_gold", "button_grey"
  std::string icon;     // a menu picture
  std::string caption;  // shown until the language tables give entry `index` of `table`
  std::string table;
  int index = 0;
};

// Anchored at the parent's centre, `offset` from it; its caption is localized.
engine::ui::Button* AddMenuButton(engine::Engine& e, const MenuArt& art, engine::GameObject* parent, glm::vec2 offset,
                                  const MenuButtonLook& look);

// Gives a menu button another size; its caption keeps the room right of its icon, in lines of
// `captionSize` that wrap when the caption is longer than that room.
void ResizeMenuButton(engine::ui::Button* button, glm::vec2 size, float captionSize = 42.0f);

// A painted panel of `size` at the anchor (also its pivot), taking the pointers that land on it.
engine::GameObject* AddCard(engine::Engine& e, const MenuArt& art, const std::string& name, engine::GameObject* parent,
                            glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);

// A label showing entry `index` of `table` (`text` until the tables have it).
engine::GameObject* AddLocalizedLabel(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                                      glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, const std::string& text,
                                      const std::string& table, int index, const hud::LabelStyle& style);

}  // namespace content::menus
