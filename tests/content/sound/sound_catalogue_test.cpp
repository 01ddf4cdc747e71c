/*
 * Checks the whole set of game sounds: that each scene has what it needs, that levels, lengths and
 * loop points hold, and that the clips come out the same every time. The catalogue is built once
 * and shared read-only by the tests, which pick entries by name, tag or scene and measure their
 * samples. It also serves as the reference for the background maker, whose clips must appear in a
 * set order and match it to 16-bit precision. The last test writes the sounds out as WAV files.
 */
#include "support/output_folder.h"
#include "content/sound/sound_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <thread>

#include "content/sound/loudness.h"
#include "content/sound/sound_effects.h"
#include "content/sound/sound_maker.h"
#include "engine/synth/synth_math.h"

namespace content::sound {

using namespace engine::synth;
namespace {

class SoundCatalogueTest : public ::testing::Test {
 protected:
  // Built once for the suite, as every test reads the same entries and none changes them.
  static void SetUpTestSuite() { catalogue_ = new std::vector<SoundEntry>(BuildSoundCatalogue()); }
  static void TearDownTestSuite() {
    delete catalogue_;
    catalogue_ = nullptr;
  }
  static const std::vector<SoundEntry>& Catalogue() { return *catalogue_; }

  // The pointers lead into the shared catalogue and stay good until the suite is torn down. An
  // unknown name gives an empty list.
  static std::vector<const SoundEntry*> Named(const std::string& name) {
    std::vector<const SoundEntry*> found;
    for (const SoundEntry& e : Catalogue())
      if (e.name == name) found.push_back(&e);
    return found;
  }
  static std::vector<const SoundEntry*> Tagged(const std::string& tag) {
    std::vector<const SoundEntry*> found;
    for (const SoundEntry& e : Catalogue())
      if (e.tag == tag) found.push_back(&e);
    return found;
  }

 private:
  static std::vector<SoundEntry>* catalogue_;
};

std::vector<SoundEntry>* SoundCatalogueTest::catalogue_ = nullptr;

TEST_F(SoundCatalogueTest, EverySoundTheGameAsksForIsThereInItsScenes) {
  struct Required { const char* name; unsigned scene; int atLeast; };
  const Required byName[] = {
      {"MainMenuTheme", kMenuScene, 1},    {"ButtonClickSound", kMenuScene, 1},
      {"WeaponChangeSound", kMenuScene, 1}, {"SwordSwing", kArenaScene, 3},
      {"HeavySwordSwing", kArenaScene, 3}, {"SwordsCollision", kArenaScene, 3},
      {"Damage", kArenaScene, 3},           {"Death", kArenaScene, 3},
      {"GameOverTheme", kArenaScene, 1},    {"Dash", kArenaScene, 1},
      {"CoinPickup", kArenaScene, 1},       {"ButtonClickSound", kArenaScene, 1}};
  for (const Required& r : byName) {
    int count = 0;
    // The comparison adds 0 or 1, so this counts the variants that share a name within one scene.
    // ButtonClickSound is listed twice above because each scene must have it for itself.
    for (const SoundEntry& e : SoundsForScene(Catalogue(), r.scene)) count += e.name == r.name;
    EXPECT_GE(count, r.atLeast) << r.name << " in scene " << r.scene;
  }
  const std::vector<SoundEntry> arena = SoundsForScene(Catalogue(), kArenaScene);
  auto countTag = [&](const std::string& tag) {
    return std::count_if(arena.begin(), arena.end(), [&](const SoundEntry& e) { return e.tag == tag; });
  };
  EXPECT_GE(countTag("Footstep"), 3);
  EXPECT_EQ(countTag("GameplayMusicIntro"), 1);
  EXPECT_EQ(countTag("GameplayMusicMain"), 1);
  // A footstep only joins its group by tag, so none may also carry a group's name.
  for (const SoundEntry* e : Tagged("Footstep"))
    for (const char* name : {"SwordSwing", "HeavySwordSwing", "SwordsCollision", "Damage", "Death"})
      EXPECT_NE(e->name, name);
}

TEST_F(SoundCatalogueTest, EveryEntryHasItsOwnClipAndSaneSettings) {
  // Sets drop duplicates, so if two entries shared a clip or a clip name, the set would end up
  // smaller than the catalogue.
  std::set<const engine::AudioClip*> clips;
  std::set<std::string> clipNames;
  for (const SoundEntry& e : Catalogue()) {
    // Has to stop the test when a clip is missing, since the lines after it read through the
    // pointer.
    ASSERT_TRUE(e.clip) << e.name;
    clips.insert(e.clip.get());
    clipNames.insert(e.clip->Name());
    EXPECT_GT(e.volume, 0.0f) << e.name;
    EXPECT_LE(e.volume, 1.0f) << e.name;
    EXPECT_GE(e.pitch, 0.1f) << e.name;
    EXPECT_LE(e.pitch, 3.0f) << e.name;
    EXPECT_EQ(e.clip->SampleRate(), 48000) << e.name;
    EXPECT_NE(e.scenes, 0u) << e.name;
  }
  // Group members are played by clip, so each needs a clip of its own.
  EXPECT_EQ(clips.size(), Catalogue().size());
  EXPECT_EQ(clipNames.size(), Catalogue().size());
}

TEST_F(SoundCatalogueTest, EverySoundIsAudibleAndNeverClips) {
  for (const SoundEntry& e : Catalogue()) {
    const std::vector<float>& s = e.clip->Samples();
    ASSERT_FALSE(s.empty()) << e.clip->Name();
    EXPECT_GT(Rms(s), 0.03f) << e.clip->Name();
    // The peak must fall between 0.5 and 0.95: loud enough to use the range, with headroom left
    // below full scale.
    EXPECT_LE(Peak(s), 0.95f) << e.clip->Name();
    EXPECT_GT(Peak(s), 0.5f) << e.clip->Name();
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }))
        << e.clip->Name();
    // Effects begin and end at silence, so they never click on or off.
    if (!e.loop) {
      EXPECT_LT(std::fabs(s.front()), 0.01f) << e.clip->Name();
      EXPECT_LT(std::fabs(s.back()), 0.01f) << e.clip->Name();
    }
  }
}

