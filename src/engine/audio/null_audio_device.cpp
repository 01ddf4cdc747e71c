/*
 * Moves the mixer on by elapsed time without rendering, then lets it free retired clips.
 */
#include "engine/audio/null_audio_device.h"

namespace engine {

NullAudioDevice::NullAudioDevice(int sampleRate)
    : AudioDevice(sampleRate), counter_(GetMixer().SampleRate()) {}

void NullAudioDevice::Advance(double unscaledSeconds) {
  GetMixer().Skip(counter_.Take(unscaledSeconds));
  GetMixer().CollectRetiredClips();
}

}  // namespace engine
