/*
 * Handles the coin's trigger contact: the first one from the character counts the coin, stores the
 * new total, plays the sound and destroys the coin.
 */
#include "enemies/coin_behaviour.h"

#include "audio/audio_manager.h"
#include "enemies/golden_coins_counter.h"
#include "engine/core/engine.h"
#include "engine/store/preferences.h"
#include "match/game_master.h"
#include "persistence/save.h"
#include "vocabulary/names.h"

void CoinBehaviour::OnTriggerEnter2D(const engine::Contact2D& contact) {
  if (pickedUp_ || contact.tag != vocabulary::tags::kCharacter) return;
  pickedUp_ = true;
  if (GameMaster* master = GameMaster::gm.get()) master->coinsCounter += 1;
  GoldenCoinsCounter::AddGold(1);
  // Comes after AddGold, so the stored total includes this coin.
  engine::Preferences::Of(engine()).SetInt(kGoldenCoinsAmountKey, GoldenCoinsCounter::goldenCoinsAmount);
  if (AudioManager* sounds = AudioManager::Instance())
    sounds->Play("CoinPickup");
  else
    log().Warning("CoinBehaviour: no sound registry in the scene");
  // This object is a child of the coin, so the parent is destroyed to take the whole coin away.
  engine::Transform* parent = transform()->parent();
  engine().Destroy(parent ? parent->gameObject() : gameObject());
}
