#pragma once
// A headless test world with a render system, so renderers register and frames can be built.

#include "engine/backends/headless/test_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace engine {

class RenderWorld : public TestWorld {
 public:
  RenderWorld() : render_(*engine().AddSystem<RenderSystem>()) {}

  RenderSystem& render() { return render_; }
  const RenderFrame& Frame() { return render_.BuildFrame(engine()); }

  // A main camera at (x, y, -10) with the given half height.
  static Camera* AddCamera(Engine& e, float orthographicSize = 5.0f, glm::vec2 at = glm::vec2(0.0f)) {
    GameObject* object = e.CreateObject("Main Camera");
    object->tag(Camera::kMainCameraTag);
    object->transform()->position({at.x, at.y, -10.0f});
    Camera* camera = object->AddComponent<Camera>();
    camera->orthographicSize(orthographicSize);
    return camera;
  }

 private:
  RenderSystem& render_;
};

}  // namespace engine
