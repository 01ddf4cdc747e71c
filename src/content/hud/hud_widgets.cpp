/*
 * Builds HUD objects from a few shared steps: create a rect object, place it by anchors, then add
 * an image, label or button component to it. The placing helpers return the new object, while the
 * image and label helpers return the component, so a caller can go on adjusting either. MenuButton
 * is made from the same pieces: a painted face that takes the press, with an icon and a caption on
 * child objects that let it through. UseLookForOverlays passes the same pictures and fonts on to
 * the engine's service overlays.
 */
#include "content/hud/hud_widgets.h"

#include "content/hud/hud_art.h"
#include "engine/core/engine.h"
#include "engine/services/service_overlay.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "localization/localizator.h"

namespace hud {

namespace {
constexpr glm::vec2 kMenuButtonSize{460.0f, 124.0f};
constexpr float kMenuIconSize = 84.0f;
constexpr float kMenuIconMargin = 24.0f;
constexpr float kMenuCaptionGap = 8.0f;
constexpr float kMenuCaptionSize = 42.0f;

// A template because Text and RichText are styled through setters of the same names; a new label
// type must offer all of these to be used here.
template <class Label>
Label* StyleLabel(Label* label, const std::string& text, const LabelStyle& style) {
  label->font(style.font);
  label->fontSize(style.size);
  label->color(style.color);
  label->alignment(style.horizontal, style.vertical);
  label->raycastTarget(false);
  label->text(text);
  return label;
}
}  // namespace

engine::RectTransform* RectOf(engine::GameObject* object) { return object->GetComponent<engine::RectTransform>(); }

engine::GameObject* AnchoredRect(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                                 glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  // A null parent is accepted here, unlike in StretchedRect and InsetRect, which dereference it.
  engine::GameObject* o = engine::CreateRectObject(e, name, parent ? parent->transform() : nullptr);
  engine::RectTransform* rect = RectOf(o);
  // With both anchors on one point, sizeDelta is the size itself. Since the pivot is that point
  // too, an anchor of {1, 0.5} with an offset of {-40, 0} leaves the right edge 40 inside the
  // parent's right edge.
  rect->anchorMin(anchor);
  rect->anchorMax(anchor);
  rect->pivot(anchor);
  rect->sizeDelta(size);
  rect->anchoredPosition(offset);
  return o;
}

engine::GameObject* StretchedRect(engine::Engine& e, const std::string& name, engine::GameObject* parent) {
  engine::GameObject* o = engine::CreateRectObject(e, name, parent->transform());
  engine::RectTransform* rect = RectOf(o);
  rect->anchorMin({0.0f, 0.0f});
  rect->anchorMax({1.0f, 1.0f});
  // With the anchors at opposite corners, sizeDelta is the difference from the parent's size, so
  // zero means exactly as large, and the rectangle follows when the parent is resized.
  rect->sizeDelta({0.0f, 0.0f});
  rect->anchoredPosition({0.0f, 0.0f});
  return o;
}

engine::GameObject* InsetRect(engine::Engine& e, const std::string& name, engine::GameObject* parent, float left,
                              float right, float top, float bottom) {
  engine::GameObject* o = StretchedRect(e, name, parent);
  engine::RectTransform* rect = RectOf(o);
  // The size shrinks by both margins and the centre moves by half their difference. Left 10, right
  // 30, top 20 and bottom 40 give a size change of {-40, -60} and a shift of {-10, 10}. This holds
  // for a pivot in the middle, which StretchedRect does not set itself.
  rect->sizeDelta({-(left + right), -(top + bottom)});
  rect->anchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
  return o;
}

engine::ui::Image* AddImage(engine::GameObject* object, engine::SpritePtr sprite, bool raycastTarget, glm::vec4 color) {
  auto* image = object->AddComponent<engine::ui::Image>();
  image->sprite(std::move(sprite));
  image->raycastTarget(raycastTarget);
  image->color(color);
  return image;
}

engine::ui::Text* AddLabel(engine::GameObject* object, const std::string& text, const LabelStyle& style) {
  return StyleLabel(object->AddComponent<engine::ui::Text>(), text, style);
}

engine::ui::RichText* AddRichLabel(engine::GameObject* object, const std::string& text, const LabelStyle& style) {
  return StyleLabel(object->AddComponent<engine::ui::RichText>(), text, style);
}

engine::GameObject* MenuButton(engine::Engine& e, const HudArt& art, const std::string& name,
                               engine::GameObject* parent, glm::vec2 offset, const std::string& face,
                               const std::string& icon, const std::string& caption) {
  engine::GameObject* button = AnchoredRect(e, name, parent, {0.5f, 0.5f}, offset, kMenuButtonSize);
  // Only the face takes pointers; the icon and the caption do not, so a press anywhere on the
  // button lands on this object.
  AddImage(button, art.Get(face), true);
  button->AddComponent<engine::ui::Button>();
  engine::GameObject* iconObject =
      AnchoredRect(e, "Icon", button, {0.0f, 0.5f}, {kMenuIconMargin, 0.0f}, {kMenuIconSize, kMenuIconSize});
  AddImage(iconObject, art.Get(icon), false)->preserveAspect(true);
  // The caption is centred in the room right of the icon, so a long one never runs over it.
  const float left = kMenuIconMargin + kMenuIconSize + kMenuCaptionGap;
  // The room runs from 24 + 84 + 8 = 116 to 460 - 24 = 436, so the label is 320 wide and its
  // centre sits (116 + 436 - 460) / 2 = 46 right of the button's.
  const float right = kMenuButtonSize.x - kMenuIconMargin;
  engine::GameObject* label = AnchoredRect(e, "Label", button, {0.5f, 0.5f},
                                           {(left + right - kMenuButtonSize.x) * 0.5f, 0.0f},
                                           {right - left, kMenuButtonSize.y});
  AddRichLabel(label, caption, LabelStyle{kMenuCaptionSize})->wordWrap(false);
  return button;
}

Localizator* Localize(engine::GameObject* label, const std::string& table, int index) {
  auto* localizator = label->AddComponent<Localizator>();
  localizator->nameOfTextArray = table;
  localizator->indexOfText = index;
  return localizator;
}

void UseLookForOverlays(engine::Engine& e, const HudArt& art) {
  // The panel's rounded corner and rim, and the button's, in their pictures' pixels.
  constexpr float kPanelCorner = 48.0f;
  constexpr float kButtonCorner = 32.0f;
  engine::overlay::Look look;
  look.panel = art.Get("panel");
  look.panelBorder = glm::vec4(kPanelCorner);
  look.button = art.Get("button_gold");
  look.buttonBorder = glm::vec4(kButtonCorner);
  look.buttonLabel = glm::vec4(1.0f);
  look.highlight = art.Get("button_blue");
  look.highlightBorder = glm::vec4(kButtonCorner);
  // Taken from a default LabelStyle, so the overlays follow if the labels' default font changes.
  look.font = LabelStyle{}.font;
  look.titleFont = "RobotoCondensed-Bold";
  look.titleColour = kTitleGold;
  look.accent = kTitleGold;
  engine::overlay::SetLook(e, std::move(look));
}

}  // namespace hud
