/*
 * Converts pitches and levels, and works on whole sample buffers in place. The buffer functions
 * accept an empty vector: Peak and Rms give 0 and the others change nothing. Normalize takes its
 * gain from Peak.
 */
#include "engine/synth/synth_math.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

float MidiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

std::optional<int> MidiFromName(std::string_view name) {
  if (name.size() < 2) return std::nullopt;
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // Clearing this bit turns a lower-case letter into upper case. The first character is read as
  // the note, so "bb4" is B flat, not two flats.
  const char letter = char(name[0] & ~0x20);
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kSemitones[letter - 'A'];
  std::size_t at = 1;
  while (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
    semitone += name[at] == '#' ? 1 : -1;
    ++at;
  }
  if (at >= name.size()) return std::nullopt;
  bool negative = false;
  if (name[at] == '-') {
    negative = true;
    ++at;
  }
  // Exactly one octave digit must end the name, so "C10" is refused.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return std::nullopt;
  const int octave = (name[at] - '0') * (negative ? -1 : 1);
  // For "Bb2" the semitone is 11 - 1 = 10, giving (2 + 1) * 12 + 10 = 46. Accidentals can cross
  // the limits: "G#9" comes to 128 and is refused.
  const int midi = (octave + 1) * 12 + semitone;
  if (midi < 0 || midi > 127) return std::nullopt;
  return midi;
}

// With tau at 0 or below the factor is 0: the first sample is 1 and the rest are silent.
ExpDecay::ExpDecay(float tau, float sampleRate)
    : factor_(tau > 0.0f ? std::exp(-1.0f / (tau * sampleRate)) : 0.0f) {}

float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Rms(const std::vector<float>& samples) {
  if (samples.empty()) return 0.0f;
  // Summed in double so that small squares are not lost against a large running total.
  double sum = 0.0;
  for (float s : samples) sum += double(s) * s;
  return float(std::sqrt(sum / double(samples.size())));
}

void Normalize(std::vector<float>& samples, float peak) {
  const float current = Peak(samples);
  if (current <= 0.0f) return;
  const float gain = peak / current;
  for (float& s : samples) s *= gain;
}

void FadeIn(std::vector<float>& samples, int samplesToFade) {
  const int n = std::min(samplesToFade, int(samples.size()));
  for (int i = 0; i < n; ++i) samples[std::size_t(i)] *= float(i) / float(n);
}

void FadeOut(std::vector<float>& samples, int samplesToFade) {
  const int size = int(samples.size());
  const int n = std::min(samplesToFade, size);
  // Counts back from the end, so the very last sample is multiplied by 0.
  for (int i = 0; i < n; ++i) samples[std::size_t(size - 1 - i)] *= float(i) / float(n);
}

void RemoveDc(std::vector<float>& samples) {
  // About 0.9987; the nearer to 1, the lower the corner frequency.
  const float r = 1.0f - kTwoPi * 10.0f / float(kSampleRate);
  float previousIn = 0.0f;
  float previousOut = 0.0f;
  for (float& s : samples) {
    const float out = s - previousIn + r * previousOut;
    previousIn = s;
    previousOut = out;
    s = out;
  }
}

}  // namespace engine::synth
