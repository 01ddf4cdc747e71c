/*
 * Places copies of a strip beside it as the camera nears its edges. Awake and Start gather the
 * camera and the sprite's width, and Update compares the camera with both edges until each side
 * has a neighbour. The two buddy flags carry the state from strip to strip.
 */
#include "scenery/tiling.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

void Tiling::Awake() {
  cam = engine::Camera::main(engine());
  myTransform = transform();
  if (!cam) log().Warning("Tiling: no main camera for " + gameObject()->name());
}

void Tiling::Start() {
  sRenderer = GetComponent<engine::SpriteRenderer>();
  spriteWidth = sRenderer && sRenderer->sprite() ? sRenderer->sprite()->bounds().size().x : 0.0f;
  if (spriteWidth <= 0.0f) log().Warning("Tiling: no sprite to tile on " + gameObject()->name());
}

void Tiling::Update() {
  if (hasALeftBuddy && hasARightBuddy) return;
  // A strip without width would stack copies on itself, one per frame, forever.
  if (!cam || !myTransform || spriteWidth <= 0.0f) return;
  const float halfViewWidth = cam->HalfViewWidth(engine::CurrentScreen(engine()));
  const float x = myTransform->position().x;
  // The camera positions at which the view just touches each edge. For a strip 40 wide at 0 and a
  // half view of 8 they are 12 and -12; offsetX 3 brings the copies forward to 9 and -9.
  const float edgeVisiblePositionRight = x + spriteWidth / 2.0f - halfViewWidth;
  const float edgeVisiblePositionLeft = x - spriteWidth / 2.0f + halfViewWidth;
  const float camX = cam->transform()->position().x;
  // At most one copy is made per frame; if both sides are due, the right one comes first and the
  // left one in a later frame.
  if (camX >= edgeVisiblePositionRight - float(offsetX) && !hasARightBuddy) {
    MakeNewBuddy(1);
    hasARightBuddy = true;
  } else if (camX <= edgeVisiblePositionLeft + float(offsetX) && !hasALeftBuddy) {
    MakeNewBuddy(-1);
    hasALeftBuddy = true;
  }
}

void Tiling::MakeNewBuddy(int rightOrLeft) {
  const glm::vec3 position = myTransform->position();
  const glm::vec3 newPosition{position.x + spriteWidth * myTransform->localScale().x * float(rightOrLeft),
                              position.y, position.z};
  engine::GameObject* buddy = engine().Instantiate(gameObject(), newPosition, myTransform->rotation());
  buddy->transform()->SetParent(myTransform->parent(), true);
  // The side of the copy that faces this strip is marked as taken; otherwise the copy could place
  // another strip on top of this one.
  if (Tiling* buddyTiling = buddy->GetComponent<Tiling>()) {
    if (rightOrLeft >= 1)
      buddyTiling->hasALeftBuddy = true;
    else
      buddyTiling->hasARightBuddy = true;
  }
}
