#pragma once
// Puts an audio device into the engine: each frame, before any behaviour runs, the device moves
// on by the frame's unscaled time (sound ignores the time scale). Shells add one with the device
// of their platform; audio players find the mixer through it.

#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"

namespace engine {

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioDevice> device);

  AudioDevice& device() { return *device_; }
  Mixer& mixer() { return device_->GetMixer(); }

  void BeginFrame(Engine& engine) override;

  // The mixer of the engine's audio system, or none when it has no sound at all.
  static Mixer* MixerOf(const Engine& engine);

 private:
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
