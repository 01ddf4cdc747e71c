/*
 * Fits a sprite to the main camera's view once, in Awake, by dividing the view's world size by the
 * sprite's size on each axis. A later change of screen or camera size is not followed.
 */
#include "scenery/background_scale.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

void BackgroundScale::Awake() {
  const engine::SpriteRenderer* sr = GetComponent<engine::SpriteRenderer>();
  if (!sr) return;
  // Comes before the remaining checks, so an object without a sprite or a camera ends at scale 1.
  transform()->localScale(glm::vec3(1.0f));
  if (!sr->sprite()) return;
  const glm::vec3 size = sr->sprite()->bounds().size();
  const engine::Camera* camera = engine::Camera::main(engine());
  if (!camera) {
    log().Warning("BackgroundScale: no main camera to fit " + gameObject()->name() + " to");
    return;
  }
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  const engine::Screen screen = engine::CurrentScreen(engine());
  const float worldScreenHeight = camera->orthographicSize() * 2.0f;
  // With an orthographic size of 5 on a 2400x1080 screen the view is 10 high and about 22.2 wide;
  // a 20x10 sprite then gets the scale 1.11 by 1.
  const float worldScreenWidth = worldScreenHeight / float(screen.height) * float(screen.width);
  transform()->localScale({worldScreenWidth / size.x, worldScreenHeight / size.y, 1.0f});
}
