/*
 * Checks the component that turns gameplay events into sounds and runs the arena music from intro
 * to main theme to game over. Each test opens a scene through the fixture, with the handler
 * created behind the registry, and reads the registry's players by record position. Settings have
 * to be stored before Open, because the handler takes them up when the scene starts. Most timings
 * follow from frames of 0.05 s and fades that step every 0.1 s.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/gameplay_sound_events_handler.h"
#include "sound_scene.h"

namespace {

using audio_test::Record;
using audio_test::SoundScene;

// Record positions in the arena registry below.
enum : size_t {
  // The order must match the list in ArenaSounds entry by entry. kRecordCount comes last, so it
  // equals the number of records, 15; a new record needs a new name at the same position.
  kStepA, kTaggedSwing, kSwingA, kSwingB, kHeavySwing, kClash, kDamageA, kDamageB, kDeath,
  kMain, kIntro, kGameOver, kDash, kCoin, kClick, kRecordCount
};

// SwordSwing appears once with the tag Footstep and twice with SFX, which separates grouping by
// tag from grouping by name. The three music volumes 0.8, 0.5 and 1.0 differ, so a test can tell
// whose volume a fade ran to.
std::vector<Sound> ArenaSounds(bool introLoops = false, double introSeconds = 1.0) {
  return {
      Record("StepGrass", "Footstep"),
      Record("SwordSwing", "Footstep"),
      Record("SwordSwing", "SFX"),
      Record("SwordSwing", "SFX"),
      Record("HeavySwordSwing", "SFX"),
      Record("SwordsCollision", "SFX"),
      Record("Damage", "SFX"),
      Record("Damage", "SFX"),
      Record("Death", "SFX"),
      Record("GameplayMain", "GameplayMusicMain", 4.0, 0.8f, true),
      Record("GameplayIntro", "GameplayMusicIntro", introSeconds, 0.5f, introLoops),
      Record("GameOverTheme", "Music", 30.0, 1.0f, true),
      Record("Dash", "SFX"),
      Record("CoinPickup", "SFX"),
      Record("ButtonClickSound", "SFX"),
  };
}

class GameplaySoundEventsTest : public ::testing::Test {
 protected:
  GameplaySoundEventsHandler* Open(std::vector<Sound> sounds = ArenaSounds(), bool withSaveSystem = true) {
    scene.Build(std::move(sounds), {}, [&](engine::Engine& e) {
      engine::GameObject* gm = e.CreateObject("GM");
      gm->tag("GM");
      handler = gm->AddComponent<GameplaySoundEventsHandler>();
    }, withSaveSystem);
    // This frame starts the music, so a test finds the intro already playing and its fade one step
    // in.
    scene.world().Step();
    return handler;
  }
  // Leaves the main theme and the intro alone, since they run without any event and would
  // otherwise mix into the effect checks.
  void StopEffects() {
    for (size_t i = 0; i < scene.registry().sounds.size(); ++i)
      if (i != kMain && i != kIntro) scene.player(i).Stop();
  }
  std::set<size_t> PlayingEffects() {
    std::set<size_t> out;
    for (size_t i = 0; i < scene.registry().sounds.size(); ++i)
      if (i != kMain && i != kIntro && scene.player(i).isPlaying()) out.insert(i);
    return out;
  }

  SoundScene scene;
  GameplaySoundEventsHandler* handler = nullptr;
};

TEST_F(GameplaySoundEventsTest, EachEventPlaysOnlyMembersOfItsGroupAndReachesThemAll) {
  Open();
  struct Case {
    const char* operation;
    const char* event;
    std::set<size_t> members;
  };
  const std::vector<Case> cases = {
      {"PlaySound", "Footstep", {kStepA, kTaggedSwing}},
      {"PlaySound", "SwordsCollision", {kClash}},
      {"PlaySound", "Damage", {kDamageA, kDamageB}},
      {"PlaySound", "Death", {kDeath}},
      {"PlaySwordSwing", "Sword", {kSwingA, kSwingB}},
      {"PlaySwordSwing", "HeavySword", {kHeavySwing}},
  };
  for (const Case& c : cases) {
    std::set<size_t> reached;
    // The choice within a group varies between calls, so repeated calls are needed to see every
    // member. If two members are equally likely, the chance of missing one in 40 calls is 2 *
    // 0.5^40.
    for (int i = 0; i < 40; ++i) {
      // Stopping the earlier effects means that the one player found afterwards was started by
      // this call.
      StopEffects();
      ASSERT_TRUE(handler->CallOperation(c.operation, std::string(c.event)));
      const std::set<size_t> playing = PlayingEffects();
      ASSERT_EQ(playing.size(), 1u) << c.event;
      reached.insert(*playing.begin());
    }
    EXPECT_EQ(reached, c.members) << c.event << ": a \"Footstep\" tag wins over the name";
  }
  EXPECT_EQ(scene.world().log().Captured().size(), 0u);
}

TEST_F(GameplaySoundEventsTest, UnknownEventStringsPlayNothingAndLogNothing) {
  Open();
  StopEffects();
  scene.world().log().ClearCapture();
  // Events must match exactly. The list tries a wrong case, an event of the other operation, a
  // record name, an empty string and a trailing space.
  for (const char* event : {"footstep", "Sword", "HeavySwordSwing", "", "Death "}) handler->PlaySound(event);
  for (const char* event : {"sword", "Damage", "SwordSwing", ""}) handler->PlaySwordSwing(event);
  EXPECT_TRUE(PlayingEffects().empty());
  EXPECT_TRUE(scene.world().log().Captured().empty());
}

TEST_F(GameplaySoundEventsTest, EmptyGroupsPlayNothing) {
  // Only the two music records exist here, so every effect group is empty and choosing from it
  // must end quietly.
  Open({Record("GameplayMain", "GameplayMusicMain", 4.0, 0.8f, true), Record("GameplayIntro", "GameplayMusicIntro")});
  scene.world().log().ClearCapture();
  for (const char* event : {"Footstep", "SwordsCollision", "Damage", "Death"}) handler->PlaySound(event);
  for (const char* event : {"Sword", "HeavySword"}) handler->PlaySwordSwing(event);
  EXPECT_TRUE(scene.world().log().Captured().empty());
}

TEST_F(GameplaySoundEventsTest, SoundOffMutesEverythingButTheGameplayMusicForTheScene) {
  scene.StoreSettings(/*musicIsActive=*/true, /*soundsIsActive=*/false);
  Open();
  for (size_t i = 0; i < kRecordCount; ++i)
    EXPECT_EQ(scene.player(i).mute(), i != kMain && i != kIntro) << scene.record(i).name;
  EXPECT_TRUE(scene.player(kIntro).isPlaying());

  scene.registry().Play("Dash");
  handler->ButtonClickSound();
  handler->PlaySound("Damage");
  scene.world().Step(5);
  EXPECT_TRUE(scene.player(kDash).isPlaying() && scene.player(kDash).mute()) << "plays silently";
  EXPECT_TRUE(scene.player(kClick).mute());
  // Damage may have chosen either record, so both have to be muted.
  EXPECT_TRUE(scene.player(kDamageA).mute() && scene.player(kDamageB).mute());
}

