#pragma once
// The settings panel's reduce-motion switch: off by default; on, the arenas keep the camera still
// and leave out the damage overlay, hit flashes and impact pops. Its row goes below the panel's
// other switches; the switch shows the saved state when created and stores every flip at once.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class Toggle;
}
namespace content::menus {
class MenuCameraDrift;
}

class ReduceMotionSwitch : public engine::Behaviour {
  ENGINE_COMPONENT(ReduceMotionSwitch)

 public:
  engine::Ref<engine::ui::Toggle> toggle;
  // The menu's drifting camera, stilled or let go at once; may be empty.
  engine::Ref<content::menus::MenuCameraDrift> cameraDrift;

  // Bound to the toggle's value-change event.
  void ReduceMotionControl(bool toggleValue);
  // Created: the toggle shows the saved flag without raising its change event.
  void Awake() override;
};

namespace content::menus {

class MenuArt;
struct SettingsPanelParts;

// The switch's caption: the entry after the settings table's own.
inline constexpr const char* kReduceMotionTable = "Settings";
inline constexpr int kReduceMotion = 11;

// Adds the switch's row to the panel's column, with its behaviour on the panel's root.
ReduceMotionSwitch* AddReduceMotionSwitch(engine::Engine& e, const MenuArt& art, const SettingsPanelParts& panel,
                                          MenuCameraDrift* cameraDrift = nullptr);

}  // namespace content::menus
