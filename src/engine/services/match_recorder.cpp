/*
 * Builds an InputRecording of the arena being played. SceneOpening starts a new match or ends
 * recording, BeginFrame adds each frame's time, and input, focus and pause events are appended
 * with a frame number counted from the opening. While no arena is open, those callbacks keep
 * nothing. Claim has to come before Snapshot for its figures to be in the copy, and Snapshot has
 * to come before the next scene opens, because opening clears the match.
 */
#include "engine/services/match_recorder.h"

#include <algorithm>

#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

RecordedEvent::Kind KindOf(const Input::Event& event) {
  switch (event.kind) {
    case Input::EventKind::TouchDown: return RecordedEvent::Kind::Down;
    case Input::EventKind::TouchMove: return RecordedEvent::Kind::Move;
    case Input::EventKind::TouchUp: return RecordedEvent::Kind::Up;
    case Input::EventKind::TouchCancel: return RecordedEvent::Kind::Cancel;
    case Input::EventKind::CancelAll: return RecordedEvent::Kind::CancelAll;
    case Input::EventKind::MouseMove: return RecordedEvent::Kind::MouseMove;
    // One input kind covers both directions of a button, so the `down` flag picks between two
    // recorded kinds.
    case Input::EventKind::MouseButton: return event.down ? RecordedEvent::Kind::MouseDown : RecordedEvent::Kind::MouseUp;
    case Input::EventKind::KeyDown: return RecordedEvent::Kind::KeyDown;
    case Input::EventKind::KeyUp: return RecordedEvent::Kind::KeyUp;
  }
  // Reached only by a kind without a case above.
  return RecordedEvent::Kind::Cancel;
}

}  // namespace

// A second call swaps the options and leaves a match under way untouched. The observer holds a
// plain pointer to the recorder, which is why Shutdown has to take it off again.
MatchRecorder& MatchRecorder::Install(Engine& engine, Options options) {
  MatchRecorder* recorder = Find(engine);
  if (recorder)
    recorder->options_ = std::move(options);
  else
    recorder = engine.AddSystem<MatchRecorder>(std::move(options));
  Input::Of(engine).Observe([recorder, &engine](const Input::Event& event) { recorder->Record(engine, event); });
  recorder->observing_ = true;
  return *recorder;
}

MatchRecorder* MatchRecorder::Find(Engine& engine) { return engine.GetSystem<MatchRecorder>(); }

void MatchRecorder::SceneOpening(Engine& engine, const std::string& name) {
  recording_ = std::find(options_.arenas.begin(), options_.arenas.end(), name) != options_.arenas.end();
  // Cleared for every scene, arena or not, so nothing of the last match leaks into the next.
  match_ = InputRecording{};
  if (!recording_) return;
  openingFrame_ = engine.time().frameCount();
  // A seed of the match's own, drawn from the run's generator: a replay starts the arena with it.
  match_.seed = engine.random().NextU64();
  // Restarting the generator from the kept seed makes the arena's draws depend on that number
  // alone, not on what the run drew before.
  engine.random().Seed(match_.seed);
  match_.scene = name;
  match_.weapon = options_.weapon ? options_.weapon() : std::string();
  match_.buildId = options_.buildId;
  // The screen is always the first event; the safe area when it has insets.
  screen_ = glm::vec2(0.0f);
  insets_ = glm::vec4(0.0f);
  RecordScreen(engine, 0);
}

// Appends only what differs from the last kept values. An event's position holds two numbers, so
// the four insets are split into two events: at the opening, insets of 0, 0, 47 and 34 add just a
// SafeAreaEnds of {47, 34}.
void MatchRecorder::RecordScreen(Engine& engine, std::int64_t frame) {
  const Screen screen = CurrentScreen(engine);
  const glm::vec2 size{float(screen.width), float(screen.height)};
  const ui::UiSystem* ui = ui::UiSystem::Of(engine);
  const ui::SafeAreaInsets safe = ui ? ui->safeAreaInsets() : ui::SafeAreaInsets{};
  const glm::vec4 insets{safe.left, safe.right, safe.top, safe.bottom};
  auto add = [&](RecordedEvent::Kind kind, glm::vec2 position) {
    RecordedEvent recorded;
    recorded.frame = frame;
    recorded.kind = kind;
    recorded.position = position;
    match_.events.push_back(recorded);
  };
  if (size != screen_) add(RecordedEvent::Kind::Screen, size);
  if (glm::vec2(insets.x, insets.y) != glm::vec2(insets_.x, insets_.y))
    add(RecordedEvent::Kind::SafeAreaSides, {insets.x, insets.y});
  if (glm::vec2(insets.z, insets.w) != glm::vec2(insets_.z, insets_.w))
    add(RecordedEvent::Kind::SafeAreaEnds, {insets.z, insets.w});
  screen_ = size;
  insets_ = insets;
}