TEST_F(GameplaySoundEventsTest, SoundOnMutesNothing) {
  Open();
  for (size_t i = 0; i < kRecordCount; ++i) EXPECT_FALSE(scene.player(i).mute()) << scene.record(i).name;
}

TEST_F(GameplaySoundEventsTest, MusicOffStartsNoGameplayMusic) {
  scene.StoreSettings(/*musicIsActive=*/false, /*soundsIsActive=*/true);
  Open();
  // This is longer than the intro's one second, so a main theme that merely waited for a silent
  // intro would have started by now.
  scene.world().StepSeconds(3.0);
  for (size_t i = 0; i < kRecordCount; ++i) EXPECT_FALSE(scene.player(i).isPlaying()) << scene.record(i).name;
  EXPECT_FLOAT_EQ(scene.player(kIntro).volume(), 0.5f) << "no fade either";
}

TEST_F(GameplaySoundEventsTest, IntroFadesInAndTheMainThemeFollowsTheFrameItStops) {
  Open(ArenaSounds(false, 1.0));
  engine::AudioSource& intro = scene.player(kIntro);
  engine::AudioSource& main = scene.player(kMain);
  EXPECT_TRUE(intro.isPlaying());
  EXPECT_FALSE(main.isPlaying());
  EXPECT_NEAR(intro.volume(), 0.1f, 1e-6f) << "rises from silence";
  scene.world().StepSeconds(0.5);
  // The steps run 0.1, 0.2, 0.3, 0.4, 0.5. The first came when the fade started, so the other four
  // take 0.4 s and the volume then stays at its target.
  EXPECT_NEAR(intro.volume(), 0.5f, 1e-5f) << "its configured volume after five steps";

  int frames = 0;
  // The limit of 100 frames, or 5 s, keeps the loop finite if the intro never stops. Checking the
  // main theme before each frame shows that the two do not overlap.
  while (intro.isPlaying() && frames++ < 100) {
    EXPECT_FALSE(main.isPlaying());
    scene.world().Step();
  }
  EXPECT_TRUE(main.isPlaying()) << "started in the frame that found the intro stopped";
  EXPECT_FLOAT_EQ(main.volume(), 0.8f) << "at its own volume, without a fade";
  scene.world().StepSeconds(10.0);
  EXPECT_TRUE(main.isPlaying()) << "the main theme loops";
}

