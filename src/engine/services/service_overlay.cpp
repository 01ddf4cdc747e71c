/*
 * Builds the screens laid over the game out of rect objects carrying images, texts and buttons.
 * Open makes the canvas, the focus scope, the backdrop and the centred panel; the caller then
 * fills the panel through the Add functions, which place their objects with AddRect. Pictures and
 * fonts come from one Look held per engine and read while a widget is being made. SetLook
 * therefore has to run before the widgets it should affect, since nothing here restyles them
 * afterwards.
 */
#include "engine/services/service_overlay.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::overlay {

namespace {
constexpr glm::vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.7f};
constexpr glm::vec4 kPanel{0.12f, 0.13f, 0.17f, 0.96f};
constexpr glm::vec4 kButton{0.85f, 0.62f, 0.18f, 1.0f};
constexpr glm::vec4 kHighlight{1.0f, 0.82f, 0.35f, 0.22f};

// Keeps the look as a system of the engine, so two engines in one process can have different
// looks.
class LookSlot : public EngineSystem {
 public:
  Look look;
};

// A picture drawn sliced when the look has one, else the flat colour.
ui::Image* Face(GameObject* object, const SpritePtr& sprite, glm::vec4 border, glm::vec4 flat) {
  auto* image = object->AddComponent<ui::Image>();
  // Without a sprite the border is ignored: a look that sets only a border still gets the flat
  // colour.
  if (!sprite) {
    image->color(flat);
    return image;
  }
  image->sprite(sprite);
  image->type(ui::ImageType::Sliced);
  image->sliceBorder(border);
  return image;
}
}  // namespace

void SetLook(Engine& engine, Look look) {
  LookSlot* slot = engine.GetSystem<LookSlot>();
  if (!slot) slot = engine.AddSystem<LookSlot>();
  // Replaces the look as a whole: a field the caller left alone goes back to its default, not to
  // the value set before.
  slot->look = std::move(look);
}

const Look& LookOf(Engine& engine) {
  // Only reads: an engine without a slot gets the shared constant default and no slot is added.
  if (LookSlot* slot = engine.GetSystem<LookSlot>()) return slot->look;
  static const Look kFlat;
  return kFlat;
}

GameObject* AddRect(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size) {
  GameObject* object = CreateRectObject(engine, name, parent ? parent->transform() : nullptr);
  auto* rect = static_cast<RectTransform*>(object->transform());
  // Both anchors sit on one point, so sizeDelta is the plain size. With the pivot there too,
  // anchor {0, 0}, position {20, 10} and size {100, 40} cover x 20 to 120 and y 10 to 50 from the
  // parent's {0, 0} corner.
  rect->anchorMin(anchor);
  rect->anchorMax(anchor);
  rect->pivot(anchor);
  rect->sizeDelta(size);
  rect->anchoredPosition(position);
  return object;
}

Screen Open(Engine& engine, const std::string& name, glm::vec2 panelSize) {
  Screen screen;
  screen.root = CreateRectObject(engine, name);
  auto* canvas = screen.root->AddComponent<ui::Canvas>();
  canvas->sortOrder(kSortOrder);
  // The whole card fits on every shape, from 4:3 to 21:9 (a blend of the two ratios would push a
  // tall card past the top and bottom of a wide phone).
  canvas->screenMatchMode(ui::ScreenMatchMode::Expand);
  screen.scope = screen.root->AddComponent<ui::FocusScope>();
  GameObject* backdrop = CreateRectObject(engine, "Backdrop", screen.root->transform());
  auto* backdropRect = static_cast<RectTransform*>(backdrop->transform());
  // Anchors on opposite corners with a zero size delta stretch the backdrop over the whole root,
  // whatever the canvas size.
  backdropRect->anchorMin({0.0f, 0.0f});
  backdropRect->anchorMax({1.0f, 1.0f});
  backdropRect->sizeDelta({0.0f, 0.0f});
  backdrop->AddComponent<ui::Image>()->color(kBackdrop);
  screen.panel = AddRect(engine, "Panel", screen.root, {0.5f, 0.5f}, {0.0f, 0.0f}, panelSize);
  const Look& look = LookOf(engine);
  Face(screen.panel, look.panel, look.panelBorder, kPanel);
  return screen;
}

ui::Text* AddLabel(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize) {
  auto* label = AddRect(engine, name, parent, anchor, position, size)->AddComponent<ui::Text>();
  label->fontSize(fontSize);
  label->alignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  // Text takes no pointer hits, so a click on a button's label reaches the button's face.
  label->raycastTarget(false);
  if (const Look& look = LookOf(engine); !look.font.empty()) label->font(look.font);
  label->text(text);
  return label;
}

ui::Text* AddTitle(Engine& engine, GameObject* parent, glm::vec2 position, glm::vec2 size, const std::string& text,
                   float fontSize) {
  ui::Text* title = AddLabel(engine, "Title", parent, {0.5f, 1.0f}, position, size, text, fontSize);
  const Look& look = LookOf(engine);
  // AddLabel has already set the look's general font, so a look without a title font keeps that
  // one here.
  if (!look.titleFont.empty()) title->font(look.titleFont);
  title->color(look.titleColour);
  return title;
}

ui::Image* AddHighlight(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size) {
  const Look& look = LookOf(engine);
  ui::Image* image = Face(AddRect(engine, name, parent, anchor, position, size), look.highlight, look.highlightBorder,
                          kHighlight);
  // The band lets the pointer through, so marking a row does not block what lies under it.
  image->raycastTarget(false);
  return image;
}

ui::Image* AddImage(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, glm::vec4 colour) {
  auto* image = AddRect(engine, name, parent, anchor, position, size)->AddComponent<ui::Image>();
  image->color(colour);
  image->raycastTarget(false);
  return image;
}

ui::Button* AddButton(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                      glm::vec2 position, glm::vec2 size, const std::string& label,
                      std::function<void()> onClick) {
  GameObject* object = AddRect(engine, name, parent, anchor, position, size);
  const Look& look = LookOf(engine);
  Face(object, look.button, look.buttonBorder, kButton);
  auto* button = object->AddComponent<ui::Button>();
  button->onClick().AddListener(std::move(onClick));
  // The label is as large as the button and centred in it, with text at 45% of the height: a
  // button 60 high gets size 27.
  ui::Text* text = AddLabel(engine, "Label", object, {0.5f, 0.5f}, {0.0f, 0.0f}, size, label, size.y * 0.45f);
  text->color(look.buttonLabel);
  return button;
}

}  // namespace engine::overlay
