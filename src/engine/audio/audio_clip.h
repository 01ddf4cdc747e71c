#pragma once
// A sound as PCM data: float samples in -1..1, interleaved when stereo. Clips are made once
// (synthesised at start) and shared read-only by every voice that plays them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 48000;

  // channels must be 1 or 2 and sampleRate positive; anything else is mended with one log line
  // (mono, 48 kHz). A trailing partial frame of a stereo clip is dropped.
  AudioClip(std::string name, std::vector<float> samples, int channels = 1,
            int sampleRate = kDefaultSampleRate);

  static std::shared_ptr<const AudioClip> Make(std::string name, std::vector<float> samples,
                                               int channels = 1,
                                               int sampleRate = kDefaultSampleRate);

  const std::string& Name() const { return name_; }
  const std::vector<float>& Samples() const { return samples_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  std::int64_t Frames() const { return std::int64_t(samples_.size()) / channels_; }
  // Seconds of playback at pitch 1.
  double Length() const { return double(Frames()) / sampleRate_; }

 private:
  std::string name_;
  std::vector<float> samples_;
  int channels_ = 1;
  int sampleRate_ = kDefaultSampleRate;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
