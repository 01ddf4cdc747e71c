#pragma once
// The collapsing body a killed enemy leaves behind: still pictures of its figure's pieces that
// topple about the feet away from the blow, slide back a little, lie a moment and fade out, then
// remove themselves. Spawned by HitFeedback; it plays on game time and touches nothing else.

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

class FallenFigure : public engine::Behaviour {
  ENGINE_COMPONENT(FallenFigure)

 public:
  static constexpr float kFallSeconds = 0.45f;
  static constexpr float kLieSeconds = 0.5f;
  static constexpr float kFadeSeconds = 0.6f;
  static constexpr float kFallDegrees = 84.0f;
  static constexpr float kSlide = 0.45f;  // world units
  static constexpr float kSink = 0.04f;   // how far the pictures' soft edges may reach under the floor

  engine::Ref<engine::Transform> pivot;  // the pieces' parent, at the feet
  float direction = 1.0f;                // +1 topples toward +x, -1 toward -x
  float flashSeconds = 0.0f;             // the pieces start bright and calm down over this time

  // A piece drawn in `color` once the figure's flash has calmed down.
  void AddPiece(engine::SpriteRenderer* renderer, const glm::vec4& color);
  // Every frame, on game time.
  void Update() override;

  float age() const { return age_; }

 private:
  struct Piece {
    engine::Ref<engine::SpriteRenderer> renderer;
    glm::vec4 color;
  };
  void Tint(float alphaScale, float brightness);

  std::vector<Piece> pieces_;

  float age_ = 0.0f;
  bool gone_ = false;
};
