#pragma once
// Loudness of a finished sound as the ear takes it: the RMS of its 50 ms blocks that are not
// near-silence (blocks more than 20 dB under the loud part, and anything under -60 dBFS, are left
// out), so a short hit and a long ring can be matched. Every effect and piece is set to a target
// loudness by it, under a peak ceiling; the catalogue's volumes then make the mix.

#include <cstddef>
#include <vector>

namespace content::sound {

// Gated loudness in dB of full scale; -100 for silence. `channels` interleaved.
float GatedLoudnessDb(const std::vector<float>& samples, int channels = 1);
// Scales to `targetDb` of gated loudness, or less where the peak would pass `peakCeiling`.
void MatchLoudness(std::vector<float>& samples, float targetDb, float peakCeiling, int channels = 1);

// The same measure in pieces, for work spread over time: the samples of one 50 ms block, the
// power of the block at `at` (appended to `powers`), the gated loudness of the powers, and the
// gain MatchLoudness applies (1 where it leaves the sound as it is).
std::size_t LoudnessBlockSamples(int channels);
void AddBlockPower(const std::vector<float>& samples, std::size_t at, int channels, std::vector<double>& powers);
float GatedLoudnessDbOfPowers(const std::vector<double>& powers);
float MatchingGain(float loudnessDb, float peak, float targetDb, float peakCeiling);

}  // namespace content::sound
