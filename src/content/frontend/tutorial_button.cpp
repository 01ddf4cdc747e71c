/*
 * Adds a button that opens the tutorial scene to a settings panel already built by
 * BuildSettingsPanel, whose header it needs. Without a header it logs a warning and returns null,
 * so callers have to allow for that.
 */
#include "content/frontend/tutorial_button.h"

#include "content/hud/hud_widgets.h"
#include "content/hud/tutorial_ui.h"
#include "content/frontend/menu_art.h"
#include "content/frontend/menu_widgets.h"
#include "content/frontend/settings_panel.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "vocabulary/names.h"

namespace content::menus {

namespace {

constexpr const char* kTutorialTable = "Tutorial";

}  // namespace

engine::ui::Button* AddTutorialButton(engine::Engine& e, const MenuArt& art, const SettingsPanelParts& panel) {
  if (!panel.header) {
    e.log().Warning("Settings: no header to put the tutorial button on");
    return nullptr;
  }
  // Across the header from Back, as large.
  engine::ui::Button* button = AddMenuButton(e, art, panel.header, {0.0f, 0.0f},
                                             {"TutorialButton", "button_blue", "play", "Tutorial", kTutorialTable,
                                              hud::kTutorialReplayEntry});
  ResizeMenuButton(button, {kSettingsHeaderButtonWidth, kSettingsRowHeight});
  engine::RectTransform* rect = hud::RectOf(button->gameObject());
  // Anchor and pivot at the right edge mirror Back, filling the space the title leaves free there.
  rect->anchorMin({1.0f, 0.5f});
  rect->anchorMax({1.0f, 0.5f});
  rect->pivot({1.0f, 0.5f});
  rect->anchoredPosition({0.0f, 0.0f});
  // The time scale goes back to 1 before the load, so a slowed or stopped clock is not carried
  // along. The engine is captured by reference and must outlive the button.
  button->onClick().AddListener([&e] {
    e.time().timeScale(1.0f);
    e.LoadScene(vocabulary::scenes::kTutorial);
  });
  return button;
}

}  // namespace content::menus
