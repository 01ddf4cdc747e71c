/*
 * Repeats the pending walk press each frame until the mover's speed takes the same sign.
 */
#include "content/hud/walk_thumb.h"

#include "combat/character_manager.h"

void WalkThumb::Update() {
  CharacterManager* mover = characterManager.get();
  if (pending_ == 0 || !mover) return;
  if (pending_ > 0)
    mover->WalkRight();
  else
    mover->WalkLeft();
  // A speed of 0 or of the old sign leaves the press pending.
  if (mover->speed * float(pending_) > 0.0f) pending_ = 0;
}
