#pragma once
// The main menu's keyboard and controller: Escape (a controller's B) goes back one panel (the
// no-network panel closes, the settings and armory panels return to the main menu) and the focus
// follows the panel that is shown, so arrow keys always move among the visible buttons. On the
// menu canvas.

#include "engine/core/behaviour.h"

class SettingsMenuManager;

namespace content::menus {

class MenuKeyboard : public engine::Behaviour {
  ENGINE_COMPONENT(MenuKeyboard)

 public:
  // The panels, in the order they cover each other (the first active one is in front).
  engine::Ref<engine::GameObject> noNetworkUI;
  engine::Ref<engine::GameObject> settings;
  engine::Ref<engine::GameObject> armory;
  engine::Ref<engine::GameObject> mainMenu;
  // Where the focus goes on each of them.
  engine::Ref<engine::GameObject> noNetworkFocus;
  engine::Ref<engine::GameObject> settingsFocus;
  engine::Ref<engine::GameObject> armoryFocus;
  engine::Ref<engine::GameObject> mainMenuFocus;
  engine::Ref<SettingsMenuManager> states;
  // The value of "State" that shows the main menu.
  int mainMenuState = 0;

  void Update() override;

 private:
  engine::GameObject* Front(engine::GameObject** focus) const;

  engine::Ref<engine::GameObject> shown_;
};

}  // namespace content::menus
