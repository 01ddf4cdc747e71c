/*
 * Sits between an enemy's animation clips and the rest of the game. The clips call its methods by
 * the names registered at the bottom, and each call goes on to the parent Enemy or to the sound
 * handler found in Start. A call whose receiver was not found is dropped.
 */
#include "enemies/enemy_animation_events_handler.h"

#include "audio/gameplay_sound_events_handler.h"
#include "enemies/enemy.h"
#include "engine/core/engine.h"
#include "match/game_master.h"
#include "vocabulary/animator.h"
#include "vocabulary/names.h"

void EnemyAnimationEventsHandler::Start() {
  enemy = GetComponentInParent<Enemy>();
  // Prefers the static handle and searches by tag only when that is empty.
  engine::GameObject* master = GameMaster::gm ? GameMaster::gm->gameObject() : engine().FindWithTag(vocabulary::tags::kGM);
  if (master)
    soundEventsHandler = master->GetComponent<GameplaySoundEventsHandler>();
  else
    log().Warning("EnemyAnimationEventsHandler: no match master in the scene");
}

void EnemyAnimationEventsHandler::ApplyDamage() {
  if (enemy) enemy->ApplyDamage();
}

void EnemyAnimationEventsHandler::PlaySound(std::string typeOfSound) {
  if (soundEventsHandler) soundEventsHandler->PlaySound(std::move(typeOfSound));
}

void EnemyAnimationEventsHandler::SwordSwing(std::string typeOfSword) {
  if (soundEventsHandler) soundEventsHandler->PlaySwordSwing(std::move(typeOfSword));
}

// Opens the parry window. It has no timer of its own: it stays open until Enemy clears the flag,
// at the hit frame or when the fighter is struck.
void EnemyAnimationEventsHandler::setParry() {
  if (enemy) enemy->canParry = true;
}

ENGINE_OPERATIONS(EnemyAnimationEventsHandler) {
  ops.Add(vocabulary::anim_events::kApplyDamage, &EnemyAnimationEventsHandler::ApplyDamage);
  ops.Add(vocabulary::anim_events::kPlaySound, &EnemyAnimationEventsHandler::PlaySound);
  ops.Add(vocabulary::anim_events::kSwordSwing, &EnemyAnimationEventsHandler::SwordSwing);
  ops.Add(vocabulary::anim_events::kSetParry, &EnemyAnimationEventsHandler::setParry);
}
