#pragma once
// Every sound of the game as a named clip with the settings its registry record should get:
// record name, group tag, volume, pitch, loop, and which scenes list it, and the recipe that
// synthesises it. The game takes its scenes' entries from the SoundMaker, which makes the clips
// in the background; BuildSoundCatalogue makes all of them at once (tools and tests).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/sound/music.h"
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

// The make order of the short effects; the music comes after them.
constexpr int kEffectMakeOrder = 0;

struct SoundRecipe {
  std::string name;
  std::string tag;
  std::string clipName;
  float volume = 1.0f;
  bool loop = false;
  unsigned scenes = kArenaScene;
  int channels = 1;
  // Lower is made first: the short effects, then the music in the order a match plays it.
  int makeOrder = kEffectMakeOrder;
  std::function<std::vector<float>(std::uint64_t seed)> make;
  // Music only: the piece as composed, which make renders and finishes; made a little at a time
  // where there is no thread to make it on (content/sound/piece_maker.h).
  std::function<ComposedPiece(std::uint64_t seed)> compose;
};

// Every sound's recipe, in the order the registries list them.
const std::vector<SoundRecipe>& SoundRecipes();
// The samples of the recipe at that index; the same seed gives the same samples on any thread.
std::vector<float> MakeSamples(std::size_t recipe, std::uint64_t seed);
// The seed the recipe at that index is made with.
std::uint64_t RecipeSeed(std::size_t recipe, std::uint64_t seed);
// The registry settings of a recipe with its clip.
SoundEntry EntryOf(const SoundRecipe& recipe, engine::ClipRef clip);

// All sounds, made now, in the order the registries list them.
std::vector<SoundEntry> BuildSoundCatalogue(std::uint64_t seed = kDefaultSoundSeed);
// The entries a scene's registry holds (scene is kMenuScene or kArenaScene), in catalogue order.
std::vector<SoundEntry> SoundsForScene(const std::vector<SoundEntry>& catalogue, unsigned scene);

// Writes every clip as "<clip name>.wav" (16-bit) into dir, creating it; false if any failed or
// was not made yet.
bool WriteSoundsAsWav(const std::vector<SoundEntry>& sounds, const std::string& dir);
// The same for a freshly built catalogue: for listening to the game's sounds.
bool WriteAllSoundsAsWav(const std::string& dir);

}  // namespace content::sound
