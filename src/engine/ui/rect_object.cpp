#include "engine/ui/rect_object.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace engine {

GameObject* CreateRectObject(Engine& engine, std::string name, Transform* parent) {
  GameObject* object = engine.CreateObject(std::move(name), parent, std::make_unique<RectTransform>());
  static_cast<RectTransform*>(object->transform())->Relayout();
  return object;
}

}  // namespace engine