// Heard in a match (file loudness and volume together): the clash of blades stands out over the
// hits, swings and the dash, the music sits under the fight and the footsteps lowest.
TEST_F(SoundCatalogueTest, TheMixPutsTheClashOnTopAndTheFootstepsUnderneath) {
  auto heard = [&](const std::string& name) {
    float loudest = -100.0f;
    // Volume is turned into decibels and added to the clip's own loudness: a volume of 0.5 takes
    // off about 6 dB. The loudest variant stands for the whole group, and a name with no entry
    // stays at -100.
    for (const SoundEntry* e : Named(name))
      loudest = std::max(loudest, GatedLoudnessDb(e->clip->Samples(), e->clip->Channels()) +
                                      20.0f * std::log10(e->volume));
    return loudest;
  };
  const float clash = heard("SwordsCollision");
  for (const char* quieter : {"SwordSwing", "HeavySwordSwing", "Dash", "GameplayTheme", "GameplayIntro"}) {
    SCOPED_TRACE(quieter);
    // A lead of 3 dB is about twice the power.
    EXPECT_GT(clash, heard(quieter) + 3.0f);
  }
  for (const char* louder : {"SwordSwing", "Dash", "Damage", "GameplayTheme"}) {
    SCOPED_TRACE(louder);
    EXPECT_GT(heard(louder), heard("Footstep1"));
  }
}

TEST_F(SoundCatalogueTest, MusicHasItsLengthsAndLoopFlags) {
  struct Music { const char* tagOrName; bool byTag; bool loop; double minSeconds, maxSeconds; };
  const Music pieces[] = {{"MainMenuTheme", false, true, 30, 60},
                          {"GameplayMusicIntro", true, false, 2, 10},
                          {"GameplayMusicMain", true, true, 30, 60},
                          {"GameOverTheme", false, true, 10, 20}};
  for (const Music& m : pieces) {
    const std::vector<const SoundEntry*> found = m.byTag ? Tagged(m.tagOrName) : Named(m.tagOrName);
    // Exactly one entry must match, which also makes the access to found[0] below valid.
    ASSERT_EQ(found.size(), 1u) << m.tagOrName;
    const SoundEntry& e = *found[0];
    EXPECT_EQ(e.loop, m.loop) << m.tagOrName;
    EXPECT_EQ(e.clip->Channels(), 2) << m.tagOrName;
    EXPECT_GE(e.clip->Length(), m.minSeconds) << m.tagOrName;
    EXPECT_LE(e.clip->Length(), m.maxSeconds) << m.tagOrName;
  }
}

// The step from the last frame to the first must look like any other step of the music.
TEST_F(SoundCatalogueTest, LoopingMusicRunsOnSeamlesslyAtItsLoopPoint) {
  for (const SoundEntry& e : Catalogue()) {
    if (!e.loop) continue;
    const std::vector<float>& s = e.clip->Samples();
    // Samples are interleaved in pairs, which relies on looping clips being stereo, as the test of
    // the music's lengths requires for the pieces it lists.
    const std::size_t frames = s.size() / 2;
    for (std::size_t c = 0; c < 2; ++c) {
      std::vector<float> steps;
      // Compares each frame with the one before it in the same channel, hence the offset of two
      // samples.
      for (std::size_t f = 1; f < frames; ++f) steps.push_back(std::fabs(s[2 * f + c] - s[2 * f - 2 + c]));
      // Puts the value at the 99th percentile in its sorted place without sorting everything: of
      // 1000 steps, the one at index 990. Using the percentile and not the maximum keeps one sharp
      // attack from excusing a click at the seam.
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
      const float typicalLargeStep = steps[steps.size() * 99 / 100];
      const float seam = std::fabs(s[c] - s[2 * (frames - 1) + c]);
      EXPECT_LE(seam, typicalLargeStep) << e.clip->Name() << " channel " << c;
      // The sound around the seam is as loud on both sides: nothing stops or starts there.
      const std::size_t window = 2400;
      // Sums the energy of the last 2400 frames and of the first 2400, which at 48000 frames a
      // second is 50 ms on each side of the seam.
      double before = 0.0, after = 0.0;
      for (std::size_t f = 0; f < window; ++f) {
        before += double(s[2 * (frames - 1 - f) + c]) * s[2 * (frames - 1 - f) + c];
        after += double(s[2 * f + c]) * s[2 * f + c];
      }
      // Checked in both directions, so neither side may be more than 10 dB louder than the other.
      // Silence on either side fails as well.
      EXPECT_GT(after, before * 0.1) << e.clip->Name();
      EXPECT_GT(before, after * 0.1) << e.clip->Name();
    }
  }
}

