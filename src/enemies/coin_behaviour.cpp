/*
 * Credits one coin to the match counter, if a game master exists, and to the profile's gold either
 * way.
 */
#include "enemies/coin_behaviour.h"

#include "audio/audio_manager.h"
#include "engine/core/engine.h"
#include "match/game_master.h"
#include "persistence/profile.h"
#include "vocabulary/names.h"

void CoinBehaviour::OnTriggerEnter2D(const engine::Contact2D& contact) {
  if (pickedUp_ || contact.tag != vocabulary::tags::kCharacter) return;
  pickedUp_ = true;
  if (GameMaster* master = GameMaster::gm.get()) master->coinsCounter += 1;
  Profile::EarnGold(engine(), 1);
  if (AudioManager* sounds = AudioManager::Instance())
    sounds->Play("CoinPickup");
  else
    log().Warning("CoinBehaviour: no sound registry in the scene");
  // Destroying only this child would leave the coin's parent object behind; a coin without a
  // parent goes itself.
  engine::Transform* parent = transform()->parent();
  engine().Destroy(parent ? parent->gameObject() : gameObject());
}
