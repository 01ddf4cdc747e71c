#pragma once
// A band-limited oscillator: sine, and saw, square (any pulse width) and triangle corrected with
// polyBLEP/polyBLAMP so high notes do not alias. The instruments of the music and the tonal
// parts of the effects are built on it.

namespace engine::synth {

enum class Waveform { Sine, Saw, Square, Triangle };

class Oscillator {
 public:
  explicit Oscillator(Waveform waveform = Waveform::Sine, float sampleRate = 48000.0f);

  void SetFrequency(float hz);
  // Share of the cycle spent high, 0.05..0.95; square waves only.
  void SetPulseWidth(float width);
  // Phase in turns (0..1).
  void SetPhase(float phase) { phase_ = phase; }
  float Phase() const { return phase_; }

  // One sample in -1..1, then the phase moves on by one sample.
  float Next();

 private:
  Waveform waveform_;
  float sampleRate_;
  float increment_ = 0.0f;
  float phase_ = 0.0f;
  float pulseWidth_ = 0.5f;
};

}  // namespace engine::synth
