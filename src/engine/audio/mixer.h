#pragma once
// The one mixer of the program: a fixed set of voices (one per audio player) mixed into
// interleaved stereo float at the device rate, through a soft limiter. The main thread configures
// voices; the device pulls sound with Mix (from SDL's audio thread) or Skip (headless).
//
// Threading: the main thread keeps its own copy of every voice's settings (so getters answer at
// once) and sends changes as small commands. Commands go to a main-thread outbox and from there,
// under a spinlock, into one of two fixed command arrays. The audio side takes the lock only to
// swap the two arrays (a few instructions), then applies the commands without it; it never
// allocates and never frees a clip. Clips a voice stops using are kept alive on the main thread
// until the audio side has applied the command that replaced them. The audio side reports a
// clip reaching its end through one atomic per voice, so IsPlaying needs no lock.
//
// A voice started on a pending clip (samples still being made) waits at the clip's start,
// silent and counting as playing, and sounds from the start as soon as the samples are there:
// music asked for early starts late rather than partway through, and a track that waits for
// another to finish (the gameplay intro before its main theme) still hears all of it.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Names one voice of a mixer. A default id names no voice; calls with it do nothing.
struct VoiceId {
  int index = -1;
  std::uint32_t serial = 0;
  bool Valid() const { return index >= 0; }
};

class Mixer {
 public:
  static constexpr int kMaxVoices = 256;
  static constexpr int kOutputChannels = 2;
  static constexpr int kDefaultSampleRate = 48000;
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 10.0f;

  explicit Mixer(int sampleRate = kDefaultSampleRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int SampleRate() const { return sampleRate_; }

  // --- Main thread only. ---
  // A new silent voice (volume 1, pitch 1, no clip). When all voices are taken, logs one line and
  // returns an invalid id.
  VoiceId CreateVoice();
  // Stops the voice and frees it for reuse; its id no longer names it.
  void ReleaseVoice(VoiceId id);
  bool IsAlive(VoiceId id) const;
  int VoicesInUse() const { return voicesInUse_; }

  // A new clip stops the voice; Play starts it from the beginning.
  void SetClip(VoiceId id, ClipRef clip);
  ClipRef Clip(VoiceId id) const;
  // Held within 0..1; reading gives the stored (clamped) value.
  void SetVolume(VoiceId id, float volume);
  float Volume(VoiceId id) const;
  // Playback speed factor (2 plays an octave up in half the time), held within kMinPitch..kMaxPitch.
  void SetPitch(VoiceId id, float pitch);
  float Pitch(VoiceId id) const;
  void SetLoop(VoiceId id, bool loop);
  bool Loop(VoiceId id) const;
  // A muted voice keeps advancing through its clip but adds nothing to the mix.
  void SetMute(VoiceId id, bool mute);
  bool Mute(VoiceId id) const;
  // Starts the clip from its beginning, also when the voice is already playing.
  void Play(VoiceId id);
  void Stop(VoiceId id);
  // True from Play until Stop, or until the audio side reaches the end of a clip that does not loop
  // (a pending clip's end comes only after its samples have arrived and played).
  bool IsPlaying(VoiceId id) const;
  // Frees clips the audio side no longer uses; devices call it once per frame.
  void CollectRetiredClips();

  // --- Audio side (the device's thread; the main thread for headless devices). ---
  // Writes frames of interleaved stereo into out, replacing what was there.
  void Mix(float* out, int frames);
  // Advances every playing voice by frames without producing sound.
  void Skip(int frames);

 private:
  enum class CommandType : std::uint8_t { SetClip, SetVolume, SetPitch, SetLoop, SetMute, Play,
                                          Stop, Release };
  struct Command {
    CommandType type = CommandType::Stop;
    std::int16_t voice = 0;
    bool flag = false;
    float value = 0.0f;
    std::uint32_t generation = 0;
    const AudioClip* clip = nullptr;
  };
  struct MainVoice {
    bool inUse = false;
    std::uint32_t serial = 0;
    ClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playing = false;
    std::uint32_t playGeneration = 0;
  };
  struct LiveVoice {
    const AudioClip* clip = nullptr;
    double position = 0.0;
    float volume = 1.0f;
    float gain = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playing = false;
    std::uint32_t generation = 0;
  };
  struct RetiredClip {
    std::uint64_t releasedAfter = 0;
    ClipRef clip;
  };
  static constexpr int kCommandCapacity = 1024;

  MainVoice* Find(VoiceId id);
  const MainVoice* Find(VoiceId id) const;
  void Submit(const Command& command);
  void Retire(ClipRef clip);
  void FlushOutbox();
  void ApplyCommands();
  void Apply(const Command& command);
  void Finish(LiveVoice& voice, int index);
  void RenderVoice(LiveVoice& voice, int index, float* out, int frames);
  template <class Sample>
  void RenderClip(LiveVoice& voice, int index, const Sample* data, float* out, int frames);
  void AdvanceVoice(LiveVoice& voice, int index, int frames);
  void Limit(float* out, int frames);

  int sampleRate_;

  // Main thread.
  std::array<MainVoice, kMaxVoices> voices_{};
  int voicesInUse_ = 0;
  std::vector<Command> outbox_;
  std::vector<RetiredClip> retired_;
  std::uint64_t commandsSubmitted_ = 0;

  // Shared between the threads.
  std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
  std::array<std::array<Command, kCommandCapacity>, 2> inbox_{};
  std::array<int, 2> inboxCount_{};
  int writeInbox_ = 0;
  std::atomic<std::uint64_t> commandsApplied_{0};
  std::array<std::atomic<std::uint32_t>, kMaxVoices> endedGeneration_{};

  // Audio side.
  std::array<LiveVoice, kMaxVoices> live_{};
  std::uint64_t appliedCount_ = 0;
  float limiterEnvelope_ = 0.0f;
  float limiterRelease_ = 0.0f;
};

}  // namespace engine
