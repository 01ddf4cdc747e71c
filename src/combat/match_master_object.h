#pragma once
// The match master's object, where the fighter's parts find the style score and the camera
// shake: the class-wide match master's, or the object tagged "GM" before it has been set.

#include "engine/core/engine.h"
#include "match/game_master.h"
#include "vocabulary/names.h"

inline engine::GameObject* MatchMasterObject(engine::Engine& engine) {
  if (GameMaster::gm) return GameMaster::gm->gameObject();
  return engine.FindWithTag(vocabulary::tags::kGM);
}
