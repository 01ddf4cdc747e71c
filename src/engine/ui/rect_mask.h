#pragma once
// Clips everything below its object to its rectangle: a scroll view's viewport keeps the rows
// that scrolled away from showing and from taking pointers. Masks inside masks clip to the part
// their rectangles share. The clip is the rectangle's extent on screen; the object's own graphic
// is not clipped by it.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/ui_roles.h"

namespace engine {
class RectTransform;
}

namespace engine::ui {

// Screen pixels (x, y, width, height), y up, as the draw list's clip rectangle.
using ClipRect = glm::vec4;

ClipRect IntersectClip(const ClipRect& a, const ClipRect& b);
bool ClipContains(const ClipRect& clip, glm::vec2 point);

class RectMask : public Component {
  ENGINE_COMPONENT(RectMask)

 public:
  RectMask() { AddRoles(kRectMaskRole); }

  // The rectangle's extent on screen now.
  ClipRect ScreenClip() const;
};

}  // namespace engine::ui
