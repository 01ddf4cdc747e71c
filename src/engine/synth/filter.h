#pragma once
// A state-variable filter (topology-preserving form) giving low-, high- and band-pass at once;
// stable while its cutoff sweeps, which the whooshes and the bass lines rely on.

namespace engine::synth {

enum class FilterMode { LowPass, HighPass, BandPass };

class Filter {
 public:
  explicit Filter(FilterMode mode = FilterMode::LowPass, float sampleRate = 48000.0f);

  // cutoff in Hz (held below the Nyquist frequency); resonance is Q, 0.5 (soft) and up.
  void Set(float cutoff, float resonance = 0.7071f);
  float Process(float input);
  void Reset();

 private:
  FilterMode mode_;
  float sampleRate_;
  float k_ = 1.4142f;
  float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

}  // namespace engine::synth
