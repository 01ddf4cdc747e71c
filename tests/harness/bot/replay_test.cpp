/*
 * Checks that a match can be rebuilt from its seed, scene and recorded input, and that unfit
 * recording files are refused. Play is the shared path: it runs one match in a fresh engine,
 * driven either by the bot while recording or by the replayer, and returns the outcome for
 * comparison. The replay tests use it directly, through a file written and read back, or with kept
 * golden files; the match recorded after a menu drives its frames by hand because they are uneven.
 * The remaining tests feed InputRecording::Read bad files and look at its result and its reason.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "bot_world.h"
#include "content/arenas/arena_scenery.h"
#include "harness/bot/input_replayer.h"
#include "engine/services/match_recorder.h"
#include "engine/store/preferences.h"
#include "persistence/save.h"

namespace {

constexpr int kMaxFrames = 8 * 60 * 60;
// This lies in the source tree, so writing the golden files replaces the kept ones in place.
const std::string kGoldenDir = std::string(STEELWAVE_SOURCE_DIR) + "/tests/harness/bot/golden/";

// Plays from a fresh engine with the recording's seed: the bot when `bot` is set (recording into
// `recording`), else the recording's input. Returns the finished match's outcome.
content::bot::MatchOutcome Play(content::bot::InputRecording& recording, bool bot) {
  // Recording and replay both seed the world from the recording, so the game draws the same random
  // numbers in each.
  bot_test::BotWorld w(recording.seed);
  EXPECT_TRUE(w.content) << w.contentError;
  engine::Engine& e = w.engine();
  engine::Preferences::Of(e).SetString(kLanguageKey, "en_US");
  if (bot) {
    content::bot::BotSettings settings;
    settings.skill = 0.1f;
    settings.defend = false;
    settings.keepPlaying = false;
    settings.seed = recording.seed;
    // The bot keeps writing through this pointer while the world runs; the recording belongs to
    // the caller and so outlives w.
    e.AddSystem<content::bot::AutoplayBot>(settings)->Record(&recording);
  } else {
    e.AddSystem<content::bot::InputReplayer>(recording);
  }
  EXPECT_TRUE(e.OpenScene(recording.scene));
  const bool over = w.world->StepUntil([&] { return !w.watch->matches().empty(); }, kMaxFrames);
  EXPECT_TRUE(over);
  // Without a finished match front() would be undefined, so a default outcome is returned after
  // the failed expectation.
  if (!over) return {};
  if (bot) {
    // Only a recording run fills these in. A replay leaves the recorded outcome as it was, so the
    // caller can still compare against it.
    recording.outcome = w.watch->matches().front().outcome;
    recording.frames = e.time().frameCount();
  }
  return w.watch->matches().front().outcome;
}

TEST(ReplayTest, ARecordedBotMatchReplaysToTheSameOutcome) {
  content::bot::InputRecording recording;
  recording.seed = 21;
  recording.scene = "ArenaCave";
  const content::bot::MatchOutcome played = Play(recording, true);
  // With no events the replay would prove nothing about input.
  ASSERT_FALSE(recording.events.empty());

  const std::string path = ::testing::TempDir() + "bot_replay.json";
  std::string error;
  // The replay below uses the copy read from disk, so anything lost in writing or reading shows up
  // as a different outcome.
  ASSERT_TRUE(recording.Write(path, error)) << error;
  content::bot::InputRecording read;
  ASSERT_TRUE(content::bot::InputRecording::Read(path, read, error)) << error;
  EXPECT_EQ(read.events.size(), recording.events.size());
  EXPECT_EQ(Play(read, false), played);
}

// A player's match is recorded from the arena's opening, after the menus have used the run's
// random numbers, with uneven frames; started headless as the first scene with the recorded seed,
// frame times and input, it ends the same way.
TEST(ReplayTest, AMatchRecordedAfterTheMenuReplaysFromTheArenasOpening) {
  content::bot::InputRecording match;
  content::bot::MatchOutcome played;
  {
    bot_test::BotWorld w(7);
    ASSERT_TRUE(w.content) << w.contentError;
    engine::Engine& e = w.engine();
    engine::Preferences::Of(e).SetString(kLanguageKey, "en_US");
    engine::MatchRecorder& recorder = engine::MatchRecorder::Install(e, {{"ArenaCave"}, {}, "test"});
    ASSERT_TRUE(e.OpenScene("MainMenu"));
    // Thirty draws move the generator on from seed 7, so the replay only agrees if the recorder
    // keeps the seed that holds at the arena's opening.
    for (int i = 0; i < 30; ++i) e.random().NextU64();
    // These steps put the arena's opening well after frame 0, so the recording must count its
    // frames from the opening and not from the engine's start.
    w.world->Step(21);
    content::bot::BotSettings settings;
    settings.skill = 0.1f;
    settings.defend = false;
    settings.keepPlaying = false;
    settings.seed = 7;
    e.AddSystem<content::bot::AutoplayBot>(settings);
    e.LoadScene("ArenaCave");
    // Frames of a display that does not keep time exactly.
    const float times[] = {1.0f / 60.0f, 1.0f / 50.0f, 1.0f / 75.0f};
    int frame = 0;
    bool over = false;
    for (; frame < kMaxFrames && !over; ++frame) {
      e.RunFrame(times[frame % 3]);
      over = !w.watch->matches().empty();
    }
    ASSERT_TRUE(over) << e.activeSceneName() << " after " << frame << " frames";
    // The outcome and the snapshot are kept in variables outside this block, because the first
    // engine ends with it, before the second one starts.
    played = w.watch->matches().front().outcome;
    match = recorder.Snapshot();
  }
  ASSERT_EQ(match.scene, "ArenaCave");
  ASSERT_FALSE(match.events.empty());
  ASSERT_FALSE(match.frameTimes.empty());
  match.outcome = played;

  bot_test::BotWorld w(match.seed);
  engine::Engine& e = w.engine();
  engine::Preferences::Of(e).SetString(kLanguageKey, "en_US");
  e.AddSystem<content::bot::InputReplayer>(match);
  ASSERT_TRUE(e.OpenScene(match.scene));
  bool over = false;
  std::int64_t frame = 0;
  // The counter rises before each frame, so the first one run is frame 1. The bound allows one
  // frame too many: with 100 recorded frames, up to 101 are run, and a match ending one frame late
  // fails the final comparison instead of passing as equal.
  while (frame <= match.frames && !over) {
    e.RunFrame(match.FrameTimeOf(++frame));
    over = !w.watch->matches().empty();
  }
  ASSERT_TRUE(over);
  // The same match, ended at the same frame from the opening (the watch counts from its own start).
  const content::bot::MatchOutcome replayed = w.watch->matches().front().outcome;
  EXPECT_EQ(replayed.kills, played.kills);
  EXPECT_EQ(replayed.style, played.style);
  EXPECT_EQ(replayed.coins, played.coins);
  EXPECT_EQ(frame, match.frames);
}

// The application's focus is part of a match: replayed, a lost focus pauses it where it did.
TEST(ReplayTest, ALostFocusIsReplayedAndPausesTheMatch) {
  bot_test::BotWorld w(3);
  engine::Engine& e = w.engine();
  content::bot::InputRecording recording;
  // The focus is lost at frame 5: after five steps time still runs, and the sixth step finds it
  // stopped.
  recording.events = {{5, content::bot::RecordedEvent::Kind::Focus, 0, {0.0f, 0.0f}}};
  e.AddSystem<content::bot::InputReplayer>(recording);
  ASSERT_TRUE(e.OpenScene("ArenaForest"));
  w.world->Step(5);
  EXPECT_EQ(e.time().timeScale(), 1.0f);
  w.world->Step(1);
  EXPECT_EQ(e.time().timeScale(), 0.0f) << "paused in the frame after the one it was posted in";
}

// The parameter is the name of a golden file without its folder and extension.
class GoldenReplayTest : public ::testing::TestWithParam<const char*> {};

// The kept recordings still play to their outcome: the game's rules and timing are unchanged.
// STEELWAVE_WRITE_GOLDEN=1 records them anew after an intended change.
TEST_P(GoldenReplayTest, ReachesTheRecordedOutcome) {
  const std::string path = kGoldenDir + GetParam() + ".json";
  content::bot::InputRecording recording;
  std::string error;
  // After writing, the test carries on below, so a new golden file is read back and replayed in
  // the same run.
  if (std::getenv("STEELWAVE_WRITE_GOLDEN")) {
    // Any name other than forest_match gets the castle's seed and scene, so a third golden file
    // needs its own case here.
    recording.seed = std::string(GetParam()) == "forest_match" ? 31 : 32;
    recording.scene = std::string(GetParam()) == "forest_match" ? "ArenaForest" : "ArenaCastle";
    Play(recording, true);
    ASSERT_TRUE(recording.Write(path, error)) << error;
  }
  ASSERT_TRUE(content::bot::InputRecording::Read(path, recording, error)) << error;
  // Playing without the bot does not touch recording.outcome, so the order in which the two
  // arguments are evaluated does not matter.
  EXPECT_EQ(Play(recording, false), recording.outcome);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenReplayTest, ::testing::Values("forest_match", "castle_match"));

TEST(ReplayTest, AMalformedRecordingIsRefusedWithAReason) {
  const std::string path = ::testing::TempDir() + "bad_replay.json";
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    // The 42 stands where the accepted event in the next test has 0; the JSON itself is well
    // formed.
    std::fputs("{\"seed\": 1, \"events\": [[1, 42, 1, 0, 0]]}", f);
    std::fclose(f);
  }
  content::bot::InputRecording out;
  std::string error;
  EXPECT_FALSE(content::bot::InputRecording::Read(path, out, error));
  EXPECT_NE(error.find("malformed"), std::string::npos) << error;
  EXPECT_FALSE(content::bot::InputRecording::Read(path + ".missing", out, error));
}

// Numbers that do not fit the field they fill are refused, never cast into it.
TEST(ReplayTest, NumbersOutsideTheirFieldsAreRefused) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // The rows probe the edges of the fields. 4294967296 is 2^32, one more than 32 unsigned bits
  // hold, and 4294967297 cut to 32 bits would pass as 1. 1e39 is beyond the largest float, about
  // 3.4e38. Fractions are fine in an event's last two numbers, as 10.5 shows, but not in its first
  // or in the coins. A frame time must be above zero.
  const Case cases[] = {
      {R"({"seed": 1, "events": [[1, 0, 1, 10.5, 20]], "outcome": {"kills": 300}})", true},
      {R"({"seed": 1, "events": [[2.39e24, 0, 1, 0, 0]]})", false},
      {R"({"seed": 1, "events": [[1.5, 0, 1, 0, 0]]})", false},
      {R"({"seed": 1, "events": [[1, 0, 4294967296, 0, 0]]})", false},
      {R"({"seed": 1, "events": [[1, 0, 1, 1e39, 0]]})", false},
      {R"({"seed": -1, "events": []})", false},
      {R"({"seed": 1, "events": [], "outcome": {"kills": 1e30}})", false},
      {R"({"seed": 1, "events": [], "outcome": {"coins": 2.5}})", false},
      {R"({"seed": 1, "events": [], "outcome": 7})", false},
      {R"({"seed": 1, "events": [], "frames": 1e300})", false},
      {R"({"seed": 1, "events": [], "frameTime": 1e300})", false},
      {R"({"seed": 1, "events": [], "frames": 4294967297})", false},
      {R"({"seed": 1, "events": [], "frames": -5})", false},
      {R"({"seed": 1, "events": [], "frames": 216000, "outcome": {"frames": 215000}})", true},
      {R"({"seed": 1, "events": [], "outcome": {"frames": -1}})", false},
      {R"({"seed": 1, "events": [], "outcome": {"kills": -3}})", false},
      {R"({"seed": 1, "events": [[-1, 0, 1, 0, 0]]})", false},
      {R"({"seed": 1, "events": [[1, 0, -1, 0, 0]]})", false},
      {R"({"seed": 1, "events": [[1, 0, 256, 0, 0]]})", false},
      {R"({"seed": 1, "events": [[1, -1, 1, 0, 0]]})", false},
      {R"({"seed": 1, "events": [], "frameTime": 0})", false},
      {R"({"seed": 1, "events": [], "frameTime": -0.016})", false},
  };
  const std::string path = ::testing::TempDir() + "numbers_replay.json";
  // Every row overwrites the same file, which is closed before Read so that the buffered text has
  // reached it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(c.text, f);
    std::fclose(f);
    content::bot::InputRecording out;
    std::string error;
    EXPECT_EQ(content::bot::InputRecording::Read(path, out, error), c.accepted) << error;
    if (!c.accepted) {
      EXPECT_NE(error.find("malformed"), std::string::npos) << error;
    }
  }
}

// Only a plain file is read: a pipe without a writer or a device is refused at once, never
// waited for; a file nested past the limit is refused too.
TEST(ReplayTest, APipeADeviceOrADeepFileIsRefusedWithoutWaiting) {
  const std::string pipe = ::testing::TempDir() + "replay-pipe-" + std::to_string(::getpid());
  // mkfifo fails when the path already exists, so a pipe left by an earlier run with the same
  // process id is removed first.
  std::remove(pipe.c_str());
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string deep = ::testing::TempDir() + "deep_replay.json";
  {
    std::FILE* f = std::fopen(deep.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The brackets balance, so this is well-formed JSON whose only oddity is 100000 levels of
    // nesting.
    std::fputs(("{\"seed\": 1, \"events\": [], \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}").c_str(), f);
    std::fclose(f);
  }
  // /dev/zero never reaches an end, so a reader that waited for one would not return.
  for (const std::string& path : {pipe, std::string("/dev/zero"), deep}) {
    SCOPED_TRACE(path);
    content::bot::InputRecording out;
    std::string error;
    EXPECT_FALSE(content::bot::InputRecording::Read(path, out, error));
    EXPECT_FALSE(error.empty());
  }
  std::remove(pipe.c_str());
}

TEST(ReplayTest, AFolderIsRefusedWithAReason) {
  content::bot::InputRecording out;
  std::string error;
  EXPECT_FALSE(content::bot::InputRecording::Read(::testing::TempDir(), out, error));
  // On Linux a folder can be opened for reading and fails only when read, so the reason has to
  // name the folder itself.
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

}  // namespace
