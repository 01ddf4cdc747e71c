#pragma once
// The game's content with the front-end scenes registered, a stand-in "Tutorial" until the real
// one exists, and taps on named widgets through the same input path a player uses.

#include <string>

#include <gtest/gtest.h>

#include "../game/game_test_world.h"
#include "content/frontend/menu_scenes.h"
#include "engine/ui/rect_transform.h"

namespace menutest {

class MenuTestWorld : public gametest::GameTestWorld {
 public:
  explicit MenuTestWorld(const std::function<void(engine::Engine&)>& beforeContent = {})
      : gametest::GameTestWorld(beforeContent) {
    if (content) content::menus::RegisterMenuScenes(engine(), content);
    if (!engine().HasScene("Tutorial")) engine().RegisterScene("Tutorial", [](engine::Engine&) {});
  }

  // The screen point in the middle of a widget, or (-1, -1) when there is no such active object.
  glm::vec2 Centre(const std::string& name) {
    engine::GameObject* o = engine().Find(name);
    auto* rect = o ? dynamic_cast<engine::RectTransform*>(o->transform()) : nullptr;
    if (!rect) return glm::vec2(-1.0f);
    glm::vec3 c[4];
    rect->GetWorldCorners(c);
    return glm::vec2(c[0] + c[2]) * 0.5f;
  }
  // A finger taps the widget; false when it is not on screen.
  bool Tap(const std::string& name) {
    const glm::vec2 at = Centre(name);
    if (at.x < 0.0f) return false;
    script->Press(0, at);
    script->Release(0);
    return true;
  }
  // Steps until the scripted input has been fed, then `frames` more.
  void Run(int frames = 0) {
    while (!script->done()) world.Step();
    world.Step(frames);
  }
  engine::GameObject* Object(const std::string& name) {
    for (const auto& o : engine().activeScene().objects())
      if (o->name() == name) return o.get();
    return nullptr;
  }
};

}  // namespace menutest
