#pragma once
// Base of the widgets that draw: images and labels. A graphic has a colour, a tint that buttons
// set for their pressed and disabled looks, and a raycast-target switch: only raycast targets
// take pointers, the topmost one under a pointer getting it.

#include <glm/glm.hpp>

#include "engine/animation/animated_visual.h"
#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/ui/ui_roles.h"

namespace engine {
class RectTransform;
}

namespace engine::ui {

class UiSystem;

// What a graphic needs to put its quads into a frame.
struct DrawContext {
  UiSystem* ui = nullptr;
  TextureStore* textures = nullptr;  // null in headless checks: glyph pages are not uploaded
  int sortOrder = 0;                 // of the canvas
  // The masks above the graphic: screen pixels (x, y, width, height) its quads are clipped to.
  bool clipped = false;
  glm::vec4 clipRect{0.0f};
};

// Clips animate a widget's colour (and an image's sprite and fill) like a sprite renderer's.
class Graphic : public Component, public AnimatedVisual {
 public:
  Graphic() { AddRoles(kGraphicRole); }
  Graphic(const Graphic&) = default;

  glm::vec4 AnimatedColor() const override { return color_; }
  void SetAnimatedColor(const glm::vec4& value) override { color_ = value; }
  std::shared_ptr<const Sprite> AnimatedSprite() const override { return nullptr; }
  void SetAnimatedSprite(const std::shared_ptr<const Sprite>&) override {}

  // RGBA 0-1.
  glm::vec4 color() const { return color_; }
  void color(glm::vec4 value) { color_ = value; }
  // Multiplies the colour when drawn; set by a button that targets this graphic.
  glm::vec4 tint() const { return tint_; }
  void tint(glm::vec4 value) { tint_ = value; }
  bool raycastTarget() const { return raycastTarget_; }
  void raycastTarget(bool value) { raycastTarget_ = value; }

  // The object's RectTransform, or null when the object is not a user-interface one.
  RectTransform* rectTransform() const;
  // Whether the screen point lies on this graphic's rectangle as drawn, inside every mask above it.
  bool Raycast(glm::vec2 screenPoint) const;

  // Adds this graphic's quads, in screen pixels.
  virtual void AppendDrawItems(DrawList& list, const DrawContext& context) = 0;

 protected:
  glm::vec4 drawColor() const { return color_ * tint_; }
  // A screen-space item of the canvas's order from four local-space corners (bottom-left,
  // bottom-right, top-right, top-left) and their texture coordinates.
  DrawItem LocalQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color, TextureId texture,
                     const DrawContext& context) const;

 private:
  glm::vec4 color_{1.0f};
  glm::vec4 tint_{1.0f};
  bool raycastTarget_ = true;
};

}  // namespace engine::ui
