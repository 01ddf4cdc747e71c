/*
 * Checks the sound registry: the audio source it makes for each record, playing by name or by
 * clip, the static Instance, and the volume fades that run as coroutines. SoundScene supplies
 * frames of 0.05 s and silent clips of chosen length, so the tests judge playback by isPlaying and
 * fades by volume. Playback runs in unscaled time while fades wait in game time, so the two drift
 * apart once the time scale changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/audio_manager.h"
#include "sound_scene.h"

namespace {

using audio_test::Record;
using audio_test::SoundScene;

// Returns the state of the whole registry in record order, so a comparison also catches a record
// that started by mistake.
std::vector<bool> Playing(AudioManager& registry) {
  std::vector<bool> out;
  for (const Sound& s : registry.sounds) out.push_back(s.source->isPlaying());
  return out;
}

TEST(AudioManagerTest, CreationGivesEveryRecordItsOwnConfiguredPlayer) {
  SoundScene scene;
  Sound looped = Record("Theme", "Music", 2.0, 0.35f, true);
  looped.pitch = 1.5f;
  // Two records share the name Dash and the middle one has its own volume, pitch and loop flag, so
  // a player shared by name or left at its defaults would show up.
  AudioManager* registry = scene.Build({Record("Dash", "SFX", 0.2, 0.7f), looped, Record("Dash", "SFX")});

  EXPECT_EQ(AudioManager::Instance(), registry);
  std::vector<engine::AudioSource*> players = registry->gameObject()->GetComponents<engine::AudioSource>();
  ASSERT_EQ(players.size(), 3u);
  for (size_t i = 0; i < players.size(); ++i) {
    const Sound& record = registry->sounds[i];
    // Players are added in record order, so component i on the object belongs to record i.
    EXPECT_EQ(record.source.get(), players[i]) << "record " << i;
    EXPECT_EQ(players[i]->clip(), record.clip);
    EXPECT_FLOAT_EQ(players[i]->volume(), record.volume);
    EXPECT_FLOAT_EQ(players[i]->pitch(), record.pitch);
    EXPECT_EQ(players[i]->loop(), record.loop);
    EXPECT_FALSE(players[i]->isPlaying()) << "nothing plays on creation";
  }
}

TEST(AudioManagerTest, InstanceIsTheTaggedRegistryAndEndsWithItsScene) {
  SoundScene scene;
  AudioManager* first = scene.Build({Record("A", "SFX")});
  EXPECT_EQ(AudioManager::Instance(), first);
  // Building a new scene destroys the old one, so the first pointer must not be dereferenced after
  // this.
  scene.world().Build([](engine::Engine& e) { e.CreateObject("Empty"); });
  EXPECT_EQ(AudioManager::Instance(), nullptr) << "a registry destroyed with its scene reads as none";
}

TEST(AudioManagerTest, AnUntaggedRegistryLogsOnceAndServesItself) {
  SoundScene scene;
  AudioManager* registry = nullptr;
  scene.world().Build([&](engine::Engine& e) {
    registry = e.CreateObject("Sounds")->AddComponent<AudioManager>();
    // The records are assigned after AddComponent and still get their players, so the registry
    // cannot set itself up inside that call.
    registry->sounds = {Record("A", "SFX")};
  });
  EXPECT_EQ(AudioManager::Instance(), registry);
  EXPECT_EQ(scene.world().log().Count("No AudioManager on an object tagged AudioManager"), 1);
  registry->Play("A");
  EXPECT_TRUE(registry->sounds[0].source->isPlaying());
}

TEST(AudioManagerTest, ACopiedRegistryKeepsOnePlayerPerRecordOfItsOwn) {
  SoundScene scene;
  AudioManager* original = scene.Build({Record("A", "SFX"), Record("B", "SFX")});
  engine::GameObject* copy = scene.world().engine().Instantiate(original->gameObject());
  AudioManager* copied = copy->GetComponent<AudioManager>();
  // Two records must give exactly two sources: no second set beside cloned ones, and, as the loop
  // below checks, no reference back to the original's object.
  ASSERT_EQ(copy->GetComponents<engine::AudioSource>().size(), 2u);
  for (const Sound& record : copied->sounds) EXPECT_EQ(record.source->gameObject(), copy);
  copied->Play("B");
  EXPECT_TRUE(copied->sounds[1].source->isPlaying());
  EXPECT_FALSE(original->sounds[1].source->isPlaying());
}

TEST(AudioManagerTest, PlayByNameStartsTheFirstRecordOfThatName) {
  SoundScene scene;
  AudioManager* registry = scene.Build({Record("Hit", "SFX"), Record("Hit", "SFX"), Record("Other", "SFX")});
  registry->Play("Hit");
  EXPECT_EQ(Playing(*registry), (std::vector<bool>{true, false, false}));
  // Both Hit records have clips of the same name, but Record makes a separate clip object for
  // each. The lookup goes by the object, so it reaches index 1 while index 0 plays on.
  registry->Play(registry->sounds[1].clip);
  EXPECT_EQ(Playing(*registry), (std::vector<bool>{true, true, false})) << "a later namesake plays by clip";
}

TEST(AudioManagerTest, PlayByClipStartsTheFirstRecordHoldingIt) {
  SoundScene scene;
  Sound first = Record("A", "SFX");
  Sound second = Record("B", "SFX");
  second.clip = first.clip;
  // C stands in front without the shared clip, so the expected index 1 shows a match by clip, with
  // the search ending before B.
  AudioManager* registry = scene.Build({Record("C", "SFX"), first, second});
  registry->Play(first.clip);
  EXPECT_EQ(Playing(*registry), (std::vector<bool>{false, true, false}));
}

TEST(AudioManagerTest, UnknownNamesAndClipsLogOneLineAndPlayNothing) {
  SoundScene scene;
  AudioManager* registry = scene.Build({Record("Hit", "SFX")});
  struct Case {
    std::function<void()> call;
    const char* line;
  };
  // Names are case-sensitive, so hit does not find Hit. An unknown clip is reported under its own
  // name.
  const std::vector<Case> cases = {
      {[&] { registry->Play("Missing"); }, "Sound: Missing Not found!"},
      {[&] { registry->Play("hit"); }, "Sound: hit Not found!"},
      {[&] { registry->Play(audio_test::Clip("Stray")); }, "Sound: Stray Not found!"},
  };
  for (const Case& c : cases) {
    // Clearing the capture for each case lets the size check below prove that the expected line is
    // the only one logged.
    scene.world().log().ClearCapture();
    c.call();
    EXPECT_EQ(scene.world().log().Count(c.line), 1) << c.line;
    EXPECT_EQ(scene.world().log().Captured().size(), 1u) << c.line;
    EXPECT_FALSE(registry->sounds[0].source->isPlaying()) << c.line;
  }
}

TEST(AudioManagerTest, PlayingEndsWithTheClipAndPlayingAgainRestarts) {
  SoundScene scene;
  AudioManager* registry = scene.Build({Record("Hit", "SFX", 0.5)});
  engine::AudioSource& player = *registry->sounds[0].source;
  registry->Play("Hit");
  scene.world().StepSeconds(0.3);
  EXPECT_TRUE(player.isPlaying());
  // The clip lasts 0.5 s, so without a restart it would end 0.2 s from here. Restarted, it has
  // played 0.3 s at the next check and runs out before the last one.
  registry->Play("Hit");
  scene.world().StepSeconds(0.3);
  EXPECT_TRUE(player.isPlaying()) << "restarted from the beginning, so 0.2 s are left";
  scene.world().StepSeconds(0.3);
  EXPECT_FALSE(player.isPlaying());
}

// Volumes read after every fade step (one step per 0.1 s of game time; frames of 0.05 s).
std::vector<float> FadeSteps(SoundScene& scene, bool fadeIn, float step, int steps) {
  AudioManager& registry = scene.registry();
  // Only record 0 is faded, so callers put the music track first.
  Sound& track = registry.sounds[0];
  registry.StartCoroutine(fadeIn ? registry.MusicFadeIn(track, step) : registry.MusicFadeOut(track, step));
  // Starting the coroutine runs it up to its first wait, so the first step is already in this
  // reading. That is why the loop below starts at 1; its two frames of 0.05 s make one step.
  std::vector<float> volumes{track.source->volume()};
  for (int i = 1; i < steps; ++i) {
    scene.world().Step(2);
    volumes.push_back(track.source->volume());
  }
  return volumes;
}

TEST(AudioManagerTest, FadeInRisesByStepsAndMayEndAboveTheTarget) {
  struct Case {
    float volume;
    float step;
    std::vector<float> volumes;
  };
  // The target is compared before each rise, so a fade may overshoot by less than one step: target
  // 0.35 with step 0.1 still rises from 0.3 to 0.4. With target 1.0 and step 0.3 the fourth rise
  // ends at 1.0 and not 1.2.
  const std::vector<Case> cases = {
      {0.35f, 0.1f, {0.1f, 0.2f, 0.3f, 0.4f}},
      {1.0f, 0.3f, {0.3f, 0.6f, 0.9f, 1.0f}},
      {0.5f, 0.25f, {0.25f, 0.5f}},
  };
  for (const Case& c : cases) {
    // A new scene for each case makes the routine counts below start from zero.
    SoundScene scene;
    scene.Build({Record("Theme", "Music", 5.0, c.volume, true)});
    std::vector<float> volumes = FadeSteps(scene, true, c.step, int(c.volumes.size()));
    for (size_t i = 0; i < volumes.size(); ++i) EXPECT_NEAR(volumes[i], c.volumes[i], 1e-5f) << c.volume << " step " << i;
    EXPECT_EQ(scene.world().engine().routineCount(), 1u) << "the last step still waits";
    // One more wait of 0.1 s has to pass before the routine sees that the target is reached and
    // ends without another rise.
    scene.world().Step(2);
    EXPECT_EQ(scene.world().engine().routineCount(), 0u) << "ends once the volume reaches the target";
    EXPECT_NEAR(scene.player(0).volume(), c.volumes.back(), 1e-5f);
    EXPECT_FALSE(scene.player(0).isPlaying()) << "a fade does not start the player";
  }
}

TEST(AudioManagerTest, FadeInOfASilentTrackEndsAtOnce) {
  SoundScene scene;
  scene.Build({Record("Theme", "Music", 5.0, 0.0f)});
  scene.registry().StartCoroutine(scene.registry().MusicFadeIn(scene.record(0), 0.1f));
  // The target is 0, so the volume has reached it before the first wait and the routine finishes
  // inside StartCoroutine.
  EXPECT_EQ(scene.world().engine().routineCount(), 0u);
  EXPECT_FLOAT_EQ(scene.player(0).volume(), 0.0f);
}

TEST(AudioManagerTest, FadeOutReachesSilenceAndHoldsItWithoutStopping) {
  SoundScene scene;
  scene.Build({Record("Theme", "Music", 5.0, 1.0f, true)});
  scene.registry().Play("Theme");
  // The first step is taken at the start, so index i holds the volume after i + 1 steps: index 18
  // is 1.0 - 19 * 0.05 = 0.05, and index 19 is silence.
  std::vector<float> volumes = FadeSteps(scene, false, 0.05f, 21);
  EXPECT_NEAR(volumes[0], 0.95f, 1e-5f);
  EXPECT_NEAR(volumes[18], 0.05f, 1e-5f);
  EXPECT_GT(volumes[18], 0.0f) << "19 steps leave it audible";
  // Repeated float subtraction need not land on zero exactly, so the exact comparison requires the
  // volume to be held at 0.
  EXPECT_EQ(volumes[19], 0.0f) << "silent after 20 steps (2 s)";
  scene.world().StepSeconds(5.0);
  EXPECT_EQ(scene.player(0).volume(), 0.0f);
  // Unlike a fade-in, a fade-out does not end at its target; it goes on holding the volume down.
  EXPECT_EQ(scene.world().engine().routineCount(), 1u) << "still running until the scene ends";
  EXPECT_TRUE(scene.player(0).isPlaying()) << "the player is never stopped";
}

TEST(AudioManagerTest, FadesStandStillWhileTheGameIsPausedAndStretchWithTheTimeScale) {
  SoundScene scene;
  scene.Build({Record("Theme", "Music", 5.0, 1.0f, true)});
  scene.world().time().timeScale(0.0f);
  scene.registry().StartCoroutine(scene.registry().MusicFadeIn(scene.record(0), 0.1f));
  const float first = scene.player(0).volume();
  EXPECT_NEAR(first, 0.1f, 1e-6f) << "the routine runs to its first wait when started";
  scene.world().StepSeconds(3.0);
  EXPECT_EQ(scene.player(0).volume(), first) << "no step while paused";

  scene.world().time().timeScale(0.5f);
  // At half speed a frame adds 0.025 s of game time. Three frames give 0.075 s, short of the 0.1 s
  // wait, and the fourth completes it.
  scene.world().Step(3);
  EXPECT_EQ(scene.player(0).volume(), first) << "0.1 s of game time takes 0.2 s at half speed";
  scene.world().Step(1);
  EXPECT_NEAR(scene.player(0).volume(), 0.2f, 1e-6f);
}

}  // namespace