// The arena's music is made in the background: an intro not made yet when the arena opens waits
// for its samples and is then heard whole before the main theme.
TEST_F(GameplaySoundEventsTest, AnIntroStillBeingMadeIsHeardWholeBeforeTheMainTheme) {
  std::vector<Sound> sounds = ArenaSounds(false, 1.0);
  const std::shared_ptr<engine::AudioClip> late = engine::AudioClip::MakePending("GameplayIntro_late");
  // The clip is exchanged before Open, because the registry hands each record's clip to its player
  // on creation.
  sounds[kIntro].clip = late;
  Open(std::move(sounds));
  engine::AudioSource& intro = scene.player(kIntro);
  engine::AudioSource& main = scene.player(kMain);
  scene.world().StepSeconds(3.0);
  EXPECT_TRUE(intro.isPlaying()) << "waiting for its samples";
  EXPECT_FALSE(main.isPlaying());

  // One sample rate's worth of samples makes one second. The 3 s of waiting must not count as
  // playback, so the intro still plays after 0.9 s and has ended after 1.1 s.
  late->Fill(std::vector<float>(engine::AudioClip::kDefaultSampleRate, 0.0f));
  scene.world().StepSeconds(0.9);
  EXPECT_TRUE(intro.isPlaying()) << "all of its second plays";
  EXPECT_FALSE(main.isPlaying());
  scene.world().StepSeconds(0.2);
  EXPECT_FALSE(intro.isPlaying());
  EXPECT_TRUE(main.isPlaying());
}

TEST_F(GameplaySoundEventsTest, ALoopingIntroKeepsTheMainThemeFromStarting) {
  Open(ArenaSounds(/*introLoops=*/true, 1.0));
  // Five seconds are several rounds of the one-second intro; since it never stops, the main
  // theme's turn does not come.
  scene.world().StepSeconds(5.0);
  EXPECT_TRUE(scene.player(kIntro).isPlaying());
  EXPECT_FALSE(scene.player(kMain).isPlaying());
}

