/*
 * Tests screen points against a graphic and its masks, and builds the screen-space quads that
 * drawing subclasses add to the frame.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

bool Graphic::Raycast(glm::vec2 screenPoint) const {
  const RectTransform* rect = rectTransform();
  if (!rect || !rect->ContainsScreenPoint(screenPoint)) return false;
  // Starts at the parent, so a mask on the graphic's own object does not limit it. One enabled
  // mask that excludes the point is enough to refuse the hit.
  for (const Transform* t = rect->parent(); t; t = t->parent()) {
    const RectMask* mask = t->gameObject()->GetComponent<RectMask>();
    if (mask && mask->enabled() && !ClipContains(mask->ScreenClip(), screenPoint)) return false;
  }
  return true;
}

DrawItem Graphic::LocalQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], glm::vec4 color, TextureId texture,
                            const DrawContext& context) const {
  DrawItem item;
  item.space = DrawSpace::Screen;
  item.order = context.sortOrder;
  item.texture = texture;
  item.clipped = context.clipped;
  item.clipRect = context.clipRect;
  // Each corner goes through the transform separately, so a rotated widget gives a rotated quad.
  const Transform* t = transform();
  for (int i = 0; i < 4; ++i) {
    item.v[size_t(i)].position = glm::vec2(t->TransformPoint({corners[i], 0.0f}));
    item.v[size_t(i)].uv = uvs[i];
    item.v[size_t(i)].color = color;
  }
  return item;
}

}  // namespace engine::ui
