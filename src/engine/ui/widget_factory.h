#pragma once
// Ready-made widget trees for content code: a toggle with its box, check and label; a dropdown
// with its caption, arrow and list template; a scroll view with its masked viewport and content.
// Each returns the root, placed at the centre of `parent` until the caller moves it; the look
// (pictures and colours) is the caller's.

#include <string>

#include <glm/glm.hpp>

#include "engine/render/sprite.h"

namespace engine {
class Engine;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace engine::ui {

class Dropdown;
class ScrollRect;
class Toggle;

struct WidgetLook {
  SpritePtr panel;  // backgrounds of boxes, captions and lists, sliced; null draws plain colour
  glm::vec4 panelBorder{0.0f};  // the panel sprite's border widths (left, bottom, right, top)
  SpritePtr check;  // the toggle's and the list rows' check mark
  SpritePtr arrow;  // the dropdown's arrow
  glm::vec4 panelColor{0.13f, 0.15f, 0.21f, 0.96f};
  glm::vec4 rowColor{0.20f, 0.23f, 0.31f, 1.0f};
  glm::vec4 accentColor{1.0f, 0.76f, 0.25f, 1.0f};
  glm::vec4 textColor{0.95f, 0.95f, 0.97f, 1.0f};
  std::string font = "Roboto-Regular";
  float fontSize = 40.0f;
};

// Toggle on the root; children "Background" (the box, its target graphic) with "Check", and
// "Label". 420 x 80.
GameObject* CreateToggle(Engine& engine, Transform* parent, const std::string& name, const std::string& label,
                         const WidgetLook& look = {});

// Dropdown on the root with an Image; children "Label" (the caption), "Arrow" and the inactive
// "Template" ("Viewport" with a RectMask > "Content" > "Item" with a Toggle > "Item Background",
// "Item Check", "Item Label"). 480 x 100; the list opens below it, up to `listHeight` tall.
GameObject* CreateDropdown(Engine& engine, Transform* parent, const std::string& name, const WidgetLook& look = {},
                           float listHeight = 400.0f);

struct ScrollView {
  GameObject* root = nullptr;  // with the ScrollRect and the background Image
  RectTransform* viewport = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

// A scroll view of `size` whose content starts as large as the viewport, anchored to its top-left
// corner; its RectMask clips the content to the viewport.
ScrollView CreateScrollView(Engine& engine, Transform* parent, const std::string& name, glm::vec2 size,
                            bool horizontal, bool vertical, const WidgetLook& look = {});

}  // namespace engine::ui