// A change noticed here happened after the previous frame, so it is filed under that one: with the
// opening at frame 100, a change seen in frame 105 gets number 4. In the opening frame itself the
// result would be -1 and is raised to 0.
void MatchRecorder::BeginFrame(Engine& engine) {
  if (!recording_) return;
  // Past the longest replay a file may hold the match is no longer kept, only played.
  if (std::int64_t(match_.frameTimes.size()) >= InputRecording::kMaxFrames) return;
  // Unscaled, so slowed or stopped game time does not alter the recorded length of a frame.
  match_.frameTimes.push_back(engine.time().unscaledDeltaTime());
  // A window resized, a phone turned or the canvas's render scale changed between the frames.
  RecordScreen(engine, std::max<std::int64_t>(0, engine.time().frameCount() - 1 - openingFrame_));
}

void MatchRecorder::Record(Engine& engine, const Input::Event& event) {
  if (!recording_) return;
  RecordedEvent recorded;
  // Input belongs to the current frame, unlike screen and application events: frame 105 after an
  // opening at 100 gives 5.
  recorded.frame = engine.time().frameCount() - openingFrame_;
  recorded.kind = KindOf(event);
  const bool key = recorded.kind == RecordedEvent::Kind::KeyDown || recorded.kind == RecordedEvent::Kind::KeyUp;
  // Keys without a real code and fingers outside the recording's range are dropped before anything
  // is appended.
  if (key && (event.key == KeyCode::Unknown || event.key == KeyCode::Count)) return;
  if (!key && (event.fingerId < 0 || event.fingerId > InputRecording::kMaxFinger)) return;
  // One field serves both: the key code for key events, the finger otherwise.
  recorded.finger = key ? int(event.key) : event.fingerId;
  recorded.position = event.position;
  match_.events.push_back(recorded);
}

void MatchRecorder::ApplicationFocus(Engine& engine, bool hasFocus) {
  RecordApplication(engine, RecordedEvent::Kind::Focus, hasFocus);
}

void MatchRecorder::ApplicationPause(Engine& engine, bool paused) {
  RecordApplication(engine, RecordedEvent::Kind::Background, paused);
}

void MatchRecorder::RecordApplication(Engine& engine, RecordedEvent::Kind kind, bool value) {
  if (!recording_) return;
  // Delivered in this frame, it was posted after the last one, as a replay posts it.
  RecordedEvent recorded;
  recorded.frame = std::max<std::int64_t>(0, engine.time().frameCount() - 1 - openingFrame_);
  recorded.kind = kind;
  // The focus or pause state travels in the finger field as 1 or 0.
  recorded.finger = value ? 1 : 0;
  match_.events.push_back(recorded);
}

// A later claim replaces the earlier one. After 300 frame times the outcome counts 299 frames;
// with none it stays at 0.
void MatchRecorder::Claim(int kills, int style, int coins) {
  // Counted as a replay's outcome counts them: from the end of the arena's first frame.
  const std::int64_t frames = std::max<std::int64_t>(0, std::int64_t(match_.frameTimes.size()) - 1);
  match_.outcome = {kills, style, coins, frames};
}

// Works on a copy, so recording goes on unchanged and a later call returns a longer match.
InputRecording MatchRecorder::Snapshot() const {
  InputRecording match = match_;
  // Must be set before the list may be cleared below, since the count comes from it.
  match.frames = std::int64_t(match.frameTimes.size());
  // A steady display needs no list of frame times.
  if (!match.frameTimes.empty() &&
      std::all_of(match.frameTimes.begin(), match.frameTimes.end(),
                  [&match](float t) { return t == match.frameTimes.front(); }) &&
      match.frameTimes.front() > 0.0f) {
    // 300 equal times become one frameTime and an empty list, with `frames` still 300. The
    // comparison is exact, so a single differing frame keeps the whole list.
    match.frameTime = match.frameTimes.front();
    match.frameTimes.clear();
  }
  return match;
}

void MatchRecorder::Shutdown(Engine& engine) {
  if (observing_) Input::Of(engine).Observe({});
  observing_ = false;
}

}  // namespace engine
