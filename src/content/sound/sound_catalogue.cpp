/*
 * Holds the one table of sound recipes and turns it into clips, scene lists and WAV files. The
 * table is built on first use, and a recipe's position in it matters: MakeSamples and RecipeSeed
 * take that index, so moving a recipe changes the seed it is made with. BuildSoundCatalogue
 * renders the whole table in parallel and joins each clip to its settings through EntryOf.
 * SoundsForScene and WriteSoundsAsWav then work on such entries alone and do not go back to the
 * recipes.
 */
#include "content/sound/sound_catalogue.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "content/sound/music.h"
#include "content/sound/sound_effects.h"
#include "engine/synth/synth_math.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "engine/core/parallel.h"

namespace content::sound {

using namespace engine::synth;

namespace {

constexpr int kFootsteps = 4;
constexpr int kVariants = 3;

// The music in the order a match (or the menu) plays it.
constexpr int kOpeningMusicOrder = 1;
constexpr int kMainMusicOrder = 2;
constexpr int kClosingMusicOrder = 3;

// Adds variants that share a record name but have clips of their own: "SwordSwing" with a count of
// 3 gives three records named SwordSwing with the clips SwordSwing1 to SwordSwing3, made with
// variants 0 to 2. The lambda holds make and v by value because it runs long after this loop has
// ended.
void AddGroup(std::vector<SoundRecipe>& recipes, const std::string& name, float volume, int count,
              std::vector<float> (*make)(std::uint64_t, int)) {
  for (int v = 0; v < count; ++v)
    recipes.push_back({name, "SFX", name + std::to_string(v + 1), volume, false, kArenaScene, 1,
                       kEffectMakeOrder, [make, v](std::uint64_t seed) { return make(seed, v); }});
}

// Every file has the same loudness, so these volumes are the mix: the clash of blades, the
// signature sound, stands out over the hits, the swings and the dash, the music sits under them
// and the footsteps lowest.
std::vector<SoundRecipe> MakeRecipes() {
  std::vector<SoundRecipe> recipes;
  // The music is stereo and also carries a compose function, which lets SoundMaker spread a piece
  // over several frames; the effects leave it empty and are made whole.
  recipes.push_back({"MainMenuTheme", "Music", "MainMenuTheme", 0.7f, true, kMenuScene, 2,
                     kOpeningMusicOrder, MainMenuTheme, ComposeMainMenuTheme});
  recipes.push_back({"GameplayIntro", "GameplayMusicIntro", "GameplayIntro", 0.6f, false,
                     kArenaScene, 2, kOpeningMusicOrder, GameplayIntro, ComposeGameplayIntro});
  recipes.push_back({"GameplayTheme", "GameplayMusicMain", "GameplayTheme", 0.6f, true,
                     kArenaScene, 2, kMainMusicOrder, GameplayTheme, ComposeGameplayTheme});
  recipes.push_back({"GameOverTheme", "Music", "GameOverTheme", 0.7f, true, kArenaScene, 2,
                     kClosingMusicOrder, GameOverTheme, ComposeGameOverTheme});
  // Unlike the groups below, each footstep has a record name of its own, and only the tag ties the
  // four together.
  for (int v = 0; v < kFootsteps; ++v) {
    const std::string name = "Footstep" + std::to_string(v + 1);
    recipes.push_back({name, "Footstep", name, 0.35f, false, kArenaScene, 1, kEffectMakeOrder,
                       [v](std::uint64_t seed) { return Footstep(seed, v); }});
  }
  AddGroup(recipes, "SwordSwing", 0.55f, kVariants, SwordSwing);
  AddGroup(recipes, "HeavySwordSwing", 0.6f, kVariants, HeavySwordSwing);
  AddGroup(recipes, "SwordsCollision", 1.0f, kVariants, SwordsCollision);
  AddGroup(recipes, "Damage", 0.8f, kVariants, Damage);
  AddGroup(recipes, "Death", 0.85f, kVariants, Death);
  recipes.push_back({"Dash", "SFX", "Dash", 0.6f, false, kArenaScene, 1, kEffectMakeOrder, Dash});
  recipes.push_back({"CoinPickup", "SFX", "CoinPickup", 0.6f, false, kArenaScene, 1, kEffectMakeOrder,
                     CoinPickup});
  recipes.push_back({"ButtonClickSound", "SFX", "ButtonClickSound", 0.5f, false, kAllScenes, 1,
                     kEffectMakeOrder, ButtonClick});
  recipes.push_back({"WeaponChangeSound", "SFX", "WeaponChangeSound", 0.6f, false, kMenuScene, 1,
                     kEffectMakeOrder, WeaponChange});
  return recipes;
}

}  // namespace

// The static is initialised once even when threads race to the first call, and the table is const
// from then on, so the worker and the parallel loops read it without a lock.
const std::vector<SoundRecipe>& SoundRecipes() {
  static const std::vector<SoundRecipe> recipes = MakeRecipes();
  return recipes;
}

// Gives each recipe a seed of its own: with seed 100, recipe 0 gets 100 and recipe 2 gets 100 + 2
// * 7919 = 15938. The arithmetic is unsigned, so a large seed just wraps.
std::uint64_t RecipeSeed(std::size_t recipe, std::uint64_t seed) { return seed + std::uint64_t(recipe) * 7919; }

// The index is not checked and must be below SoundRecipes().size(). The seed is the catalogue's
// own; passing one that already went through RecipeSeed would add the offset twice.
std::vector<float> MakeSamples(std::size_t recipe, std::uint64_t seed) {
  return SoundRecipes()[recipe].make(RecipeSeed(recipe, seed));
}

SoundEntry EntryOf(const SoundRecipe& recipe, engine::ClipRef clip) {
  SoundEntry entry;
  entry.name = recipe.name;
  entry.tag = recipe.tag;
  entry.clip = std::move(clip);
  entry.volume = recipe.volume;
  entry.loop = recipe.loop;
  entry.scenes = recipe.scenes;
  return entry;
}

std::vector<SoundEntry> BuildSoundCatalogue(std::uint64_t seed) {
  const std::vector<SoundRecipe>& recipes = SoundRecipes();
  // Sized before the loop so that each index writes only its own slot: no lock is needed, and the
  // result keeps the table's order whichever sound finishes first.
  std::vector<SoundEntry> entries(recipes.size());
  // The music takes longest and comes first, so it starts first.
  engine::ParallelFor(int(recipes.size()), [&](int i) {
    const SoundRecipe& recipe = recipes[std::size_t(i)];
    entries[std::size_t(i)] =
        EntryOf(recipe, engine::AudioClip::Make(recipe.clipName, MakeSamples(std::size_t(i), seed),
                                                recipe.channels, kSampleRate));
  });
  return entries;
}

// An entry is kept when it shares a bit with scene: ButtonClickSound has 3, and both 3 & 1 and 3 &
// 2 are nonzero, so both scenes get it.
std::vector<SoundEntry> SoundsForScene(const std::vector<SoundEntry>& catalogue, unsigned scene) {
  std::vector<SoundEntry> chosen;
  for (const SoundEntry& entry : catalogue)
    if (entry.scenes & scene) chosen.push_back(entry);
  return chosen;
}

bool WriteAllSoundsAsWav(const std::string& dir) { return WriteSoundsAsWav(BuildSoundCatalogue(), dir); }

bool WriteSoundsAsWav(const std::vector<SoundEntry>& sounds, const std::string& dir) {
  std::error_code error;
  // This overload reports failure through error instead of throwing, and a directory that already
  // exists is not a failure.
  std::filesystem::create_directories(dir, error);
  if (error) {
    engine::DefaultLog().Warning("Sounds: cannot create " + dir + ": " + error.message());
    return false;
  }
  bool allWritten = true;
  for (const SoundEntry& entry : sounds) {
    if (!entry.clip->IsReady()) {
      engine::DefaultLog().Warning("Sounds: " + entry.clip->Name() + " is not made yet, not written");
      allWritten = false;
      continue;
    }
    const std::string path = (std::filesystem::path(dir) / (entry.clip->Name() + ".wav")).string();
    // The write stands on the left of && so that it still runs after an earlier clip has failed.
    allWritten = engine::WriteClipAsWav(*entry.clip, path) && allWritten;
  }
  return allWritten;
}

}  // namespace content::sound
