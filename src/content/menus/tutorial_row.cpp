/*
 * Builds one settings row with a centred button that leaves for the tutorial scene. The button's
 * image and label hang below it, and the label gets a plain text and style before it is tied to
 * its language table entry.
 */
#include "content/menus/tutorial_row.h"

#include "content/hud/hud_widgets.h"
#include "content/hud/tutorial_ui.h"
#include "content/menus/menu_art.h"
#include "content/menus/settings_panel.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "vocabulary/names.h"

namespace content::menus {

namespace {

// The button is 12 units lower than its row, which leaves a gap of 6 above and below.
constexpr glm::vec2 kButtonSize{kSettingsRowWidth, kSettingsRowHeight - 12.0f};
constexpr float kCaptionSize = 38.0f;
constexpr const char* kTutorialTable = "Tutorial";

}  // namespace

engine::ui::Button* AddTutorialRow(engine::Engine& e, const MenuArt& art, const SettingsPanelParts& panel) {
  engine::GameObject* row = AddSettingsRow(e, panel.rows, "TutorialRow");
  engine::GameObject* o = hud::AnchoredRect(e, "TutorialButton", row, {0.5f, 0.5f}, {0.0f, 0.0f}, kButtonSize);
  hud::AddImage(o, art.hud().Get("button_blue"), true);
  engine::GameObject* label =
      hud::AnchoredRect(e, "Label", o, {0.5f, 0.5f}, {0.0f, 0.0f}, kButtonSize - glm::vec2(24.0f, 0.0f));
  hud::AddRichLabel(label, "Tutorial", hud::LabelStyle{kCaptionSize, "Roboto-Bold"});
  hud::Localize(label, kTutorialTable, hud::kTutorialReplayEntry);
  auto* button = o->AddComponent<engine::ui::Button>();
  button->onClick().AddListener([&e] {
    // Normal speed comes back before the load, so a game halted at time scale 0 does not carry the
    // halt into the tutorial.
    e.time().timeScale(1.0f);
    e.LoadScene(vocabulary::scenes::kTutorial);
  });
  return button;
}

}  // namespace content::menus
