#include "content/menus/armory_panel.h"

namespace content::menus {

// The carousel and its controls are not built yet: the panel shows only what the menu put in it.
void BuildArmoryPanel(engine::Engine&, const game::GameContent&, engine::GameObject&) {}

}  // namespace content::menus
