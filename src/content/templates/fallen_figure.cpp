/*
 * Plays a body's topple, rest and fade from one running age. Each update tilts and slides the
 * pivot, lifts it when a piece would dip too far under the floor, then recolours the pieces
 * through Tint. The root itself never moves, because its height is the floor reference.
 */
#include "content/templates/fallen_figure.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "content/templates/hit_feedback.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace {

// Falls slowly at first and fast at the end, as a body going over does.
float FallCurve(float t) { return t * t * (1.6f - 0.6f * t); }

}  // namespace

void FallenFigure::AddPiece(engine::SpriteRenderer* renderer, const glm::vec4& color) {
  if (renderer) pieces_.push_back({renderer, color});
}

void FallenFigure::Update() {
  if (gone_) return;
  age_ += time().deltaTime();
  const float fall = std::clamp(age_ / kFallSeconds, 0.0f, 1.0f);
  if (pivot) {
    const float curve = FallCurve(fall);
    pivot->localEulerAngles({0.0f, 0.0f, -direction * kFallDegrees * curve});
    const float slide = 1.0f - (1.0f - fall) * (1.0f - fall);
    // Puts the height back to zero, so the lift below is measured afresh each frame instead of
    // piling up.
    pivot->localPosition({direction * kSlide * slide, 0.0f, 0.0f});
    // Whatever the pose it died in, the body comes to lie on the floor, not in it.
    const float floor = transform()->position().y - kSink;
    float lowest = floor;
    for (const Piece& piece : pieces_)
      if (piece.renderer) lowest = std::min(lowest, piece.renderer->bounds().min().y);
    if (lowest < floor) pivot->localPosition({direction * kSlide * slide, floor - lowest, 0.0f});
  }
  // Stays 0 until 0.95 s (0.45 falling, 0.5 lying) and reaches 1 at 1.55 s.
  const float fade = std::clamp((age_ - kFallSeconds - kLieSeconds) / kFadeSeconds, 0.0f, 1.0f);
  const float brightness = flashSeconds > 0.0f ? std::clamp(1.0f - age_ / flashSeconds, 0.0f, 1.0f) : 0.0f;
  Tint(1.0f - fade, brightness * HitFeedback::kFlashStrength);
  if (fade >= 1.0f) {
    gone_ = true;
    engine().Destroy(gameObject());
  }
}

// Mixes from the stored colour, not the renderer's current one, so repeated calls don't compound.
void FallenFigure::Tint(float alphaScale, float brightness) {
  for (const Piece& piece : pieces_) {
    if (!piece.renderer) continue;
    glm::vec4 color = glm::mix(piece.color, glm::vec4(1.0f), brightness);
    color.a = piece.color.a * alphaScale;
    piece.renderer->color(color);
  }
}
