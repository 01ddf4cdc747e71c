#pragma once
// A headless world with a render system and a main camera, and sprite objects for the scenery
// behaviours to fit, move and tile.

#include <memory>
#include <string>

#include "engine/backends/headless/test_world.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "support/game_world.h"

class SceneryWorld : public GameWorld {
 public:
  explicit SceneryWorld(float frameTime = engine::HeadlessRunner::kDefaultFrameTime,
                        engine::Screen screen = {})
      : GameWorld(1, frameTime), render_(*engine().AddSystem<engine::RenderSystem>(screen)) {}

  engine::RenderSystem& render() { return render_; }

  // The main camera at (x, 0, -10) with half height 5.
  static engine::Camera* AddCamera(engine::Engine& e, float x = 0.0f, float orthographicSize = 5.0f) {
    engine::GameObject* object = e.CreateObject("Main Camera");
    object->tag(engine::Camera::kMainCameraTag);
    object->transform()->position({x, 0.0f, -10.0f});
    engine::Camera* camera = object->AddComponent<engine::Camera>();
    camera->orthographicSize(orthographicSize);
    return camera;
  }

  // A sprite of width x height world units at scale 1 (100 pixels per unit).
  static engine::SpritePtr MakeSprite(float width, float height) {
    return engine::Sprite::FromTexture(engine::kWhiteTexture, int(width * 100.0f), int(height * 100.0f),
                                       glm::vec2(0.5f), 100.0f, "Test");
  }

  static engine::GameObject* AddSpriteObject(engine::Engine& e, std::string name, float width, float height,
                                             glm::vec3 at, engine::Transform* parent = nullptr) {
    engine::GameObject* object = e.CreateObject(std::move(name), parent);
    object->transform()->position(at);
    object->AddComponent<engine::SpriteRenderer>()->sprite(MakeSprite(width, height));
    return object;
  }

  static void MoveCamera(engine::Engine& e, float x) {
    engine::Camera* camera = engine::Camera::main(e);
    const glm::vec3 p = camera->transform()->position();
    camera->transform()->position({x, p.y, p.z});
  }

 private:
  engine::RenderSystem& render_;
};
