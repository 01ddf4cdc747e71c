#include "engine/synth/oscillator.h"

#include <algorithm>

#include "engine/synth/synth_math.h"

namespace engine::synth {

namespace {

// Correction for a unit step at phase 0, spread over the sample before and after it.
float PolyBlep(float phase, float increment) {
  if (phase < increment) {
    const float x = phase / increment;
    return x + x - x * x - 1.0f;
  }
  if (phase > 1.0f - increment) {
    const float x = (phase - 1.0f) / increment;
    return x * x + x + x + 1.0f;
  }
  return 0.0f;
}

// Correction for a unit change of slope (per sample) at phase 0: the integral of the step's.
float PolyBlamp(float phase, float increment) {
  float x = 2.0f;
  if (phase < increment) x = phase / increment;
  else if (phase > 1.0f - increment) x = (1.0f - phase) / increment;
  if (x >= 1.0f) return 0.0f;
  const float u = 1.0f - x;
  return u * u * u / 6.0f;
}

float Wrap(float phase) { return phase >= 1.0f ? phase - 1.0f : phase; }

}  // namespace

Oscillator::Oscillator(Waveform waveform, float sampleRate)
    : waveform_(waveform), sampleRate_(sampleRate) {}

void Oscillator::SetFrequency(float hz) {
  increment_ = std::clamp(hz / sampleRate_, 0.0f, 0.49f);
}

void Oscillator::SetPulseWidth(float width) { pulseWidth_ = std::clamp(width, 0.05f, 0.95f); }

float Oscillator::Next() {
  const float p = phase_;
  const float dt = std::max(increment_, 1e-7f);
  float value = 0.0f;
  switch (waveform_) {
    case Waveform::Sine: value = SinTurns(p); break;
    case Waveform::Saw: value = 2.0f * p - 1.0f - PolyBlep(p, dt); break;
    case Waveform::Square:
      value = (p < pulseWidth_ ? 1.0f : -1.0f) + PolyBlep(p, dt) -
              PolyBlep(Wrap(p + 1.0f - pulseWidth_), dt);
      break;
    case Waveform::Triangle: {
      // Trough at phase 0, peak at 0.5; the slope turns by 8 dt per sample at each corner.
      value = 1.0f - 4.0f * std::abs(p - 0.5f);
      value += 8.0f * dt * (PolyBlamp(p, dt) - PolyBlamp(Wrap(p + 0.5f), dt));
      break;
    }
  }
  phase_ += increment_;
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  return value;
}

}  // namespace engine::synth
