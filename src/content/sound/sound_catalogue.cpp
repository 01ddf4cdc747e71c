#include "content/sound/sound_catalogue.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "content/sound/music.h"
#include "engine/core/parallel.h"
#include "content/sound/sound_effects.h"
#include "content/sound/synth_math.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"

namespace content::sound {

namespace {

struct Recipe {
  std::string name;
  std::string tag;
  std::string clipName;
  float volume;
  bool loop;
  unsigned scenes;
  int channels;
  std::function<std::vector<float>(std::uint64_t seed)> make;
};

constexpr int kFootsteps = 4;
constexpr int kVariants = 3;

void AddGroup(std::vector<Recipe>& recipes, const std::string& name, float volume, int count,
              std::vector<float> (*make)(std::uint64_t, int)) {
  for (int v = 0; v < count; ++v)
    recipes.push_back({name, "SFX", name + std::to_string(v + 1), volume, false, kArenaScene, 1,
                       [make, v](std::uint64_t seed) { return make(seed, v); }});
}

std::vector<Recipe> Recipes() {
  std::vector<Recipe> recipes;
  recipes.push_back({"MainMenuTheme", "Music", "MainMenuTheme", 0.7f, true, kMenuScene, 2,
                     MainMenuTheme});
  recipes.push_back({"GameplayIntro", "GameplayMusicIntro", "GameplayIntro", 0.65f, false,
                     kArenaScene, 2, GameplayIntro});
  recipes.push_back({"GameplayTheme", "GameplayMusicMain", "GameplayTheme", 0.65f, true,
                     kArenaScene, 2, GameplayTheme});
  recipes.push_back({"GameOverTheme", "Music", "GameOverTheme", 0.8f, true, kArenaScene, 2,
                     GameOverTheme});
  for (int v = 0; v < kFootsteps; ++v) {
    const std::string name = "Footstep" + std::to_string(v + 1);
    recipes.push_back({name, "Footstep", name, 0.45f, false, kArenaScene, 1,
                       [v](std::uint64_t seed) { return Footstep(seed, v); }});
  }
  AddGroup(recipes, "SwordSwing", 0.7f, kVariants, SwordSwing);
  AddGroup(recipes, "HeavySwordSwing", 0.75f, kVariants, HeavySwordSwing);
  AddGroup(recipes, "SwordsCollision", 0.6f, kVariants, SwordsCollision);
  AddGroup(recipes, "Damage", 0.8f, kVariants, Damage);
  AddGroup(recipes, "Death", 0.85f, kVariants, Death);
  recipes.push_back({"Dash", "SFX", "Dash", 0.6f, false, kArenaScene, 1, Dash});
  recipes.push_back({"CoinPickup", "SFX", "CoinPickup", 0.6f, false, kArenaScene, 1, CoinPickup});
  recipes.push_back({"ButtonClickSound", "SFX", "ButtonClickSound", 0.5f, false, kAllScenes, 1,
                     ButtonClick});
  recipes.push_back({"WeaponChangeSound", "SFX", "WeaponChangeSound", 0.6f, false, kMenuScene, 1,
                     WeaponChange});
  return recipes;
}

}  // namespace

std::vector<SoundEntry> BuildSoundCatalogue(std::uint64_t seed) {
  const std::vector<Recipe> recipes = Recipes();
  std::vector<SoundEntry> entries(recipes.size());
  // The music takes longest and comes first, so it starts first.
  engine::ParallelFor(int(recipes.size()), [&](int i) {
    const Recipe& recipe = recipes[std::size_t(i)];
    SoundEntry& entry = entries[std::size_t(i)];
    entry.name = recipe.name;
    entry.tag = recipe.tag;
    entry.volume = recipe.volume;
    entry.loop = recipe.loop;
    entry.scenes = recipe.scenes;
    entry.clip = engine::AudioClip::Make(recipe.clipName,
                                         recipe.make(seed + std::uint64_t(i) * 7919),
                                         recipe.channels, kSampleRate);
  });
  return entries;
}

std::vector<SoundEntry> SoundsForScene(const std::vector<SoundEntry>& catalogue, unsigned scene) {
  std::vector<SoundEntry> chosen;
  for (const SoundEntry& entry : catalogue)
    if (entry.scenes & scene) chosen.push_back(entry);
  return chosen;
}

bool WriteAllSoundsAsWav(const std::string& dir) { return WriteSoundsAsWav(BuildSoundCatalogue(), dir); }

bool WriteSoundsAsWav(const std::vector<SoundEntry>& sounds, const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    engine::DefaultLog().Warning("Sounds: cannot create " + dir + ": " + error.message());
    return false;
  }
  bool allWritten = true;
  for (const SoundEntry& entry : sounds) {
    const std::string path = (std::filesystem::path(dir) / (entry.clip->Name() + ".wav")).string();
    allWritten = engine::WriteClipAsWav(*entry.clip, path) && allWritten;
  }
  return allWritten;
}

}  // namespace content::sound
