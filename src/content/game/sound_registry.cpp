/*
 * Turns a list of catalogue entries into the records of one new, tagged AudioManager object.
 */
#include "content/game/sound_registry.h"

#include "audio/audio_manager.h"
#include "audio/sound.h"
#include "engine/core/engine.h"
#include "vocabulary/names.h"

namespace content::game {

void AddSoundRegistry(engine::Engine& e, const std::vector<sound::SoundEntry>& entries) {
  engine::GameObject* registry = e.CreateObject("AudioManager");
  registry->tag(vocabulary::tags::kAudioManager);
  auto* manager = registry->AddComponent<AudioManager>();
  // Filled only after AddComponent has returned, so nothing the component does while being added
  // can count on these records.
  for (const sound::SoundEntry& entry : entries) {
    Sound record;
    record.name = entry.name;
    record.tag = entry.tag;
    record.clip = entry.clip;
    record.volume = entry.volume;
    record.pitch = entry.pitch;
    record.loop = entry.loop;
    manager->sounds.push_back(std::move(record));
  }
}

}  // namespace content::game
