/*
 * Owns the audio device, advances it each frame and gives audio players its mixer.
 */
#include "engine/audio/audio_system.h"

#include <utility>

#include "engine/audio/null_audio_device.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  // A null device becomes the headless one, so device_ is dereferenced without checks.
  if (!device_) device_ = std::make_unique<NullAudioDevice>();
}

void AudioSystem::BeginFrame(Engine& engine) { device_->Advance(engine.time().unscaledDeltaTime()); }

Mixer* AudioSystem::MixerOf(const Engine& engine) {
  AudioSystem* system = engine.GetSystem<AudioSystem>();
  return system ? &system->mixer() : nullptr;
}

}  // namespace engine
