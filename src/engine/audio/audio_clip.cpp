#include "engine/audio/audio_clip.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {
// At namespace scope, so reading it never runs a guarded first-time initialisation on the audio
// thread.
const std::vector<float> kNoSamples;
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels),
      sampleRate_(sampleRate) {
  CheckFormat();
  samples_.resize(samples_.size() - samples_.size() % std::size_t(channels_));
  filling_.store(true, std::memory_order_relaxed);
  ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate) {
  CheckFormat();
}

void AudioClip::CheckFormat() {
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
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, std::vector<float> samples,
                                                 int channels, int sampleRate) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels,
                                           sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::MakePending(std::string name, int channels, int sampleRate) {
  return std::make_shared<AudioClip>(std::move(name), channels, sampleRate);
}

bool AudioClip::Fill(std::vector<float> samples) {
  if (filling_.exchange(true, std::memory_order_acq_rel)) return false;
  samples.resize(samples.size() - samples.size() % std::size_t(channels_));
  samples_ = std::move(samples);
  ready_.store(true, std::memory_order_release);
  return true;
}

const std::vector<float>& AudioClip::Samples() const { return IsReady() ? samples_ : kNoSamples; }

}  // namespace engine
