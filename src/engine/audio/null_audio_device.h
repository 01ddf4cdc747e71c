#pragma once
// The headless device: no sound is made, but playback advances with unscaled time, so a player
// stops "playing" when its clip has run out, as it would with speakers.

#include "engine/audio/audio_device.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(int sampleRate = Mixer::kDefaultSampleRate);
  void Advance(double unscaledSeconds) override;

 private:
  FrameCounter counter_;
};

}  // namespace engine
