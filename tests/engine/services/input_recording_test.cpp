/*
 * Checks that a player's input can be stored and posted back, first as an InputRecording in a JSON
 * file and then through MatchRecorder, which fills one while an arena scene is open. The recording
 * tests write and read files, among them an older form and values out of range. The recorder tests
 * post input into a stepped TestWorld, take a Snapshot and compare the kind and frame of its
 * events. The last test goes all the way round, from the recorder through JSON and by Post into a
 * second engine.
 */
#include "engine/services/input_recording.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/backends/headless/test_world.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/services/match_recorder.h"
#include "engine/ui/ui_system.h"

namespace {

using Kind = engine::RecordedEvent::Kind;

// The stream is a temporary and closes at the end of its statement, so the file is complete when
// the path is returned. Writing the same name again replaces the text.
std::string WriteText(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(InputRecordingTest, KeysMouseAndFrameTimesComeBackAsWritten) {
  engine::InputRecording recording;
  recording.seed = 99;
  recording.scene = "ArenaCave";
  recording.buildId = "1.2.3";
  recording.frameTimes = {0.016f, 0.02f, 0.0f, 0.333f};
  // The finger field also carries the key code of key events and the 1 of the Background event.
  // The coordinates are exact in binary, which is why they can be compared with == after the trip
  // through text.
  recording.events = {{1, Kind::KeyDown, int(engine::KeyCode::Space), {0.0f, 0.0f}},
                      {1, Kind::KeyUp, int(engine::KeyCode::Space), {0.0f, 0.0f}},
                      {2, Kind::MouseMove, 0, {3.5f, 4.25f}},
                      {2, Kind::MouseDown, 0, {3.5f, 4.25f}},
                      {3, Kind::MouseUp, 0, {5.0f, 6.0f}},
                      {3, Kind::CancelAll, 0, {0.0f, 0.0f}},
                      {4, Kind::Down, 2, {7.0f, 8.0f}},
                      {5, Kind::Focus, 0, {0.0f, 0.0f}},
                      {6, Kind::Background, 1, {0.0f, 0.0f}}};
  const std::string path = ::testing::TempDir() + "keys_recording.json";
  std::string error;
  ASSERT_TRUE(recording.Write(path, error)) << error;
  engine::InputRecording read;
  ASSERT_TRUE(engine::InputRecording::Read(path, read, error)) << error;
  EXPECT_EQ(read.buildId, "1.2.3");
  EXPECT_EQ(read.frameTimes, recording.frameTimes);
  ASSERT_EQ(read.events.size(), recording.events.size());
  for (std::size_t i = 0; i < read.events.size(); ++i) {
    EXPECT_EQ(read.events[i].frame, recording.events[i].frame) << i;
    EXPECT_EQ(read.events[i].kind, recording.events[i].kind) << i;
    EXPECT_EQ(read.events[i].finger, recording.events[i].finger) << i;
    EXPECT_EQ(read.events[i].position, recording.events[i].position) << i;
  }
  // Frame 2 gives the second entry, so the list starts with the time of frame 1. Its four entries
  // end at frame 4, and frame 5 falls back to frameTime.
  EXPECT_FLOAT_EQ(read.FrameTimeOf(2), 0.02f);
  EXPECT_FLOAT_EQ(read.FrameTimeOf(5), recording.frameTime) << "past the list, the common frame time";
}

TEST(InputRecordingTest, AFileOfTheBotsOlderFormReads) {
  // An event is a list of frame, kind, finger, x and y: [122,0,1,98.5,98.5] is kind 0 by finger 1
  // on frame 122. The text has neither frameTimes nor buildId, and both must read as empty and not
  // as an error.
  const std::string path = WriteText(
      "old_recording.json",
      R"({"events":[[122,0,1,98.5,98.5],[168,2,1,98.5,98.5]],"frameTime":0.01666666753590107,"frames":3425,)"
      R"("outcome":{"coins":4,"frames":3424,"kills":1000,"style":22},"scene":"ArenaCastle","seed":32,"weapon":""})");
  engine::InputRecording read;
  std::string error;
  ASSERT_TRUE(engine::InputRecording::Read(path, read, error)) << error;
  EXPECT_EQ(read.seed, 32u);
  EXPECT_EQ(read.events.size(), 2u);
  EXPECT_TRUE(read.frameTimes.empty());
  EXPECT_TRUE(read.buildId.empty());
  // The order is kills, style, coins, frames, unlike the alphabetical order in the file.
  EXPECT_EQ(read.outcome, (engine::MatchOutcome{1000, 22, 4, 3424}));
  // Written again, it keeps its form: nothing new appears in it.
  const nlohmann::json doc = read.ToJson();
  EXPECT_FALSE(doc.contains("frameTimes"));
  EXPECT_FALSE(doc.contains("buildId"));
}

TEST(InputRecordingTest, RefusesEventsAndFrameTimesOutOfRange) {
  // Every text here is valid JSON, so it is the checks on the values that must refuse it and not
  // the parser.
  const char* cases[] = {
      R"({"seed":1,"events":[[1,4,0,0,0]]})",                      // key 0 is no key
      R"({"seed":1,"events":[[1,5,999,0,0]]})",                    // no such key
      R"({"seed":1,"events":[[1,15,0,0,0]]})",                     // no such kind
      R"({"seed":1,"events":[[1,12,0,0,720]]})",                   // a screen without width
      R"({"seed":1,"events":[[1,12,0,1280.5,720]]})",              // a screen of part pixels
      R"({"seed":1,"events":[[1,12,3,1280,720]]})",                // a screen event with a finger
      R"({"seed":1,"events":[[1,13,0,-4,0]]})",                    // a negative inset
      R"({"seed":1,"events":[[1,10,2,0,0]]})",                     // focus is 0 or 1
      R"({"seed":1,"events":[],"frameTimes":[0.016,-1]})",         // a negative frame time
      R"({"seed":1,"events":[],"frameTimes":[2.0]})",              // a frame longer than a second
      R"({"seed":1,"events":[],"frameTimes":"0.016"})",            // not a list
  };
  for (const char* text : cases) {
    engine::InputRecording read;
    std::string error;
    EXPECT_FALSE(engine::InputRecording::Read(WriteText("bad_recording.json", text), read, error)) << text;
    EXPECT_NE(error.find("malformed"), std::string::npos) << error;
  }
}

TEST(MatchRecorderTest, RecordsFromTheArenasOpeningWithASeedOfItsOwn) {
  engine::TestWorld world(5, 0.02f);
  engine::Engine& e = world.engine();
  // Only the scene "Arena" is recorded, and "b1" is the build id written into the recording.
  engine::MatchRecorder& recorder = engine::MatchRecorder::Install(e, {{"Arena"}, {}, "b1"});
  engine::Input& input = engine::Input::Of(e);
  e.OpenEmptyScene("Menu");
  input.PostKeyDown(engine::KeyCode::Return);  // in the menu: not the match's
  world.Step(4);
  EXPECT_FALSE(recorder.recording());

  e.OpenEmptyScene("Arena");
  ASSERT_TRUE(recorder.recording());
  // Taken before any frame has run, so the engine's generator still stands where the recorder set
  // it. Its next number must then equal the first one drawn from the recorded seed.
  const engine::InputRecording opened = recorder.Snapshot();
  // The generator restarts from the recorded seed, as a replay's does.
  engine::Random replayed(opened.seed);
  EXPECT_EQ(e.random().NextU64(), replayed.NextU64());

  // Posted before the first step of the match, so it belongs to frame 0. After two steps the key
  // and the lost focus belong to frame 2.
  input.PostMouseButton(true, {1.0f, 2.0f});
  world.Step(2);
  input.PostKeyDown(engine::KeyCode::Space);
  e.PostApplicationFocus(false);
  world.Step(1);
  recorder.Claim(200, 10, 1);
  const engine::InputRecording match = recorder.Snapshot();
  EXPECT_EQ(match.scene, "Arena");
  EXPECT_EQ(match.buildId, "b1");
  EXPECT_EQ(match.frames, 3);
  EXPECT_FLOAT_EQ(match.frameTime, 0.02f);
  // Every frame took 0.02 s, which frameTime alone can tell.
  EXPECT_TRUE(match.frameTimes.empty()) << "steady frames need no list";
  // The screen, the mouse button, the key and the focus. The Return pressed in the menu is not
  // among them.
  ASSERT_EQ(match.events.size(), 4u);
  // The screen the touches are made on comes first.
  EXPECT_EQ(match.events[0].kind, Kind::Screen);
  EXPECT_EQ(match.events[0].frame, 0);
  EXPECT_EQ(match.events[0].position, glm::vec2(1280, 720));
  EXPECT_EQ(match.events[1].kind, Kind::MouseDown);
  EXPECT_EQ(match.events[1].frame, 0);
  EXPECT_EQ(match.events[2].kind, Kind::KeyDown);
  EXPECT_EQ(match.events[2].finger, int(engine::KeyCode::Space));
  EXPECT_EQ(match.events[2].frame, 2);
  // Lost focus (the match master pauses on it) is posted at the same point as the key.
  EXPECT_EQ(match.events[3].kind, Kind::Focus);
  EXPECT_EQ(match.events[3].finger, 0);
  EXPECT_EQ(match.events[3].frame, 2);
  // Three frames ran, numbered 0 to 2, and the outcome holds the number of the last one. The older
  // file above shows the same relation, with 3425 frames and 3424 in its outcome.
  EXPECT_EQ(match.outcome, (engine::MatchOutcome{200, 10, 1, 2}));

  e.OpenEmptyScene("Menu");
  EXPECT_FALSE(recorder.recording());
}

// The screen a match is played on is part of it: its size (a window resized, a phone's canvas at
// another render scale) and the safe area's insets are kept as they change, and a replay posting
// them lays the game out the same.
TEST(MatchRecorderTest, KeepsTheScreenAndItsSafeAreaAndAReplayTakesThem) {
  engine::TestWorld world(5, 0.02f);
  engine::Engine& e = world.engine();
  auto* render = e.AddSystem<engine::RenderSystem>(engine::Screen{2400, 1080});
  auto* ui = e.AddSystem<engine::ui::UiSystem>(e);
  engine::MatchRecorder& recorder = engine::MatchRecorder::Install(e, {{"Arena"}, {}, "b1"});
  // Set before the arena opens, so no change happens during the match to report it. The recorder
  // has to write the state it finds as events of frame 0.
  ui->safeAreaInsets({47, 47, 0, 21});
  e.OpenEmptyScene("Arena");
  world.Step(3);
  render->screen(engine::Screen{1688, 780});
  world.Step(2);
  ui->safeAreaInsets({0, 0, 0, 21});
  world.Step(1);
  const engine::InputRecording match = recorder.Snapshot();

  std::vector<std::pair<Kind, glm::vec2>> screenEvents;
  std::vector<std::int64_t> frames;
  for (const engine::RecordedEvent& event : match.events) {
    screenEvents.emplace_back(event.kind, event.position);
    frames.push_back(event.frame);
  }
  // An event has room for two numbers, so the four insets are split into a pair for the sides and
  // a pair for the ends. When the insets change to 0, 0, 0, 21, the ends are still 0 and 21, and
  // only the sides are recorded again. The second screen follows three steps and the last change
  // two more, hence frames 3 and 5.
  const std::vector<std::pair<Kind, glm::vec2>> expected = {
      {Kind::Screen, {2400, 1080}}, {Kind::SafeAreaSides, {47, 47}}, {Kind::SafeAreaEnds, {0, 21}},
      {Kind::Screen, {1688, 780}},  {Kind::SafeAreaSides, {0, 0}}};
  EXPECT_EQ(screenEvents, expected);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 0, 0, 3, 5}));

  // Written and read back, then posted into a fresh engine.
  engine::InputRecording read;
  std::string error;
  ASSERT_TRUE(engine::InputRecording::FromJson(match.ToJson(), read, error)) << error;
  engine::TestWorld replay(5, 0.02f);
  engine::Engine& r = replay.engine();
  // The replay starts at another size than the recording, so the checks below hold only if the
  // posted events really change it.
  auto* replayRender = r.AddSystem<engine::RenderSystem>(engine::Screen{1280, 720});
  auto* replayUi = r.AddSystem<engine::ui::UiSystem>(r);
  // The first three events are the opening state and are checked alone, before the later ones
  // overwrite it. The one Screen event has to reach both the render system and the UI.
  for (std::size_t i = 0; i < 3; ++i) engine::Post(r, read.events[i]);
  EXPECT_EQ(replayRender->screen().width, 2400);
  EXPECT_EQ(replayUi->screenSize(), glm::vec2(2400, 1080));
  EXPECT_EQ(replayUi->safeAreaInsets(), (engine::ui::SafeAreaInsets{47, 47, 0, 21}));
  for (std::size_t i = 3; i < read.events.size(); ++i) engine::Post(r, read.events[i]);
  EXPECT_EQ(replayRender->screen().height, 780);
  EXPECT_EQ(replayUi->safeAreaInsets(), (engine::ui::SafeAreaInsets{0, 0, 0, 21}));
}

}  // namespace
