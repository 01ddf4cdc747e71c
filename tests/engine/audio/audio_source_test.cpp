/*
 * Tests playback through AudioSource components, which act on voices of the mixer inside an
 * AudioSystem. The fixture adds the system over a NullAudioDevice, so no sound hardware is needed
 * and world steps move playback along. A source holds a voice even before it plays and gives it
 * back when it is destroyed or its scene is replaced, and the tests count voices to check that.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"
#include "engine/backends/headless/test_world.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

// 24000 samples at the default 48000 per second last 0.5 s, five of the fixture's 0.1 s frames.
ClipRef HalfSecond() { return AudioClip::Make("half", std::vector<float>(24000, 0.1f)); }

class AudioSourceTest : public ::testing::Test {
 protected:
  // Without the system a source stays silent, as the last test shows, so it is added before any
  // source is made.
  AudioSourceTest() {
    system_ = world_.engine().AddSystem<AudioSystem>(std::make_unique<NullAudioDevice>());
  }
  AudioSource* MakeSource(const std::string& name = "Player") {
    AudioSource* source = nullptr;
    world_.Build([&](Engine& engine) {
      source = engine.CreateObject(name)->AddComponent<AudioSource>();
      source->clip(HalfSecond());
    });
    return source;
  }

  TestWorld world_{1, 0.1f};
  AudioSystem* system_ = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthInUnscaledTimeEvenWhenPaused) {
  for (float timeScale : {1.0f, 0.0f}) {
    AudioSource* source = MakeSource();
    world_.time().timeScale(timeScale);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    world_.Step(4);
    EXPECT_TRUE(source->isPlaying()) << "time scale " << timeScale;
    world_.Step(1);
    EXPECT_FALSE(source->isPlaying()) << "time scale " << timeScale;
  }
}

TEST_F(AudioSourceTest, SettingsAreHeldAndReachTheMixer) {
  AudioSource* source = MakeSource();
  source->volume(1.5f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  source->volume(-2.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  source->volume(0.35f);
  source->pitch(2.0f);
  source->loop(true);
  source->mute(true);
  EXPECT_FLOAT_EQ(source->volume(), 0.35f);
  const Mixer& mixer = system_->mixer();
  ASSERT_EQ(mixer.VoicesInUse(), 1);
  // Names the voice by hand: this is the id of the first voice a fresh mixer gives out, so it fits
  // while the test makes a single source.
  const VoiceId voice{0, 1};
  EXPECT_FLOAT_EQ(mixer.Volume(voice), 0.35f);
  EXPECT_FLOAT_EQ(mixer.Pitch(voice), 2.0f);
  EXPECT_TRUE(mixer.Loop(voice));
  EXPECT_TRUE(mixer.Mute(voice));
  source->Play();
  // 20 frames are 2 s, four times the clip, so just looping can keep it playing.
  world_.Step(20);
  EXPECT_TRUE(source->isPlaying());  // looping
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, CopiesTakeTheSettingsButPlayOnTheirOwnVoice) {
  AudioSource* source = MakeSource();
  source->volume(0.5f);
  source->loop(true);
  GameObject* copy = world_.engine().Instantiate(source->gameObject());
  AudioSource* copied = copy->GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(system_->mixer().VoicesInUse(), 2);
  EXPECT_FLOAT_EQ(copied->volume(), 0.5f);
  EXPECT_TRUE(copied->loop());
  EXPECT_EQ(copied->clip(), source->clip());
  copied->Play();
  EXPECT_TRUE(copied->isPlaying());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedOrSwitchedOffPlayersFallSilent) {
  AudioSource* source = MakeSource();
  source->loop(true);
  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  world_.engine().Destroy(source->gameObject());
  world_.Step();
  EXPECT_EQ(system_->mixer().VoicesInUse(), 0);
  // A scene change gives back every player's voice.
  MakeSource();
  // Building again replaces the scene with the first source, so one voice is in use, not two.
  MakeSource();
  EXPECT_EQ(system_->mixer().VoicesInUse(), 1);
}

TEST(AudioSourceWithoutSoundTest, LogsOnceAndStaysSilent) {
  TestWorld world;
  AudioSource* source = nullptr;
  world.Build([&](Engine& engine) {
    source = engine.CreateObject("Player")->AddComponent<AudioSource>();
  });
  source->clip(HalfSecond());
  // Setting the clip and playing both run without a system, yet one line is logged.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(world.log().Count("no audio system"), 1);
}

}  // namespace
}  // namespace engine
