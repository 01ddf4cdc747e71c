#pragma once
// What both front-end scenes stand on: the render system, a camera rig that drifts slowly from
// side to side so the arena scenery's parallax layers glide, the painted scenery of one arena,
// and a canvas with the screen's safe area. The launch and main menu builders start with it.

#include "content/arenas/arena_scenery.h"
#include "engine/core/behaviour.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content::menus {

// Sways its object left and right around where it started, in scaled time; held still while
// the saved reduce-motion switch is on.
class MenuCameraDrift : public engine::Behaviour {
  ENGINE_COMPONENT(MenuCameraDrift)

 public:
  // World units either side; small enough that no scenery strip needs a neighbour at 21:9.
  float amplitude = 1.4f;
  // Seconds of one sway there and back.
  float period = 28.0f;

  // The settings' reduce-motion switch calls it at once; the drift holds where it is.
  void Still(bool still) { still_ = still; }
  bool still() const { return still_; }

  // Created: reads the saved reduce-motion switch.
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  float originX_ = 0.0f;
  float elapsed_ = 0.0f;
  bool still_ = false;
};

struct MenuBackdrop {
  engine::GameObject* rig = nullptr;  // carries the MenuCameraDrift
  ArenaScenery scenery;
  engine::GameObject* canvas = nullptr;     // the scene's canvas, 1920 x 1080 reference
  engine::GameObject* safeArea = nullptr;   // inside the canvas, away from notches
};

MenuBackdrop BuildMenuBackdrop(engine::Engine& e, ArenaKind kind, const char* canvasName);

}  // namespace content::menus
