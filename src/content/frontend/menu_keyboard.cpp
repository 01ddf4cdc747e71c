/*
 * Each frame this finds the frontmost open panel, moves the focus if that panel has changed, and
 * then handles Escape. The two steps are separate, so Escape works without an event system.
 */
#include "content/frontend/menu_keyboard.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "frontend/settings_menu_manager.h"
#include "vocabulary/names.h"

namespace content::menus {

engine::GameObject* MenuKeyboard::Front(engine::GameObject** focus) const {
  // Earlier pairs win: with no-network open over settings, the focus is the no-network one.
  const std::pair<const engine::Ref<engine::GameObject>*, const engine::Ref<engine::GameObject>*> kOrder[] = {
      {&noNetworkUI, &noNetworkFocus}, {&settings, &settingsFocus}, {&armory, &armoryFocus}, {&mainMenu, &mainMenuFocus}};
  for (const auto& [panel, first] : kOrder)
    if (engine::GameObject* p = panel->get(); p && p->activeInHierarchy()) {
      *focus = first->get();
      return p;
    }
  *focus = nullptr;
  return nullptr;
}

void MenuKeyboard::Update() {
  engine::GameObject* focus = nullptr;
  engine::GameObject* front = Front(&focus);
  engine::ui::EventSystem* events = engine::ui::EventSystem::Of(engine());
  // Acting only on a change lets the player move the focus freely while a panel stays open.
  if (events && front != shown_.get()) {
    shown_ = front;
    events->firstFocus(focus);
    // A player on the keyboard keeps a focus on the panel that just came up.
    if (events->focused() && focus) events->Focus(focus);
  }
  const engine::Input* input = engine().GetSystem<engine::Input>();
  if (!input || !input->GetKeyDown(engine::KeyCode::Escape)) return;
  // An open dropdown list takes Escape for itself.
  if (engine().Find(vocabulary::object_names::kDropdownList)) return;
  // Returning here makes one press close only this panel, not the one beneath it too.
  if (engine::GameObject* panel = noNetworkUI.get(); panel && panel->activeInHierarchy()) {
    panel->SetActive(false);
    return;
  }
  // These panels are left through the state manager, not switched off directly.
  const bool inPanel = (settings && settings->activeInHierarchy()) || (armory && armory->activeInHierarchy());
  if (inPanel) {
    if (SettingsMenuManager* manager = states.get()) manager->SetAnimationState(mainMenuState);
  }
}

}  // namespace content::menus
