/*
 * Connects the reduce-motion toggle to the saved profile and the menu camera. Awake copies the
 * saved flag into the toggle; after that, each flip reaches ReduceMotionControl through an
 * operation bound by name.
 */
#include "content/frontend/reduce_motion_setting.h"

#include "content/frontend/menu_backdrop.h"
#include "content/frontend/settings_panel.h"
#include "engine/core/engine.h"
#include "engine/ui/toggle.h"
#include "persistence/profile.h"
#include "persistence/save_system.h"

void ReduceMotionSwitch::Awake() {
  ::Save loadedData;
  // Without a save system, loadedData keeps its initial values and the toggle shows those.
  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Load(loadedData);
  else
    log().Warning("ReduceMotionSwitch: no SaveSystem in the scene; the switch shows the default");
  if (engine::ui::Toggle* t = toggle.get())
    t->SetIsOnWithoutNotify(loadedData.reduceMotion);
  else
    log().Warning("ReduceMotionSwitch: no toggle referenced");
}

void ReduceMotionSwitch::ReduceMotionControl(bool toggleValue) {
  // The drift reads the saved flag only in its Awake, so a camera already running has to be told
  // directly as well.
  Profile::SetSwitch(engine(), &::Save::reduceMotion, toggleValue);
  if (content::menus::MenuCameraDrift* drift = cameraDrift.get()) drift->Still(toggleValue);
}

// This name has to match the string given to AddOperation below.
ENGINE_OPERATIONS(ReduceMotionSwitch) { ops.Add("ReduceMotionControl", &ReduceMotionSwitch::ReduceMotionControl); }

namespace content::menus {

ReduceMotionSwitch* AddReduceMotionSwitch(engine::Engine& e, const MenuArt& art, const SettingsPanelParts& panel,
                                          MenuCameraDrift* cameraDrift) {
  e.operations().Register<ReduceMotionSwitch>();
  engine::ui::Toggle* toggle =
      AddSettingsToggle(e, art, panel.rows, "ReduceMotion", "Reduce motion", kReduceMotionTable, kReduceMotion);
  auto* motion = panel.root->AddComponent<ReduceMotionSwitch>();
  motion->toggle = toggle;
  motion->cameraDrift = cameraDrift;
  toggle->onValueChanged().AddOperation(engine::Ref<engine::Behaviour>(motion), "ReduceMotionControl");
  return motion;
}

}  // namespace content::menus
