/*
 * Connects one switch to the vibrationIsActive flag of the save: Awake reads the flag into the
 * toggle, and a flip writes it back through Profile::SetSwitch. AddVibrationSwitch builds the row
 * and joins the two.
 */
#include "content/frontend/vibration_setting.h"

#include "content/frontend/settings_panel.h"
#include "engine/core/engine.h"
#include "engine/services/haptics.h"
#include "engine/ui/toggle.h"
#include "persistence/profile.h"
#include "persistence/save_system.h"

// Without a save system the toggle gets the default of a fresh Save. The toggle field has to be
// set before this runs, or the flag is not shown.
void VibrationSwitch::Awake() {
  ::Save loadedData;
  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Load(loadedData);
  else
    log().Warning("VibrationSwitch: no SaveSystem in the scene; the switch shows the default");
  if (engine::ui::Toggle* t = toggle.get())
    t->SetIsOnWithoutNotify(loadedData.vibrationIsActive);
  else
    log().Warning("VibrationSwitch: no toggle referenced");
}

void VibrationSwitch::VibrationControl(bool toggleValue) {
  Profile::SetSwitch(engine(), &::Save::vibrationIsActive, toggleValue);
}

ENGINE_OPERATIONS(VibrationSwitch) { ops.Add("VibrationControl", &VibrationSwitch::VibrationControl); }

namespace content::menus {

VibrationSwitch* AddVibrationSwitch(engine::Engine& e, const MenuArt& art, const SettingsPanelParts& panel) {
  // Checked first, so a device without haptics gets no row, no behaviour and no registered
  // operation.
  if (!engine::Haptics::Of(e).supported()) return nullptr;
  e.operations().Register<VibrationSwitch>();
  engine::ui::Toggle* toggle =
      AddSettingsToggle(e, art, panel.rows, "Vibration", "Vibration", kVibrationTable, kVibration);
  auto* vibration = panel.root->AddComponent<VibrationSwitch>();
  vibration->toggle = toggle;
  toggle->onValueChanged().AddOperation(engine::Ref<engine::Behaviour>(vibration), "VibrationControl");
  return vibration;
}

}  // namespace content::menus
