/*
 * Counts age on game time, leaves the picture alone through the hold, then lowers its alpha from
 * the starting value and destroys the object.
 */
#include "content/templates/sprite_fade.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

void SpriteFade::Awake() {
  picture = GetComponentInChildren<engine::SpriteRenderer>();
  if (picture) startAlpha = picture->color().a;
}

void SpriteFade::Update() {
  if (gone) return;
  age += time().deltaTime();
  // Negative during the hold; with 8 and 4 seconds, age 10 gives 0.5. A zero fade time jumps from
  // 0 to 1 without dividing.
  const float fade = fadeSeconds > 0.0f ? (age - holdSeconds) / fadeSeconds : (age >= holdSeconds ? 1.0f : 0.0f);
  if (picture && fade > 0.0f) {
    glm::vec4 color = picture->color();
    color.a = startAlpha * std::clamp(1.0f - fade, 0.0f, 1.0f);
    picture->color(color);
  }
  if (fade >= 1.0f) {
    gone = true;
    engine().Destroy(gameObject());
  }
}
