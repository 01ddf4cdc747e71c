#pragma once
// An audio player on a scene object: a clip with volume, pitch, loop and mute, that can play
// (always from the start), stop, and tell whether it is playing. The sound registry gives every
// record one. Settings live here and are copied with the object; the mixer voice is the
// player's own and is taken when the component wakes and given back when it is destroyed.

#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const ClipRef& clip() const { return clip_; }
  void clip(ClipRef value);
  // Held within 0..1: a value outside is stored as the nearer end and read back so.
  float volume() const { return volume_; }
  void volume(float value);
  // Playback speed factor (2 is an octave up, twice as fast).
  float pitch() const { return pitch_; }
  void pitch(float value);
  bool loop() const { return loop_; }
  void loop(bool value);
  // A muted player goes on playing silently.
  bool mute() const { return mute_; }
  void mute(bool value);

  // Starts the clip from its beginning, also when it is already playing. Main thread.
  void Play();
  void Stop();
  // Until Stop, or until a clip that does not loop has played to its end in unscaled time.
  bool isPlaying() const;

  void OnEngineAwake() override;
  void OnEngineActiveChanged(bool active) override;
  void OnEngineDestroy() override;

 private:
  void Release();

  ClipRef clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  Mixer* mixer_ = nullptr;
  VoiceId voice_;
};

}  // namespace engine
