/*
 * Builds the menu's widgets from the HUD's builders and then adjusts the result. Children are
 * found by the names \"Icon\" and \"Label\", so these have to match what hud::MenuButton creates.
 */
#include "content/frontend/menu_widgets.h"

#include "content/frontend/menu_art.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace content::menus {

engine::ui::Button* AddMenuButton(engine::Engine& e, const MenuArt& art, engine::GameObject* parent, glm::vec2 offset,
                                  const MenuButtonLook& look) {
  // Built as the HUD's buttons are, then given the menu's own icon.
  engine::GameObject* button = hud::MenuButton(e, art.hud(), look.name, parent, offset, look.face, "home", look.caption);
  // The button is built with the \"home\" picture, which is replaced here by the one named in the
  // look.
  if (engine::Transform* icon = button->transform()->Find("Icon"))
    icon->gameObject()->GetComponent<engine::ui::Image>()->sprite(art.Get(look.icon));
  if (engine::Transform* label = button->transform()->Find("Label"))
    hud::Localize(label->gameObject(), look.table, look.index);
  return button->GetComponent<engine::ui::Button>();
}

// Resizes the button and lays its caption out again; a button without a label only gets the new
// size.
void ResizeMenuButton(engine::ui::Button* button, glm::vec2 size, float captionSize) {
  // The HUD's buttons put a square icon at the left, this far in; the caption fills the rest.
  constexpr float kIconRight = 24.0f + 84.0f + 8.0f;
  constexpr float kRightMargin = 24.0f;
  engine::GameObject* o = button->gameObject();
  hud::RectOf(o)->sizeDelta(size);
  engine::Transform* label = o->transform()->Find("Label");
  if (!label) return;
  engine::RectTransform* rect = hud::RectOf(label->gameObject());
  // For a width of 400 the caption runs from 116 to 376 from the left edge: 260 wide, with its
  // middle at 246.
  const float right = size.x - kRightMargin;
  // The position is counted from the button's centre, so in that example it is (116 + 376 - 400) /
  // 2 = 46. A width of 140 or less would leave the caption no room.
  rect->anchoredPosition({(kIconRight + right - size.x) * 0.5f, 0.0f});
  rect->sizeDelta({right - kIconRight, size.y});
  if (auto* text = label->gameObject()->GetComponent<engine::ui::RichText>()) {
    text->fontSize(captionSize);
    text->wordWrap(true);
  }
}

engine::GameObject* AddCard(engine::Engine& e, const MenuArt& art, const std::string& name, engine::GameObject* parent,
                            glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  engine::GameObject* card = hud::AnchoredRect(e, name, parent, anchor, offset, size);
  hud::AddImage(card, art.hud().Get("panel"), true);
  return card;
}

engine::GameObject* AddLocalizedLabel(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                                      glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, const std::string& text,
                                      const std::string& table, int index, const hud::LabelStyle& style) {
  engine::GameObject* label = hud::AnchoredRect(e, name, parent, anchor, offset, size);
  // The label is set up with its fallback text before the same object is bound to its table entry.
  hud::AddRichLabel(label, text, style);
  hud::Localize(label, table, index);
  return label;
}

}  // namespace content::menus
