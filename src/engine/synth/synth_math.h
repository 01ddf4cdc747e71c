#pragma once
// Small numeric helpers shared by the synthesiser: note names and frequencies, a fast sine,
// decibels, and whole-buffer touch-ups (normalising, fades) applied to finished sounds.

#include <optional>
#include <string_view>
#include <vector>

namespace engine::synth {

constexpr int kSampleRate = 48000;
constexpr float kTwoPi = 6.28318530717958647692f;

// Frequency of a MIDI note number (69 is A4 at 440 Hz); fractional numbers detune.
float MidiToHz(float midi);
// "C4" is 60; sharps with '#', flats with 'b' ("F#3", "Bb2"); octaves from -1 to 9.
std::optional<int> MidiFromName(std::string_view name);

// sin(2 pi phase) for any phase, good to about -100 dB; much cheaper than std::sin.
inline float SinTurns(float phase) {
  float x = phase - float(int(phase));
  if (x < 0.0f) x += 1.0f;
  // Fold to -0.25..0.25 turns, where an odd polynomial of degree 9 fits sin closely.
  if (x > 0.75f) x -= 1.0f;
  else if (x > 0.25f) x = 0.5f - x;
  const float t = kTwoPi * x;
  const float t2 = t * t;
  return t * (1.0f + t2 * (-1.0f / 6.0f +
                          t2 * (1.0f / 120.0f + t2 * (-1.0f / 5040.0f + t2 * (1.0f / 362880.0f)))));
}

// tanh-like soft saturation (a Padé fit, exact at 0 and reaching 1 at |x| = 3); cheap enough
// to drive every sample of a bass line.
inline float SoftClip(float x) {
  if (x >= 3.0f) return 1.0f;
  if (x <= -3.0f) return -1.0f;
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// exp(-t / tau) sample by sample, by one multiplication per sample.
class ExpDecay {
 public:
  explicit ExpDecay(float tau, float sampleRate = float(kSampleRate));
  float Next() {
    const float v = value_;
    value_ *= factor_;
    return v;
  }

 private:
  float value_ = 1.0f;
  float factor_;
};

float DbToGain(float db);
float Peak(const std::vector<float>& samples);
float Rms(const std::vector<float>& samples);
// Scales so the largest magnitude is peak (nothing happens to silence).
void Normalize(std::vector<float>& samples, float peak);
// Linear fades at either end, in frames of the buffer's own layout (interleaved counts as given).
void FadeIn(std::vector<float>& samples, int samplesToFade);
void FadeOut(std::vector<float>& samples, int samplesToFade);
// Removes DC with a one-pole high-pass at about 10 Hz.
void RemoveDc(std::vector<float>& samples);

}  // namespace engine::synth
