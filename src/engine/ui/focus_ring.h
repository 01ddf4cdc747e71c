#pragma once
// The bright outline around the widget that holds the keyboard focus: a rounded ring drawn just
// outside the widget's rectangle as the first child of the widget (under its caption and icon),
// or just inside it as the last child.
// Selectable shows and hides it.

#include "engine/render/sprite.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::ui {

inline constexpr const char* kFocusRingName = "FocusRing";
// Canvas pixels the ring stands outside the widget's edges.
inline constexpr float kFocusRingOutset = 10.0f;
inline constexpr glm::vec4 kFocusRingColor{1.0f, 0.93f, 0.6f, 1.0f};

// The ring's picture: an alpha texture painted once per engine (none without a render system).
SpritePtr FocusRingSprite(Engine& engine);

// A new, inactive ring under `widget`, `outset` canvas pixels outside its edges.
GameObject* CreateFocusRing(Engine& engine, GameObject& widget, float outset = kFocusRingOutset);

}  // namespace engine::ui
