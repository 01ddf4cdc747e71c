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
constexpr glm::vec4 kButtonLabel{0.08f, 0.08f, 0.1f, 1.0f};
}  // namespace

GameObject* AddRect(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size) {
  GameObject* object = CreateRectObject(engine, name, parent ? parent->transform() : nullptr);
  auto* rect = static_cast<RectTransform*>(object->transform());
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
  screen.root->AddComponent<ui::Canvas>()->sortOrder(kSortOrder);
  screen.scope = screen.root->AddComponent<ui::FocusScope>();
  GameObject* backdrop = CreateRectObject(engine, "Backdrop", screen.root->transform());
  auto* backdropRect = static_cast<RectTransform*>(backdrop->transform());
  backdropRect->anchorMin({0.0f, 0.0f});
  backdropRect->anchorMax({1.0f, 1.0f});
  backdropRect->sizeDelta({0.0f, 0.0f});
  backdrop->AddComponent<ui::Image>()->color(kBackdrop);
  screen.panel = AddRect(engine, "Panel", screen.root, {0.5f, 0.5f}, {0.0f, 0.0f}, panelSize);
  screen.panel->AddComponent<ui::Image>()->color(kPanel);
  return screen;
}

ui::Text* AddLabel(Engine& engine, const std::string& name, GameObject* parent, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize) {
  auto* label = AddRect(engine, name, parent, anchor, position, size)->AddComponent<ui::Text>();
  label->fontSize(fontSize);
  label->alignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  label->raycastTarget(false);
  label->text(text);
  return label;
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
  object->AddComponent<ui::Image>()->color(kButton);
  auto* button = object->AddComponent<ui::Button>();
  button->onClick().AddListener(std::move(onClick));
  ui::Text* text = AddLabel(engine, "Label", object, {0.5f, 0.5f}, {0.0f, 0.0f}, size, label, size.y * 0.45f);
  text->color(kButtonLabel);
  return button;
}

}  // namespace engine::overlay
