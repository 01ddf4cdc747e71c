/*
 * Builds widget trees top down: each Create function makes a root, adds child objects, positions
 * every one through Place and then attaches the components that draw it or react to taps. Toggle,
 * ScrollRect and Dropdown receive their references only once the objects they point at exist. No
 * state is kept between calls, so whatever a caller needs later comes back as the root or in the
 * ScrollView struct.
 */
#include "engine/ui/widget_factory.h"

#include "engine/core/engine.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

namespace {

constexpr float kRowHeight = 80.0f;

// The cast is unchecked, so the object must carry a RectTransform, as those made by
// CreateRectObject do here. sizeDelta is added to the span between the anchors: with equal anchors
// it is the size itself, while with anchors 0 and 1 a value of -16 makes the rect 16 units smaller
// than its parent. position is the offset of the pivot from the anchors.
RectTransform* Place(GameObject* o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                     glm::vec2 sizeDelta) {
  auto* rect = static_cast<RectTransform*>(o->transform());
  rect->anchorMin(anchorMin);
  rect->anchorMax(anchorMax);
  rect->pivot(pivot);
  rect->sizeDelta(sizeDelta);
  rect->anchoredPosition(position);
  return rect;
}

GameObject* Child(Engine& e, GameObject* parent, const std::string& name) {
  return CreateRectObject(e, name, parent->transform());
}

Image* AddImage(GameObject* o, const SpritePtr& sprite, glm::vec4 color) {
  auto* image = o->AddComponent<Image>();
  image->sprite(sprite);
  image->color(color);
  return image;
}

// Sliced drawing keeps the border strips at their own width, so one picture serves both the 72 x
// 72 box and the 480 x 100 dropdown.
Image* AddPanel(GameObject* o, const WidgetLook& look, glm::vec4 color) {
  Image* image = AddImage(o, look.panel, color);
  image->type(ImageType::Sliced);
  image->sliceBorder(look.panelBorder);
  return image;
}

Text* AddLabel(GameObject* o, const std::string& text, const WidgetLook& look, HorizontalAlignment align) {
  auto* label = o->AddComponent<Text>();
  label->font(look.font);
  label->fontSize(look.fontSize);
  label->color(look.textColor);
  label->alignment(align, VerticalAlignment::Middle);
  label->wordWrap(false);
  // Taps pass through the text to the graphic behind it, which belongs to the control.
  label->raycastTarget(false);
  label->text(text);
  return label;
}

}  // namespace

GameObject* CreateToggle(Engine& e, Transform* parent, const std::string& name, const std::string& label,
                         const WidgetLook& look) {
  GameObject* root = CreateRectObject(e, name, parent);
  Place(root, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {420, 80});
  GameObject* box = Child(e, root, "Background");
  Place(box, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {72, 72});
  Image* boxImage = AddPanel(box, look, look.rowColor);
  GameObject* check = Child(e, box, "Check");
  Place(check, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {52, 52});
  Image* checkImage = AddImage(check, look.check, look.accentColor);
  checkImage->raycastTarget(false);
  GameObject* text = Child(e, root, "Label");
  // The label starts 20 units after the 72 wide box and ends at the row's right edge: 420 - 92 =
  // 328 wide. A change of the box size has to be followed here.
  Place(text, {0, 0}, {1, 1}, {0, 0.5f}, {92, 0}, {-92, 0});
  AddLabel(text, label, look, HorizontalAlignment::Left);
  // The whole row takes the tap, not only the box.
  AddImage(root, nullptr, {0, 0, 0, 0});
  auto* toggle = root->AddComponent<Toggle>();
  toggle->targetGraphic(boxImage);
  toggle->graphic(checkImage);
  return root;
}

