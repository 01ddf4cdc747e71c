#pragma once
// Where the mix goes: the shells create one device and hand its mixer to the audio players.
// Every frame the shell calls Advance with the unscaled frame time, because sound runs on
// wall-clock playback whatever the game's time scale is.

#include "engine/audio/mixer.h"

namespace engine {

class AudioDevice {
 public:
  explicit AudioDevice(int sampleRate = Mixer::kDefaultSampleRate) : mixer_(sampleRate) {}
  virtual ~AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  Mixer& GetMixer() { return mixer_; }
  const Mixer& GetMixer() const { return mixer_; }

  // Main thread, once per frame, with the frame's unscaled seconds.
  virtual void Advance(double unscaledSeconds) = 0;

 private:
  Mixer mixer_;
};

// Turns seconds into whole frames, carrying the remainder, so many small steps add up exactly.
class FrameCounter {
 public:
  explicit FrameCounter(int sampleRate) : sampleRate_(sampleRate) {}
  int Take(double seconds) {
    if (!(seconds > 0.0)) return 0;
    pending_ += seconds * sampleRate_;
    const double whole = double(static_cast<long long>(pending_));
    pending_ -= whole;
    return int(whole);
  }

 private:
  int sampleRate_;
  double pending_ = 0.0;
};

}  // namespace engine
