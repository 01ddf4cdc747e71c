#pragma once
// Plays a recording's input back: at the end of each frame it posts the events recorded at that
// frame, just as the bot posted them, so a replay with the recording's seed and frame time
// reaches the same outcome frame for frame. Events of frame 0 (posted between the arena's opening
// and its first frame) are posted as the first scene opens; the screen it was played on before
// the scene is built, since the scene lays itself out for that screen as it is made.

#include <cstddef>

#include "harness/bot/input_recording.h"
#include "engine/backends/headless/headless_runner.h"
#include "engine/core/engine.h"

namespace content::bot {

class InputReplayer : public engine::EngineSystem {
 public:
  explicit InputReplayer(InputRecording recording) : recording_(std::move(recording)) {}

  const InputRecording& recording() const { return recording_; }
  bool done() const { return next_ >= recording_.events.size(); }

  void EndFrame(engine::Engine& engine) override;
  void SceneOpening(engine::Engine& engine, const std::string& name) override;
  void SceneLoaded(engine::Engine& engine, engine::Scene& scene) override;

 private:
  InputRecording recording_;
  std::size_t next_ = 0;
  bool opened_ = false;
};

// Gives the runner the recording's frame time and, for a player's match that took each frame's own
// time, that time before every frame (the runner's before-frame hook is taken for it).
void UseRecordedFrameTimes(engine::HeadlessRunner& runner, const InputRecording& recording);

}  // namespace content::bot