GameObject* CreateDropdown(Engine& e, Transform* parent, const std::string& name, const WidgetLook& look,
                           float listHeight) {
  GameObject* root = CreateRectObject(e, name, parent);
  Place(root, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, {480, 100});
  AddPanel(root, look, look.panelColor);

  GameObject* caption = Child(e, root, "Label");
  // On the 480 wide root the caption runs from 28 to 398 (480 - 110 = 370 wide). The arrow below
  // takes 408 to 456, so long captions have 10 units to spare before it.
  Place(caption, {0, 0}, {1, 1}, {0, 0.5f}, {28, 0}, {-110, 0});
  Text* captionText = AddLabel(caption, "", look, HorizontalAlignment::Left);
  GameObject* arrow = Child(e, root, "Arrow");
  Place(arrow, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {48, 48});
  AddImage(arrow, look.arrow, look.accentColor)->raycastTarget(false);

  GameObject* tmpl = Child(e, root, "Template");
  // Anchored to the root's bottom edge with the pivot on its own top, so the list hangs 6 units
  // below the root. Its width follows the root; its height is listHeight, as both vertical anchors
  // are 0.
  Place(tmpl, {0, 0}, {1, 0}, {0.5f, 1}, {0, -6}, {0, listHeight});
  AddPanel(tmpl, look, look.panelColor);
  auto* scroll = tmpl->AddComponent<ScrollRect>();
  scroll->horizontal(false);
  scroll->movementType(MovementType::Clamped);
  GameObject* viewport = Child(e, tmpl, "Viewport");
  // An even margin of 8 on all sides: a 480 x 400 template leaves a viewport of 464 x 384.
  auto* viewportRect = Place(viewport, {0, 0}, {1, 1}, {0, 1}, {8, -8}, {-16, -16});
  viewport->AddComponent<RectMask>();
  GameObject* content = Child(e, viewport, "Content");
  auto* contentRect = Place(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kRowHeight});
  scroll->viewport(viewportRect);
  scroll->content(contentRect);

  GameObject* item = Child(e, content, "Item");
  Place(item, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kRowHeight});
  GameObject* itemBackground = Child(e, item, "Item Background");
  Place(itemBackground, {0, 0}, {1, 1}, glm::vec2(0.5f), {0, 0}, {-8, -8});
  Image* rowImage = AddPanel(itemBackground, look, look.rowColor);
  GameObject* itemCheck = Child(e, item, "Item Check");
  Place(itemCheck, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {40, 40});
  Image* checkImage = AddImage(itemCheck, look.check, look.accentColor);
  checkImage->raycastTarget(false);
  GameObject* itemLabel = Child(e, item, "Item Label");
  // Starts 16 units after the check mark, which spans 20 to 60, and stops 20 short of the row's
  // right edge (76 + 20 = 96).
  Place(itemLabel, {0, 0}, {1, 1}, {0, 0.5f}, {76, 0}, {-96, 0});
  Text* itemText = AddLabel(itemLabel, "Option", look, HorizontalAlignment::Left);
  auto* toggle = item->AddComponent<Toggle>();
  // The check mark and the label ignore taps, which leaves the row background as the picture a tap
  // can hit.
  toggle->targetGraphic(rowImage);
  toggle->graphic(checkImage);
  tmpl->SetActive(false);

  auto* dropdown = root->AddComponent<Dropdown>();
  dropdown->listTemplate(tmpl);
  dropdown->captionText(captionText);
  dropdown->itemText(itemText);
  return root;
}

ScrollView CreateScrollView(Engine& e, Transform* parent, const std::string& name, glm::vec2 size, bool horizontal,
                            bool vertical, const WidgetLook& look) {
  ScrollView view;
  view.root = CreateRectObject(e, name, parent);
  Place(view.root, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), {0, 0}, size);
  AddPanel(view.root, look, look.panelColor);
  GameObject* viewport = Child(e, view.root, "Viewport");
  view.viewport = Place(viewport, {0, 0}, {1, 1}, {0, 1}, {12, -12}, {-24, -24});
  viewport->AddComponent<RectMask>();
  GameObject* content = Child(e, viewport, "Content");
  // Both anchors sit in the top-left corner, so the content has a size of its own and does not
  // follow the viewport. For a size of 600 x 400 both start at 576 x 376, and there is nothing to
  // scroll until the caller enlarges the content.
  view.content = Place(content, {0, 1}, {0, 1}, {0, 1}, {0, 0}, size - glm::vec2(24.0f));
  view.scroll = view.root->AddComponent<ScrollRect>();
  view.scroll->horizontal(horizontal);
  view.scroll->vertical(vertical);
  view.scroll->viewport(view.viewport);
  view.scroll->content(view.content);
  return view;
}

}  // namespace engine::ui
