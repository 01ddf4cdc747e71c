#pragma once
// Records every match a player plays as a replay: when an arena opens it gives the game's random
// generator a fresh seed of its own, then keeps every input event posted and every frame's time
// from that opening, so that the same arena, seed and weapon started headless replay the match.
// The assembly installs it for a player's run (never for the bot or a replay); the game-services
// client takes the match so far when a score is posted, with what the match master claims.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/services/input_recording.h"

namespace engine {

class MatchRecorder : public EngineSystem {
 public:
  struct Options {
    std::vector<std::string> arenas;       // the scenes a match is played in
    std::function<std::string()> weapon;   // the weapon the fighter carries into the arena
    std::string buildId;
  };

  static MatchRecorder& Install(Engine& engine, Options options);
  // The engine's recorder, or null when matches are not recorded.
  static MatchRecorder* Find(Engine& engine);

  explicit MatchRecorder(Options options) : options_(std::move(options)) {}

  // Whether a match is being recorded (an arena is the open scene).
  bool recording() const { return recording_; }
  const std::string& arena() const { return match_.scene; }
  // The match master's figures for the score being posted: the kills, the style points and the
  // coins of the match; the frames are the match's so far, as a replay's outcome counts them.
  void Claim(int kills, int style, int coins);
  // The match from its opening up to now, with the last claim as its outcome.
  InputRecording Snapshot() const;

  void SceneOpening(Engine& engine, const std::string& name) override;
  void BeginFrame(Engine& engine) override;
  // The match master pauses on these: they are part of the match.
  void ApplicationFocus(Engine& engine, bool hasFocus) override;
  void ApplicationPause(Engine& engine, bool paused) override;
  void Shutdown(Engine& engine) override;

 private:
  void Record(Engine& engine, const Input::Event& event);
  // The screen's size and safe area as events of `frame`, those that differ from the last kept.
  void RecordScreen(Engine& engine, std::int64_t frame);
  void RecordApplication(Engine& engine, RecordedEvent::Kind kind, bool value);

  Options options_;
  bool recording_ = false;
  bool observing_ = false;
  std::int64_t openingFrame_ = 0;
  InputRecording match_;
  glm::vec2 screen_{0.0f};
  glm::vec4 insets_{0.0f};  // left, right, top, bottom
};

}  // namespace engine