TEST_F(SoundCatalogueTest, SameSeedGivesTheSameSoundsAndAnotherSeedOthers) {
  const std::vector<SoundEntry> again = BuildSoundCatalogue();
  ASSERT_EQ(again.size(), Catalogue().size());
  for (std::size_t i = 0; i < again.size(); ++i)
    EXPECT_EQ(again[i].clip->Samples(), Catalogue()[i].clip->Samples()) << again[i].clip->Name();
  // The first pair differs only in the first argument and the second pair only in the second, so
  // each is shown to change the samples.
  EXPECT_NE(Footstep(1, 0), Footstep(2, 0));
  EXPECT_NE(SwordSwing(1, 0), SwordSwing(1, 1));
}

// The worker makes the arena's sounds in order of need (the short effects, then the intro, the
// main theme and the game-over theme) and each the same as the catalogue makes it, in 16 bits.
TEST_F(SoundCatalogueTest, TheMakerMakesTheArenaSoundsInOrderOfNeedAndAsTheCatalogueDoes) {
  SoundMaker maker;
  // The entries are listed while their clips are still being made. The loop below watches these
  // same clips become ready.
  const std::vector<SoundEntry> arena = maker.SoundsForScene(kArenaScene);
  auto ready = [&](const std::string& clipName) {
    for (const SoundEntry& e : arena)
      if (e.clip->Name() == clipName) return e.clip->IsReady();
    // An unlisted name is recorded as a failure, and the lambda still has to return something so
    // the loop can go on.
    ADD_FAILURE() << clipName << " is not listed";
    return true;
  };
  auto effectsReady = [&] {
    // One channel marks an effect here and two mark music, so the channel count must be known
    // before a clip is ready.
    for (const SoundEntry& e : arena)
      if (e.clip->Channels() == 1 && !e.clip->IsReady()) return false;
    return true;
  };
  while (!maker.Done()) {
    // Read from the last piece to the first, because the worker goes on meanwhile. If the intro
    // were read first, it and the main theme could both finish between the reads, and a correct
    // order would look wrong.
    const bool gameOver = ready("GameOverTheme"), main = ready("GameplayTheme"), intro = ready("GameplayIntro");
    EXPECT_TRUE(!gameOver || main) << "the game-over theme comes after the main theme";
    EXPECT_TRUE(!main || intro) << "the main theme comes after the intro";
    // The effects are looked at after the intro's state was read, for the same reason.
    EXPECT_TRUE(!intro || effectsReady()) << "the intro comes after every effect";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::vector<SoundEntry> expected = SoundsForScene(Catalogue(), kArenaScene);
  // The loop pairs entries by index, so both lists must have the same length and order.
  ASSERT_EQ(arena.size(), expected.size());
  for (std::size_t i = 0; i < arena.size(); ++i) {
    EXPECT_EQ(arena[i].name, expected[i].name);
    EXPECT_EQ(arena[i].clip->Name(), expected[i].clip->Name());
    // Kept in 16 bits: each sample within half a step of the catalogue's float one.
    const std::vector<float>& original = expected[i].clip->Samples();
    // Sizes must agree before the samples are compared one by one.
    ASSERT_EQ(arena[i].clip->Pcm16().size(), original.size()) << arena[i].clip->Name();
    float worst = 0.0f;
    for (std::size_t k = 0; k < original.size(); ++k)
      worst = std::max(worst, std::fabs(arena[i].clip->Sample(k) - original[k]));
    // Half a step of 1/32767 is about 0.000015. The extra 1e-7 leaves room for float rounding.
    EXPECT_LE(worst, 0.5f / 32767.0f + 1e-7f) << arena[i].clip->Name();
  }
}

// Also leaves every sound in the tests' output folder (sounds/) for listening and spectrograms.
TEST_F(SoundCatalogueTest, WritesEverySoundAsAWavFile) {
  const std::string dir = testsupport::OutputPath("sounds");
  ASSERT_TRUE(WriteSoundsAsWav(Catalogue(), dir));
  for (const SoundEntry& e : Catalogue()) {
    const std::filesystem::path file = dir + "/" + e.clip->Name() + ".wav";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    // A WAV header of 44 bytes, then two bytes for each sample of each channel: 48000 samples make
    // a file of 96044 bytes.
    EXPECT_EQ(std::filesystem::file_size(file), 44u + e.clip->Samples().size() * 2u) << file;
  }
}

}  // namespace
}  // namespace content::sound
