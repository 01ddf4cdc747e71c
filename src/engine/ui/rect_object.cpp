/*
 * Creates objects with a RectTransform in place of the plain transform and pins their rectangles
 * to an anchor point.
 */
#include "engine/ui/rect_object.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace engine {

GameObject* CreateRectObject(Engine& engine, std::string name, Transform* parent) {
  GameObject* object = engine.CreateObject(std::move(name), parent, std::make_unique<RectTransform>());
  // Records the anchor point now, so that a later parent resize has something to compare with.
  static_cast<RectTransform*>(object->transform())->Relayout();
  return object;
}

RectTransform* PlaceRect(GameObject* object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return PlaceRect(object, anchor, position, size, anchor);
}

RectTransform* PlaceRect(GameObject* object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
  RectTransform* rect = RectTransform::Of(object->transform());
  if (!rect) return nullptr;
  rect->anchorMin(anchor);
  rect->anchorMax(anchor);
  rect->pivot(pivot);
  rect->sizeDelta(size);
  // Comes last because it is measured against the anchors and pivot set above.
  rect->anchoredPosition(position);
  return rect;
}

}  // namespace engine
