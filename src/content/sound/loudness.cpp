/*
 * Squares and averages samples in short blocks, then averages the blocks' powers twice. The first
 * mean skips blocks under a fixed floor and sets the gate for the second, which is the loudness.
 * One gain for the whole buffer then follows from it, so dynamics stay as they were.
 */
#include "content/sound/loudness.h"

#include <algorithm>
#include <cmath>

#include "engine/synth/synth_math.h"

namespace content::sound {

namespace {

constexpr float kBlockSeconds = 0.05f;
constexpr float kAbsoluteGateDb = -60.0f;
constexpr float kRelativeGateDb = -20.0f;
constexpr float kSilenceDb = -100.0f;

float PowerToDb(double power) { return power > 0.0 ? float(10.0 * std::log10(power)) : kSilenceDb; }

}  // namespace

float GatedLoudnessDb(const std::vector<float>& samples, int channels) {
  const std::size_t block = std::size_t(kBlockSeconds * float(engine::synth::kSampleRate)) * std::size_t(channels);
  std::vector<double> powers;
  for (std::size_t at = 0; at < samples.size(); at += block) {
    const std::size_t end = std::min(samples.size(), at + block);
    double sum = 0.0;
    for (std::size_t i = at; i < end; ++i) sum += double(samples[i]) * double(samples[i]);
    // Channels add up as a listener hears them: the block's power is the sum over channels.
    powers.push_back(sum / double(end - at) * double(channels));
  }
  auto meanOver = [&](float gateDb) {
    double sum = 0.0;
    int count = 0;
    for (double p : powers)
      if (PowerToDb(p) > gateDb) {
        sum += p;
        ++count;
      }
    return count ? sum / count : 0.0;
  };
  const float ungated = PowerToDb(meanOver(kAbsoluteGateDb));
  if (ungated <= kSilenceDb) return kSilenceDb;
  // A first mean of -10 dB puts the gate at -30; one of -45 would put it at -65, so the -60 floor
  // holds instead.
  return PowerToDb(meanOver(std::max(kAbsoluteGateDb, ungated + kRelativeGateDb)));
}

void MatchLoudness(std::vector<float>& samples, float targetDb, float peakCeiling, int channels) {
  const float loudness = GatedLoudnessDb(samples, channels);
  const float peak = engine::synth::Peak(samples);
  if (loudness <= kSilenceDb || peak <= 0.0f) return;
  // The smaller gain wins: at -20 dB with a peak of 0.8, a -16 target asks for 1.58 but a 0.89
  // ceiling allows 1.11.
  const float gain = std::min(engine::synth::DbToGain(targetDb - loudness), peakCeiling / peak);
  for (float& s : samples) s *= gain;
}

}  // namespace content::sound
