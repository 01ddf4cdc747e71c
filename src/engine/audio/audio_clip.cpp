/*
 * Makes clips and hands out their samples. Every way of supplying samples ends in Publish, which
 * moves one vector into place and then marks the clip ready; the constructors settle channel count
 * and rate before that. Readers check readiness first and get a shared empty vector for a pending
 * clip or for the format it does not hold, so at most one of the two vectors ever carries data.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {
// At namespace scope, so reading them never runs a guarded first-time initialisation on the
// audio thread.
const std::vector<float> kNoSamples;
const std::vector<std::int16_t> kNoPcm16;
}  // namespace

void AppendPcm16(const float* from, std::size_t count, std::vector<std::int16_t>& out) {
  for (std::size_t i = 0; i < count; ++i) {
    // Non-finite input is replaced first, because clamp lets NaN through and lround has no defined
    // result for it; infinities become 0 too, not full scale. 0.5 scales to 16383.5 and rounds
    // away from zero to 16384.
    const float s = std::isfinite(from[i]) ? std::clamp(from[i], -1.0f, 1.0f) : 0.0f;
    out.push_back(std::int16_t(std::lround(s * kPcm16FullScale)));
  }
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> out;
  out.reserve(samples.size());
  AppendPcm16(samples.data(), samples.size(), out);
  return out;
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate) {
  // Must run before Publish, which divides by the channel count to trim the samples.
  CheckFormat();
  Publish(std::move(samples), samples_, SampleFormat::Float32);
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

std::shared_ptr<const AudioClip> AudioClip::MakePcm16(std::string name,
                                                      std::vector<std::int16_t> samples,
                                                      int channels, int sampleRate) {
  std::shared_ptr<AudioClip> clip = MakePending(std::move(name), channels, sampleRate);
  clip->FillPcm16(std::move(samples));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::MakePending(std::string name, int channels, int sampleRate) {
  return std::make_shared<AudioClip>(std::move(name), channels, sampleRate);
}

template <class T>
bool AudioClip::Publish(std::vector<T> samples, std::vector<T>& into, SampleFormat format) {
  // The first caller swaps false for true and goes on. The flag is never cleared, so one fill in
  // either format shuts out all later ones.
  if (filling_.exchange(true, std::memory_order_acq_rel)) return false;
  // Seven stereo samples become 6, three whole frames.
  samples.resize(samples.size() - samples.size() % std::size_t(channels_));
  into = std::move(samples);
  format_ = format;
  // Stays last: a thread that sees true here may read the vector and format without a lock.
  ready_.store(true, std::memory_order_release);
  return true;
}

bool AudioClip::Fill(std::vector<float> samples) {
  return Publish(std::move(samples), samples_, SampleFormat::Float32);
}

bool AudioClip::FillPcm16(std::vector<std::int16_t> samples) {
  return Publish(std::move(samples), pcm16_, SampleFormat::Pcm16);
}

// A reference taken while the clip is pending stays on the empty vector, so ask again after the
// fill.
const std::vector<float>& AudioClip::Samples() const { return IsReady() ? samples_ : kNoSamples; }

const std::vector<std::int16_t>& AudioClip::Pcm16() const { return IsReady() ? pcm16_ : kNoPcm16; }

// The index is not checked, and a pending clip has no valid one.
float AudioClip::Sample(std::size_t i) const {
  return Format() == SampleFormat::Pcm16 ? float(Pcm16()[i]) / kPcm16FullScale : Samples()[i];
}

std::int64_t AudioClip::Frames() const {
  const std::size_t count = Format() == SampleFormat::Pcm16 ? Pcm16().size() : Samples().size();
  return std::int64_t(count) / channels_;
}

std::size_t AudioClip::Bytes() const {
  return Samples().size() * sizeof(float) + Pcm16().size() * sizeof(std::int16_t);
}

}  // namespace engine
