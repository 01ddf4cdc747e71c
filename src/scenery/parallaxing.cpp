/*
 * Shifts scenery layers as the camera moves sideways. Awake finds the camera, Start takes its
 * position and each layer's depth factor, and Update turns the movement since the previous frame
 * into a target for each layer and goes part of the way there. Start has to run first, since
 * Update handles only layers that have a factor.
 */
#include "scenery/parallaxing.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace {

// Linear interpolation with the fraction limited to 0..1: a fraction of 1 or more lands on the target.
glm::vec3 MoveToward(const glm::vec3& from, const glm::vec3& to, float fraction) {
  return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}

}  // namespace

void Parallaxing::Awake() {
  mainCamera = engine::Camera::main(engine());
  if (mainCamera)
    cameraTransform = mainCamera->transform();
  else
    log().Warning("Parallaxing: no main camera for the layers of " + gameObject()->name());
}

void Parallaxing::Start() {
  if (cameraTransform) previousCamPos = cameraTransform->position();
  // One factor per layer, at the same index; an unset layer keeps 0 so that the others stay
  // aligned.
  parallaxScales.assign(backgrounds.size(), 0.0f);
  for (std::size_t i = 0; i < backgrounds.size(); ++i) {
    engine::Transform* layer = backgrounds[i].get();
    if (!layer) continue;
    parallaxScales[i] = -layer->position().z;
    if (!layer->CompareTag(kBackgroundTag)) continue;
    backgroundSpriteRenderer = layer->GetComponent<engine::SpriteRenderer>();
    // There is one width for the whole component, so with several tagged layers the last one
    // decides it.
    backgroundSpriteWidth = backgroundSpriteRenderer && backgroundSpriteRenderer->sprite()
                                ? backgroundSpriteRenderer->sprite()->bounds().size().x
                                : 0.0f;
  }
}

void Parallaxing::Update() {
  if (!mainCamera || !cameraTransform) return;
  const float halfViewWidth = mainCamera->HalfViewWidth(engine::CurrentScreen(engine()));
  const float deltaTime = time().deltaTime();
  const float c = cameraTransform->position().x;
  const std::size_t count = std::min(backgrounds.size(), parallaxScales.size());
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* layer = backgrounds[i].get();
    if (!layer) continue;
    const glm::vec3 position = layer->position();
    // A layer at z 10 has the factor -10: a camera step of 0.1 to the right gives -0.1 * -10 = 1,
    // a target one unit to the right.
    const float parallax = (previousCamPos.x - c) * parallaxScales[i];
    if (!layer->CompareTag(kBackgroundTag)) {
      const glm::vec3 target{position.x + parallax, position.y, position.z};
      // The product is a share of the remaining distance, not a length: smoothing 2 at 0.02 s
      // covers 4% of it.
      layer->position(MoveToward(position, target, smoothing * deltaTime));
      continue;
    }
    const float h = backgroundSpriteWidth / 2.0f;
    glm::vec3 target;
    float fraction;
    // With the layer at 0, h 20, a half view of 8 and offsetX 2, the left edge counts as near at c
    // <= -10 and the right one at c >= 10. If both hold, the left one wins.
    if (c <= position.x - h + halfViewWidth + float(offsetX)) {
      target = {position.x - kEdgeCreep, position.y, position.z};
      fraction = deltaTime;
    } else if (c >= position.x + h - halfViewWidth - float(offsetX)) {
      target = {position.x + kEdgeCreep, position.y, position.z};
      fraction = deltaTime;
    } else {
      // The sign is opposite to that of the other layers.
      target = {position.x - parallax, position.y, position.z};
      fraction = backgroundSmoothing * deltaTime;
    }
    layer->position(MoveToward(position, target, fraction));
  }
  // Stored after the loop, so that every layer is moved by the same camera step.
  previousCamPos = cameraTransform->position();
}
