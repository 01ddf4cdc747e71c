/*
 * Reduces samples to one mean power per block, then averages those powers twice: first over the
 * blocks above a fixed floor, then over those above a gate set from the first average. That
 * loudness and the peak give one gain for the whole sound. PieceMaker calls the same functions
 * block by block.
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

std::size_t LoudnessBlockSamples(int channels) {
  // Cut to whole frames before the channels multiply it, so no block splits a frame: 2400 frames,
  // or 4800 samples in stereo.
  return std::size_t(kBlockSeconds * float(engine::synth::kSampleRate)) * std::size_t(channels);
}

void AddBlockPower(const std::vector<float>& samples, std::size_t at, int channels, std::vector<double>& powers) {
  // The last block may be short and is averaged over its own length. The start must lie inside
  // samples, since end - at is the divisor.
  const std::size_t end = std::min(samples.size(), at + LoudnessBlockSamples(channels));
  double sum = 0.0;
  for (std::size_t i = at; i < end; ++i) sum += double(samples[i]) * double(samples[i]);
  // Channels add up as a listener hears them: the block's power is the sum over channels.
  powers.push_back(sum / double(end - at) * double(channels));
}

float GatedLoudnessDbOfPowers(const std::vector<double>& powers) {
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
  // Powers 0.1 and 0.0001 (-10 and -40 dB) average to about -13 dB, so the gate is -33 dB, the
  // second block drops out and the result is -10 dB.
  const float ungated = PowerToDb(meanOver(kAbsoluteGateDb));
  if (ungated <= kSilenceDb) return kSilenceDb;
  return PowerToDb(meanOver(std::max(kAbsoluteGateDb, ungated + kRelativeGateDb)));
}

float GatedLoudnessDb(const std::vector<float>& samples, int channels) {
  std::vector<double> powers;
  for (std::size_t at = 0; at < samples.size(); at += LoudnessBlockSamples(channels))
    AddBlockPower(samples, at, channels, powers);
  return GatedLoudnessDbOfPowers(powers);
}

float MatchingGain(float loudnessDb, float peak, float targetDb, float peakCeiling) {
  if (loudnessDb <= kSilenceDb || peak <= 0.0f) return 1.0f;
  // The smaller gain wins: with a ceiling of 0.89 and a peak of 0.6 it cannot pass about 1.48.
  return std::min(engine::synth::DbToGain(targetDb - loudnessDb), peakCeiling / peak);
}

void MatchLoudness(std::vector<float>& samples, float targetDb, float peakCeiling, int channels) {
  const float gain = MatchingGain(GatedLoudnessDb(samples, channels), engine::synth::Peak(samples), targetDb,
                                  peakCeiling);
  if (gain == 1.0f) return;
  for (float& s : samples) s *= gain;
}

}  // namespace content::sound
