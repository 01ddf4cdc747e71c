/*
 * Asks a SoundMaker for the sounds of a scene and follows how their clips get filled. The entries
 * come back at once with clips that are not ready; the samples arrive later, made a little each
 * frame, on a worker thread, or by an outside maker that answers through Made or Refused. Tests
 * that need a fixed order use the mode between frames and step the world themselves, while the
 * last two run the worker and check that shutdown and destruction end it. Recipes are addressed by
 * their index in SoundRecipes(), clips by name.
 */
#include "content/sound/sound_maker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"
#include "engine/backends/headless/test_world.h"
#include "engine/core/log.h"

namespace content::sound {
namespace {

// The result points into the given vector, so it is good only while that vector lives and is
// unchanged. Null when no entry has a clip of that name.
const SoundEntry* Find(const std::vector<SoundEntry>& entries, const std::string& clipName) {
  for (const SoundEntry& e : entries)
    if (e.clip->Name() == clipName) return &e;
  return nullptr;
}

// A snapshot of the names ready at this moment. A later call can return more, as the clips are
// filled in the meantime.
std::set<std::string> ReadyClips(const std::vector<SoundEntry>& entries) {
  std::set<std::string> ready;
  for (const SoundEntry& e : entries)
    if (e.clip->IsReady()) ready.insert(e.clip->Name());
  return ready;
}

TEST(SoundMakerTest, AScenesEntriesComeAtOnceAndOnlyItsSoundsAreMade) {
  // This mode does its work in frames, and no engine steps here, so the clips are certain to be
  // unmade when they are checked.
  SoundMaker maker(kDefaultSoundSeed, SoundMaker::Making::kBetweenFrames);
  const std::vector<SoundEntry> arena = maker.SoundsForScene(kArenaScene);
  ASSERT_FALSE(arena.empty());
  std::set<std::string> clipNames;
  for (const SoundEntry& e : arena) {
    EXPECT_FALSE(e.clip->IsReady()) << e.clip->Name() << ": nothing is made on the start path";
    EXPECT_TRUE(e.scenes & kArenaScene) << e.name;
    clipNames.insert(e.clip->Name());
  }
  // The set drops repeated names, so equal sizes mean that no two entries share a clip name.
  EXPECT_EQ(clipNames.size(), arena.size()) << "a clip of its own per entry";
  EXPECT_FALSE(Find(arena, "MainMenuTheme"));
  EXPECT_FALSE(maker.Done());

  // The menu shares the click with the arenas: one clip, asked for twice, made once.
  const std::vector<SoundEntry> menu = maker.SoundsForScene(kMenuScene);
  ASSERT_TRUE(Find(menu, "MainMenuTheme") && Find(menu, "ButtonClickSound"));
  // Compares the clips themselves and not their names: both scenes must hold the same object, so
  // that filling it once serves both.
  EXPECT_EQ(Find(menu, "ButtonClickSound")->clip, Find(arena, "ButtonClickSound")->clip);
  EXPECT_FALSE(Find(menu, "SwordSwing1"));
  EXPECT_EQ(maker.SoundsForScene(kArenaScene)[0].clip, arena[0].clip) << "asking again changes nothing";
}

TEST(SoundMakerTest, SoundsNotMadeYetAreNotWrittenOut) {
  SoundMaker maker(kDefaultSoundSeed, SoundMaker::Making::kBetweenFrames);
  const std::string dir = ::testing::TempDir() + "sound_maker_unmade";
  // Clears what an earlier run may have left, or the check for an empty directory would say
  // nothing about this one. That check throws if the path does not exist, so the writer has to
  // create the directory even when it writes no sound.
  std::filesystem::remove_all(dir);
  engine::Log log;
  log.SetEchoToStderr(false);
  log.StartCapture();
  engine::SetDefaultLog(&log);
  EXPECT_FALSE(WriteSoundsAsWav(maker.SoundsForScene(kMenuScene), dir));
  engine::SetDefaultLog(nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  EXPECT_TRUE(log.Contains("MainMenuTheme is not made yet"));
}

// Between frames (as without threads) the sounds are made a few milliseconds at the start of each
// frame: every short effect before any music, the gameplay intro before the rest of the music,
// each piece as the catalogue makes it at once.
TEST(SoundMakerTest, BetweenFramesTheSoundsAreMadeAFewMillisecondsAFrameInOrderOfNeed) {
  engine::TestWorld world;
  // Added as a system so that the world's steps drive it. The engine owns the maker and this is
  // only a reference to it.
  auto& maker = *world.engine().AddSystem<SoundMaker>(kDefaultSoundSeed, SoundMaker::Making::kBetweenFrames);
  const std::vector<SoundEntry> arena = maker.SoundsForScene(kArenaScene);
  std::size_t effects = 0;
  // One channel marks a short effect here and more than one marks music; each comparison adds 0 or
  // 1.
  for (const SoundEntry& e : arena) effects += e.clip->Channels() == 1;

  std::set<std::string> ready;
  int frames = 0;
  // The frame limit turns a maker that never gets to the intro into a failed assertion instead of
  // an endless loop.
  for (; frames < 100000 && !ReadyClips(arena).count("GameplayIntro"); ++frames) {
    world.Step();
    ready = ReadyClips(arena);
    std::size_t effectsReady = 0;
    for (const std::string& name : ready) effectsReady += Find(arena, name)->clip->Channels() == 1;
    // More clips ready than effects ready means some music is finished, and by then every effect
    // must be.
    if (ready.size() > effectsReady) {
      ASSERT_EQ(effectsReady, effects) << "music only after every effect";
    }
    EXPECT_FALSE(ready.count("GameplayTheme") || ready.count("GameOverTheme")) << "the intro first";
  }
  ASSERT_TRUE(ready.count("GameplayIntro"));
  EXPECT_GT(frames, 10) << "spread over frames";
  // MakeSamples takes a recipe's index, so the name is looked up first. The search has no end
  // check and relies on the recipe being in the list.
  std::size_t intro = 0;
  while (SoundRecipes()[intro].clipName != "GameplayIntro") ++intro;
  const engine::AudioClip& clip = *Find(arena, "GameplayIntro")->clip;
  const std::vector<std::int16_t> atOnce = engine::ToPcm16(MakeSamples(intro, kDefaultSoundSeed));
  EXPECT_TRUE(clip.Pcm16() == atOnce) << "the samples made at once";
  maker.Stop();
  world.Step(3);
  EXPECT_EQ(ReadyClips(arena), ready) << "nothing is made once stopped";
}

// Handed elsewhere (the browser's sound worker), every sound goes out in order of need; the answers fill their clips; a refused sound is made here, and a stray answer
// changes nothing.
TEST(SoundMakerTest, SoundsHandedElsewhereAreFilledByTheirAnswers) {
  engine::TestWorld world;
  auto& maker = *world.engine().AddSystem<SoundMaker>(kDefaultSoundSeed, SoundMaker::Making::kBetweenFrames);
  std::vector<std::size_t> sent;
  // The callback answers true to take a recipe on and false to refuse it. Refusing only "Dash"
  // gives one sound that the maker has to make itself.
  maker.MakeElsewhere([&](std::size_t recipe, std::uint64_t seed) {
    EXPECT_EQ(seed, kDefaultSoundSeed);
    if (SoundRecipes()[recipe].clipName == "Dash") return false;
    sent.push_back(recipe);
    return true;
  });
  const std::vector<SoundEntry> arena = maker.SoundsForScene(kArenaScene);
  // The one added to sent stands for the refused sound. A hundred frames is the most the handing
  // out may take.
  for (int frame = 0; frame < 100 && sent.size() + 1 < arena.size(); ++frame) world.Step();
  ASSERT_EQ(sent.size() + 1, arena.size()) << "all of them, but the refused one";
  EXPECT_EQ(SoundRecipes()[sent.back()].clipName, "GameOverTheme") << "in order of need";
  EXPECT_EQ(ReadyClips(arena), std::set<std::string>{"Dash"}) << "the refused one is made here";

  const std::size_t swing = sent.front();
  maker.Made(swing, engine::ToPcm16(MakeSamples(swing, kDefaultSoundSeed)));
  // A second answer for the same recipe, with other samples, must leave the first in place.
  maker.Made(swing, {1, 2, 3});
  const engine::AudioClip& clip = *Find(arena, SoundRecipes()[swing].clipName)->clip;
  EXPECT_TRUE(clip.Pcm16() == engine::ToPcm16(MakeSamples(swing, kDefaultSoundSeed))) << "a second answer is ignored";
  EXPECT_EQ(ReadyClips(arena).size(), 2u);
  // This recipe was accepted earlier, so a refusal may also come late; the next frame then makes
  // the sound here.
  maker.Refused(sent[1]);
  world.Step();
  EXPECT_TRUE(Find(arena, SoundRecipes()[sent[1]].clipName)->clip->IsReady()) << "refused, made here";
  // Answers every recipe sent, including the two whose clips are already filled, where the answer
  // is surplus. The rest become ready with two samples each, which is enough for Done().
  for (std::size_t recipe : sent) maker.Made(recipe, {0, 0});
  EXPECT_TRUE(maker.Done());
}

// The engine shuts down, and scenes change, while the worker is still making the music: the
// worker is joined, the clips not made stay silent, and nothing waits for them.
TEST(SoundMakerTest, ScenesChangeAndTheEngineShutsDownWhileTheWorkerRuns) {
  engine::TestWorld world;
  engine::Engine& e = world.engine();
  e.AddSystem<engine::AudioSystem>(std::make_unique<engine::NullAudioDevice>());
  const std::vector<SoundEntry> arena = SoundMaker::Of(e).SoundsForScene(kArenaScene);
  ASSERT_EQ(&SoundMaker::Of(e), e.GetSystem<SoundMaker>()) << "one maker per engine";
  auto playing = [&](const std::string& clipName) {
    // clipName is copied, because the parameter it comes from is gone once playing returns, while
    // the scene is opened later. arena is held by reference and outlives both scenes.
    return [&, clipName](engine::Engine& engine) {
      auto* source = engine.CreateObject("Music")->AddComponent<engine::AudioSource>();
      source->clip(Find(arena, clipName)->clip);
      source->loop(true);
      source->Play();
    };
  };
  e.RegisterScene("First", playing("GameplayTheme"));
  e.RegisterScene("Second", playing("GameOverTheme"));
  ASSERT_TRUE(e.OpenScene("First"));
  world.Step(2);
  e.LoadScene("Second");
  world.Step(2);
  e.LoadScene("First");
  world.Step();

  e.Shutdown();
  // Asking after the shutdown still gives entries, but their clips are never filled. WaitUntilDone
  // must return all the same and not wait for them.
  const std::vector<SoundEntry> menu = SoundMaker::Of(e).SoundsForScene(kMenuScene);
  SoundMaker::Of(e).WaitUntilDone();
  EXPECT_FALSE(Find(menu, "MainMenuTheme")->clip->IsReady()) << "asked for after the shutdown";
  world.Step(2);
}

// Destroyed while the main theme is being made, right after the intro: the theme is given up
// rather than waited for.
TEST(SoundMakerTest, AMakerDestroyedMidWayStopsItsWorker) {
  // No engine is involved: the worker thread alone makes the sounds. The short sleep in the loop
  // below notices the intro soon after it is finished, while the long theme after it is still
  // being made.
  auto maker = std::make_unique<SoundMaker>();
  const std::vector<SoundEntry> arena = maker->SoundsForScene(kArenaScene);
  while (!Find(arena, "GameplayIntro")->clip->IsReady()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  maker.reset();
  // The entries keep their clips usable after the maker is gone. Each clip is either not ready or
  // has frames, never marked ready while empty.
  for (const SoundEntry& e : arena) EXPECT_TRUE(!e.clip->IsReady() || e.clip->Frames() > 0) << e.clip->Name();
  EXPECT_FALSE(Find(arena, "GameOverTheme")->clip->IsReady()) << "never started";
  EXPECT_FALSE(Find(arena, "GameplayTheme")->clip->IsReady()) << "given up mid-way";
}

}  // namespace
}  // namespace content::sound
