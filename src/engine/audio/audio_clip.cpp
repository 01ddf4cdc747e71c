#include "engine/audio/audio_clip.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels),
      sampleRate_(sampleRate) {
  if (channels_ != 1 && channels_ != 2) {
    DefaultLog().Warning("Audio clip " + name_ + ": " + std::to_string(channels_) +
                         " channels is not supported, read as mono");
    channels_ = 1;
  }
  if (sampleRate_ <= 0) {
    DefaultLog().Warning("Audio clip " + name_ + ": sample rate " + std::to_string(sampleRate_) +
                         " is not valid, read as 48000");
    sampleRate_ = kDefaultSampleRate;
  }
  samples_.resize(samples_.size() - samples_.size() % std::size_t(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, std::vector<float> samples,
                                                 int channels, int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels,
                                           sampleRate);
}

}  // namespace engine
