#pragma once
// Turns gameplay events into sounds through the scene's sound registry: footsteps, swings,
// clashes, damage and death pick a random member of their group; the arena music runs from its
// intro to its main theme and gives way to the game-over theme. On the match master's object.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "persistence/save.h"

namespace engine {
class AudioSource;
}
class AudioManager;
struct Sound;

class GameplaySoundEventsHandler : public engine::Behaviour {
  ENGINE_COMPONENT(GameplaySoundEventsHandler)

 public:
  // "Footstep", "SwordsCollision", "Damage" or "Death"; any other string does nothing.
  void PlaySound(std::string typeOfSound);
  // "Sword" or "HeavySword"; any other string does nothing.
  void PlaySwordSwing(std::string typeOfSword);
  // The gameplay music fades out for good and the game-over theme fades in slowly.
  void PlayGameOverMusic();
  // The intro fades in, then the main theme follows; nothing when music is switched off.
  void PlayBackgroundMusic();
  void ButtonClickSound();

  // Before the first frame: loads the settings, sorts the registry into groups, mutes by the
  // sound setting and starts the music.
  void Start() override;

 private:
  engine::Routine WaitForMainTheme(engine::Ref<engine::AudioSource> Sound, std::string nameOfMain);
  void PlayRandomMember(const std::vector<Sound*>& group);
  // The registry the groups point into, while it lives.
  AudioManager* Registry() const;

  ::Save loadedData;
  std::vector<Sound*> footsteps;
  std::vector<Sound*> SwordSwings;
  std::vector<Sound*> HeavySwordSwings;
  std::vector<Sound*> swordsCollision;
  std::vector<Sound*> damageSound;
  std::vector<Sound*> deathSound;
  int randomSound = 0;
  std::vector<Sound*> gameplayMusic;
  engine::Ref<AudioManager> registry;
};
