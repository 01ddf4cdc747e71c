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

// The Back button's size and inset, mirrored.
constexpr glm::vec2 kButtonSize{400.0f, 110.0f};
constexpr glm::vec2 kInset{290.0f, 100.0f};
constexpr const char* kTutorialTable = "Tutorial";

}  // namespace

engine::ui::Button* AddTutorialButton(engine::Engine& e, const MenuArt& art, const SettingsPanelParts& panel) {
  engine::Transform* cardTransform = panel.rows ? panel.rows->transform()->parent() : nullptr;
  if (!cardTransform) {
    e.log().Warning("Settings: no card to put the tutorial button on");
    return nullptr;
  }
  engine::GameObject* card = cardTransform->gameObject();
  const glm::vec2 half = hud::RectOf(card)->rect().size * 0.5f;
  engine::ui::Button* button = AddMenuButton(e, art, card, {half.x - kInset.x, half.y - kInset.y},
                                             {"TutorialButton", "button_blue", "play", "Tutorial", kTutorialTable,
                                              hud::kTutorialReplayEntry});
  ResizeMenuButton(button, kButtonSize);
  button->onClick().AddListener([&e] {
    e.time().timeScale(1.0f);
    e.LoadScene(vocabulary::scenes::kTutorial);
  });
  return button;
}

}  // namespace content::menus
