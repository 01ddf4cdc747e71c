/*
 * Keeps a player's settings in the component and passes each change on to a mixer voice while it
 * holds one. A null mixer_ means no voice: setters then only store, and OnEngineAwake sends all
 * the stored values once the voice exists. Release returns to that state and may run twice, from
 * OnEngineDestroy and again from the destructor.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// The copy starts without a mixer or voice, so two players never share one.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip_(other.clip_), volume_(other.volume_), pitch_(other.pitch_),
      loop_(other.loop_), mute_(other.mute_) {}

AudioSource::~AudioSource() { Release(); }

void AudioSource::clip(ClipRef value) {
  clip_ = std::move(value);
  if (mixer_) mixer_->SetClip(voice_, clip_);
}

void AudioSource::volume(float value) {
  volume_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (mixer_) mixer_->SetVolume(voice_, volume_);
}

void AudioSource::pitch(float value) {
  // Stored as given, while the mixer clamps its own copy: 20 reads back as 20 here but plays at
  // 10.
  pitch_ = value;
  if (mixer_) mixer_->SetPitch(voice_, pitch_);
}

void AudioSource::loop(bool value) {
  loop_ = value;
  if (mixer_) mixer_->SetLoop(voice_, loop_);
}

void AudioSource::mute(bool value) {
  mute_ = value;
  if (mixer_) mixer_->SetMute(voice_, mute_);
}

void AudioSource::Play() {
  if (!mixer_) return;
  if (!isActiveAndEnabled()) {
    engine().log().Warning("AudioSource on " + name() + " cannot play while switched off");
    return;
  }
  mixer_->Play(voice_);
}

void AudioSource::Stop() {
  if (mixer_) mixer_->Stop(voice_);
}

bool AudioSource::isPlaying() const { return mixer_ && mixer_->IsPlaying(voice_); }

void AudioSource::OnEngineAwake() {
  if (mixer_) return;
  mixer_ = AudioSystem::MixerOf(engine());
  if (!mixer_) {
    engine().log().Warning("AudioSource on " + name() + ": the engine has no audio system");
    return;
  }
  voice_ = mixer_->CreateVoice();
  if (!voice_.Valid()) {
    // Keeps the rule that a non-null mixer_ comes with a valid voice.
    mixer_ = nullptr;
    return;
  }
  mixer_->SetClip(voice_, clip_);
  mixer_->SetVolume(voice_, volume_);
  mixer_->SetPitch(voice_, pitch_);
  mixer_->SetLoop(voice_, loop_);
  mixer_->SetMute(voice_, mute_);
}

void AudioSource::OnEngineActiveChanged(bool active) {
  // Switching back on does not resume the sound.
  if (!active) Stop();
}

void AudioSource::OnEngineDestroy() { Release(); }

void AudioSource::Release() {
  if (mixer_) mixer_->ReleaseVoice(voice_);
  mixer_ = nullptr;
  voice_ = VoiceId{};
}

}  // namespace engine
