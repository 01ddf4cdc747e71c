/*
 * Checks the loudness measurement and the level matching against 440 Hz sines, whose loudness can
 * be worked out by hand. Silence and empty input are covered too.
 */
#include "content/sound/loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/synth/synth_math.h"

namespace content::sound {
namespace {

// Channels are interleaved and carry the same sample.
std::vector<float> Sine(float amplitude, float seconds, int channels = 1) {
  std::vector<float> out;
  const int frames = int(seconds * float(engine::synth::kSampleRate));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out.push_back(amplitude * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * float(i) /
                                         float(engine::synth::kSampleRate)));
  return out;
}

TEST(LoudnessTest, ASteadyToneReadsAsItsRmsAndSilenceAroundItIsLeftOut) {
  // A sine's RMS is its amplitude over the square root of two: 0.5 gives about 0.354, or -9.03 dB.
  const float expected = 20.0f * std::log10(0.5f / std::sqrt(2.0f));
  EXPECT_NEAR(GatedLoudnessDb(Sine(0.5f, 1.0f)), expected, 0.1f);
  std::vector<float> padded = Sine(0.5f, 0.3f);
  // Four fifths is now silence, which would pull a plain RMS down by about 7 dB.
  padded.resize(padded.size() * 5, 0.0f);  // a short sound in a long file
  EXPECT_NEAR(GatedLoudnessDb(padded), expected, 0.3f);
  // Two equal channels double the power, which is 3.01 dB.
  EXPECT_NEAR(GatedLoudnessDb(Sine(0.5f, 1.0f, 2), 2), expected + 3.0f, 0.1f) << "two channels add";
  EXPECT_EQ(GatedLoudnessDb(std::vector<float>(4800, 0.0f)), -100.0f);
  EXPECT_EQ(GatedLoudnessDb({}), -100.0f);
}

TEST(LoudnessTest, MatchingReachesTheTargetUnlessThePeakWouldPassTheCeiling) {
  std::vector<float> tone = Sine(0.05f, 0.5f);
  // The tone starts near -29 dB and needs about 17 dB of gain, which brings its peak to roughly
  // 0.36, well below the ceiling.
  MatchLoudness(tone, -12.0f, 0.9f);
  EXPECT_NEAR(GatedLoudnessDb(tone), -12.0f, 0.1f);

  std::vector<float> loud = Sine(0.05f, 0.5f);
  MatchLoudness(loud, 0.0f, 0.9f);  // a sine at 0 dB would peak at 1.41
  EXPECT_NEAR(engine::synth::Peak(loud), 0.9f, 1e-4f);

  std::vector<float> silence(480, 0.0f);
  MatchLoudness(silence, -12.0f, 0.9f);
  EXPECT_EQ(engine::synth::Peak(silence), 0.0f);
}

}  // namespace
}  // namespace content::sound
