/*
 * Solves two trapezoidal integrators for each sample. Set turns cutoff and resonance into
 * coefficients and leaves the integrator states alone, so it can be called between samples.
 */
#include "engine/synth/filter.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

Filter::Filter(FilterMode mode, float sampleRate) : mode_(mode), sampleRate_(sampleRate) {
  Set(1000.0f);
}

void Filter::Set(float cutoff, float resonance) {
  // Stopping at 0.45 of the rate (21600 Hz at 48000) keeps tan away from its pole at 0.5.
  const float hz = std::clamp(cutoff, 10.0f, sampleRate_ * 0.45f);
  const float g = std::tan(3.14159265f * hz / sampleRate_);
  k_ = 1.0f / std::max(resonance, 0.05f);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float Filter::Process(float input) {
  const float v3 = input - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  switch (mode_) {
    case FilterMode::LowPass: return v2;
    case FilterMode::HighPass: return input - k_ * v1 - v2;
    case FilterMode::BandPass: return k_ * v1;  // unity gain at the centre
  }
  return v2;
}

void Filter::Reset() { ic1_ = ic2_ = 0.0f; }

}  // namespace engine::synth
