/*
 * Feeds recorded events back to the engine at the frames they belong to. A single cursor runs
 * forward through the list and is shared by the three hooks, so the events must be in frame order.
 * The first scene's opening seeds the generator and posts the leading screen events, its loading
 * posts the rest up to frame 0, and the end of each frame posts what has come due.
 */
#include "harness/bot/input_replayer.h"

#include "engine/input/input.h"

namespace content::bot {

void InputReplayer::EndFrame(engine::Engine& engine) {
  const std::int64_t frame = engine.time().frameCount();
  while (next_ < recording_.events.size() && recording_.events[next_].frame <= frame) {
    const RecordedEvent& event = recording_.events[next_++];
    if (event.frame < frame) engine.log().Warning("Replay: an event of frame " + std::to_string(event.frame) + " came late");
    Post(engine, event);
  }
}

void InputReplayer::SceneOpening(engine::Engine& engine, const std::string&) {
  // The flag is set only once the first scene has loaded, so later scenes neither reseed the
  // generator nor post events here.
  if (opened_) return;
  // The generator starts the match from the recorded seed, as the match recorder restarted it
  // when the arena opened: whatever the start drew before does not count.
  engine.random().Seed(recording_.seed);
  auto screen = [](const RecordedEvent& e) {
    return e.kind == RecordedEvent::Kind::Screen || e.kind == RecordedEvent::Kind::SafeAreaSides ||
           e.kind == RecordedEvent::Kind::SafeAreaEnds;
  };
  while (next_ < recording_.events.size() && recording_.events[next_].frame <= 0 && screen(recording_.events[next_]))
    Post(engine, recording_.events[next_++]);
}

void InputReplayer::SceneLoaded(engine::Engine& engine, engine::Scene&) {
  if (opened_) return;
  opened_ = true;
  while (next_ < recording_.events.size() && recording_.events[next_].frame <= 0) Post(engine, recording_.events[next_++]);
}

void UseRecordedFrameTimes(engine::HeadlessRunner& runner, const InputRecording& recording) {
  runner.frameTime(recording.frameTime);
  if (recording.frameTimes.empty()) return;
  // The hook holds references to the runner and the recording, so both must outlive the stepping.
  runner.OnBeforeFrame(
      [&runner, &recording](std::int64_t frame) { runner.frameTime(recording.FrameTimeOf(frame)); });
}

}  // namespace content::bot
