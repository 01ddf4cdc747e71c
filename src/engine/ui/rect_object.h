#pragma once
// Making user-interface objects: scene objects whose transform is a RectTransform. Content code
// and widget builders create every user-interface object through CreateRectObject; copies of such
// objects (Engine::Instantiate) are user-interface objects too.

#include <string>

#include <glm/glm.hpp>

namespace engine {

class Engine;
class GameObject;
class RectTransform;
class Transform;

// A new object in the active scene (or the scene being built, or the template store when the
// parent is a template), under parent if given, with a RectTransform as its transform. The
// rectangle starts as 100 x 100 pixels with its centre on the parent's pivot.
GameObject* CreateRectObject(Engine& engine, std::string name, Transform* parent = nullptr);

// Anchors a user-interface object's rectangle to one point of its parent's (fractions 0-1), with
// its pivot at the same fractions of itself unless one is given, `position` canvas pixels from
// that point and `size` pixels large.
RectTransform* PlaceRect(GameObject* object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
RectTransform* PlaceRect(GameObject* object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot);

}  // namespace engine
