#pragma once
// Every sound of the game as a named clip with the settings its registry record should get:
// record name, group tag, volume, pitch, loop, and which scenes list it. Built once at start
// (the clips are synthesised here) and handed to the scene builders that fill the registries.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace content::sound {

// Bit flags: which registries list a sound.
enum SoundScenes : unsigned { kMenuScene = 1u, kArenaScene = 2u, kAllScenes = 3u };

struct SoundEntry {
  std::string name;  // the record's name; several variants of one group share it
  std::string tag;   // "Footstep", "GameplayMusicIntro", "GameplayMusicMain", "Music" or "SFX"
  engine::ClipRef clip;  // its own clip per entry, named uniquely ("SwordSwing2")
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  unsigned scenes = kArenaScene;
};

constexpr std::uint64_t kDefaultSoundSeed = 20240611;

// All sounds, in the order the registries list them. The same seed gives the same samples.
std::vector<SoundEntry> BuildSoundCatalogue(std::uint64_t seed = kDefaultSoundSeed);
// The entries a scene's registry holds (scene is kMenuScene or kArenaScene), in catalogue order.
std::vector<SoundEntry> SoundsForScene(const std::vector<SoundEntry>& catalogue, unsigned scene);

// Writes every clip as "<clip name>.wav" (16-bit) into dir, creating it; false if any failed.
bool WriteSoundsAsWav(const std::vector<SoundEntry>& sounds, const std::string& dir);
// The same for a freshly built catalogue: for listening to the game's sounds.
bool WriteAllSoundsAsWav(const std::string& dir);

}  // namespace content::sound
