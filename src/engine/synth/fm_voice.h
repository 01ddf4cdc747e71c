#pragma once
// Two-operator FM: a sine modulator bends the phase of a sine carrier. Ratios that are not whole
// numbers give the bell and metal colours of chimes and clashing blades.

namespace engine::synth {

class FmVoice {
 public:
  FmVoice(float carrierRatio, float modulatorRatio, float sampleRate = 48000.0f);

  // index is the modulation depth in radians; feedback (0..1) feeds the modulator into itself.
  float Next(float baseHz, float index, float feedback = 0.0f);

 private:
  float carrierRatio_;
  float modulatorRatio_;
  float sampleRate_;
  float carrierPhase_ = 0.0f;
  float modulatorPhase_ = 0.0f;
  float previousModulator_ = 0.0f;
};

}  // namespace engine::synth