TEST_F(GameplaySoundEventsTest, GameOverFadesTheMusicOutAndTheGameOverThemeInSlowly) {
  Open(ArenaSounds(false, 0.5));
  // The intro lasts 0.5 s, so the main theme has taken over by the end of this second.
  scene.world().StepSeconds(1.0);
  ASSERT_TRUE(scene.player(kMain).isPlaying());
  handler->PlayGameOverMusic();
  engine::AudioSource& theme = scene.player(kGameOver);
  EXPECT_TRUE(theme.isPlaying());
  EXPECT_NEAR(theme.volume(), 0.005f, 1e-6f);
  // Both fades take their first step inside the call, so the main theme is already at 0.8 - 0.05 =
  // 0.75.
  EXPECT_NEAR(scene.player(kMain).volume(), 0.75f, 1e-5f);

  scene.world().StepSeconds(2.0);
  // Two seconds add 20 steps to the first one: 21 * 0.005 = 0.105. The main theme needs 16 steps
  // of 0.05 from 0.8, so it is silent by then.
  EXPECT_NEAR(theme.volume(), 0.105f, 1e-4f) << "0.005 every 0.1 s";
  EXPECT_EQ(scene.player(kMain).volume(), 0.0f);
  EXPECT_TRUE(scene.player(kMain).isPlaying()) << "faded, not stopped";
  scene.world().StepSeconds(20.0);
  // The theme needs 200 steps of 0.005, about 20 s, and 22 s have passed since the call.
  EXPECT_FLOAT_EQ(theme.volume(), 1.0f);
  EXPECT_EQ(scene.player(kMain).volume(), 0.0f);
}

TEST_F(GameplaySoundEventsTest, DeathDuringTheIntroLeavesTheLaterMainThemeSilent) {
  Open(ArenaSounds(false, 3.0));
  scene.world().StepSeconds(0.5);
  handler->PlayGameOverMusic();
  scene.world().StepSeconds(0.3);
  EXPECT_GT(scene.player(kIntro).volume(), 0.0f);
  EXPECT_LT(scene.player(kIntro).volume(), 0.5f) << "the intro is fading out";
  // More than 3.5 s have now passed since the scene opened, so the 3 s intro is over and the main
  // theme has had its turn.
  scene.world().StepSeconds(2.7);
  EXPECT_FALSE(scene.player(kIntro).isPlaying());
  EXPECT_TRUE(scene.player(kMain).isPlaying()) << "still follows the intro";
  // The fade-out began before this player started and keeps running, so the theme starts without
  // being heard.
  EXPECT_EQ(scene.player(kMain).volume(), 0.0f) << "held silent by its fade-out";
  scene.world().StepSeconds(1.0);
  EXPECT_EQ(scene.player(kMain).volume(), 0.0f);
}

TEST_F(GameplaySoundEventsTest, GameOverWithoutMusicFadesNothingButStillPlaysTheTheme) {
  scene.StoreSettings(/*musicIsActive=*/false, /*soundsIsActive=*/true);
  Open();
  handler->PlayGameOverMusic();
  EXPECT_TRUE(scene.player(kGameOver).isPlaying()) << "the caller decides by the music flag";
  // With the music on, the intro and the main theme would each be fading as well.
  EXPECT_EQ(scene.world().engine().routineCount(), 1u) << "only the theme's fade-in";
}

TEST_F(GameplaySoundEventsTest, ButtonClickPlaysTheClickRecord) {
  Open();
  EXPECT_TRUE(handler->CallOperation("ButtonClickSound"));
  EXPECT_TRUE(scene.player(kClick).isPlaying());
}

TEST_F(GameplaySoundEventsTest, WithoutASaveSystemTheDefaultsHold) {
  // Without the component no settings can be loaded, so the handler logs once and treats both
  // music and sound as on.
  Open(ArenaSounds(), /*withSaveSystem=*/false);
  EXPECT_EQ(scene.world().log().Count("no SaveSystem"), 1);
  EXPECT_TRUE(scene.player(kIntro).isPlaying()) << "music on by default";
  EXPECT_FALSE(scene.player(kDash).mute()) << "sound on by default";
}

}  // namespace
