#pragma once
// The settings panel's vibration switch: on by default; off, nothing in a match vibrates. Its
// row is only there where the device can vibrate. The switch shows the saved state when created
// and stores every flip at once.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class Toggle;
}

class VibrationSwitch : public engine::Behaviour {
  ENGINE_COMPONENT(VibrationSwitch)

 public:
  engine::Ref<engine::ui::Toggle> toggle;

  // Bound to the toggle's value-change event.
  void VibrationControl(bool toggleValue);
  // Created: the toggle shows the saved flag without raising its change event.
  void Awake() override;
};

namespace content::menus {

class MenuArt;
struct SettingsPanelParts;

inline constexpr const char* kVibrationTable = "Settings";
inline constexpr int kVibration = 12;

// Adds the switch's row to the panel's column, with its behaviour on the panel's root; nothing
// (null) where the engine's haptics have no motor.
VibrationSwitch* AddVibrationSwitch(engine::Engine& e, const MenuArt& art, const SettingsPanelParts& panel);

}  // namespace content::menus
