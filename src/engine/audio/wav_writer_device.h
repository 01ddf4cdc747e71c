#pragma once
// A device that records the mix: every Advance mixes that many seconds of unscaled time into a
// buffer, which can be written as a WAV file. Tests use it to hear what the game played.

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/wav_file.h"

namespace engine {

class WavWriterDevice : public AudioDevice {
 public:
  explicit WavWriterDevice(int sampleRate = Mixer::kDefaultSampleRate);
  void Advance(double unscaledSeconds) override;

  // Interleaved stereo of everything mixed so far.
  const std::vector<float>& Recorded() const { return recorded_; }
  std::size_t RecordedFrames() const { return recorded_.size() / Mixer::kOutputChannels; }
  bool WriteFile(const std::string& path, WavSampleFormat format = WavSampleFormat::Pcm16) const;

 private:
  FrameCounter counter_;
  std::vector<float> recorded_;
};

}  // namespace engine
