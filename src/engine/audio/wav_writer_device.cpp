/*
 * Turns elapsed time into whole mixer frames, appends their mix to one growing buffer and hands
 * that buffer to WriteWavFile on request.
 */
#include "engine/audio/wav_writer_device.h"

namespace engine {

WavWriterDevice::WavWriterDevice(int sampleRate)
    : AudioDevice(sampleRate), counter_(GetMixer().SampleRate()) {}

void WavWriterDevice::Advance(double unscaledSeconds) {
  const int frames = counter_.Take(unscaledSeconds);
  if (frames > 0) {
    // Taken before the resize, so the new mix lands right behind the earlier one.
    const std::size_t start = recorded_.size();
    recorded_.resize(start + std::size_t(frames) * Mixer::kOutputChannels);
    GetMixer().Mix(recorded_.data() + start, frames);
  }
  GetMixer().CollectRetiredClips();
}

bool WavWriterDevice::WriteFile(const std::string& path, WavSampleFormat format) const {
  return WriteWavFile(path, recorded_.data(), RecordedFrames(), Mixer::kOutputChannels,
                      GetMixer().SampleRate(), format);
}

}  // namespace engine
