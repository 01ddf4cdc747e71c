#pragma once
// A match as recorded input: the seed, the scene and the weapon it was started with, and every
// platform event posted to engine::Input (touches, the mouse, keys, which a game controller
// presses too) and the application's focus and pause, with the frame it was posted in, plus the outcome it reached. The bot writes one
// with --record, the match recorder one for every match a player plays; the replayer plays it
// back headless.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class Engine;
class Input;

struct RecordedEvent {
  // Kept by number in the files: a new kind goes at the end.
  enum class Kind { Down = 0, Move = 1, Up = 2, Cancel = 3, KeyDown = 4, KeyUp = 5, MouseMove = 6, MouseDown = 7,
                    MouseUp = 8, CancelAll = 9, Focus = 10, Background = 11, Screen = 12, SafeAreaSides = 13,
                    SafeAreaEnds = 14 };
  std::int64_t frame = 0;  // engine frame count when it was posted (at the frame's end)
  Kind kind = Kind::Down;
  // The finger of a touch; the KeyCode's number of a key; 1 or 0 for Focus (the application has
  // focus) and Background (it went to the background); 0 for the screen's. The position of a
  // Screen event is the screen's new size in pixels, of SafeAreaSides the safe area's left and
  // right insets, of SafeAreaEnds its top and bottom ones: the layout the touches were made on.
  int finger = 0;
  glm::vec2 position{0.0f};
};

// What a match ended with, as the game-over screen shows it.
struct MatchOutcome {
  int kills = 0;
  int style = 0;
  int coins = 0;
  std::int64_t frames = 0;  // frames from the arena's opening to the game-over screen
  bool operator==(const MatchOutcome&) const = default;
};

struct InputRecording {
  std::uint64_t seed = 1;
  std::string scene;   // the scene option; empty when the arena was drawn at random
  std::string weapon;  // the weapon option; empty for the saved one
  float frameTime = 1.0f / 60.0f;
  // Each frame's time, when the frames did not all take frameTime (a player's display); frame n
  // (counted from 1) took frameTimes[n - 1], later frames take frameTime.
  std::vector<float> frameTimes;
  std::string buildId;  // the build that recorded it; empty for the bot's
  std::vector<RecordedEvent> events;
  MatchOutcome outcome;
  std::int64_t frames = 0;  // frames run in all

  // A replay file holds at most this much; a longer one is neither read nor written.
  static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
  // A hundred hours at 60 frames a second: more frames than any run; the runner counts in ints.
  static constexpr std::int64_t kMaxFrames = std::int64_t(100) * 3600 * 60;
  static constexpr int kMaxFinger = 255;

  // False with a message in error when the file cannot be written or read or is malformed: not a
  // plain file (a pipe or a device is refused without waiting for it), nested too deep, or a
  // number out of its range (frame numbers 0..kMaxFrames, counts never negative, fingers
  // 0..kMaxFinger, a frame time above 0 and at most a second).
  bool Write(const std::string& path, std::string& error) const;
  static bool Read(const std::string& path, InputRecording& out, std::string& error);
  // The JSON object the file holds, and its reading with the same checks.
  nlohmann::json ToJson() const;
  static bool FromJson(const nlohmann::json& doc, InputRecording& out, std::string& error);

  // The time frame `frame` (counted from 1) takes.
  float FrameTimeOf(std::int64_t frame) const;
};

// Posts one event to the engine as a shell would: to its input, or the application's focus or
// pause.
void Post(Engine& engine, const RecordedEvent& event);
// Posts one input event (none of the application's) to `input`.
void Post(Input& input, const RecordedEvent& event);

}  // namespace engine
