/*
 * Checks the synth's building blocks by measuring the samples they produce. Envelope, filters,
 * oscillators, noise and plucked string are run frame by frame, and the tests look at levels,
 * energy, zero crossings or correlation, mostly within tolerances. Seeds are fixed, so the noise
 * is the same in each run. Filters and generators carry state from one sample to the next, so
 * signals that are compared each get objects of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/synth/envelope.h"
#include "engine/synth/filter.h"
#include "engine/synth/noise.h"
#include "engine/synth/oscillator.h"
#include "engine/synth/plucked_string.h"
#include "engine/synth/synth_math.h"

namespace engine::synth {
namespace {

// The objects are not told this rate. It has to match the one they work at, or the times and
// pitches expected below would be off.
constexpr float kRate = 48000.0f;

TEST(AdsrTest, RisesDecaysHoldsAndReleases) {
  // In frames: 480 of attack, 4800 of decay towards the level 0.5, and a release time of 9600.
  Adsr adsr(0.01f, 0.1f, 0.5f, 0.2f);
  adsr.NoteOn();
  std::vector<float> values;
  for (int i = 0; i < int(0.5f * kRate); ++i) values.push_back(adsr.Next());
  // Linear attack: halfway up at half the attack time, at the top after it.
  EXPECT_NEAR(values[240 - 1], 0.5f, 0.01f);
  EXPECT_NEAR(values[480 - 1], 1.0f, 1e-4f);
  for (int i = 1; i < 480; ++i) EXPECT_GT(values[std::size_t(i)], values[std::size_t(i - 1)]);
  // Decay: falling towards the sustain level, there within 0.1% of the way after the decay time.
  EXPECT_GT(values[480 + 2400], 0.5f);
  // Halfway through the decay a straight line would stand at 0.75. A curve that covers 99.9% of
  // its way in the full time is already near 0.5 + 0.5 * sqrt(0.001), about 0.516.
  EXPECT_LT(values[480 + 2400], 0.75f);
  EXPECT_NEAR(values[480 + 4800], 0.5f, 0.001f);
  EXPECT_EQ(adsr.CurrentStage(), Adsr::Stage::Sustain);
  EXPECT_FLOAT_EQ(values.back(), 0.5f);

  adsr.NoteOff();
  float level = 0.0f;
  int frames = 0;
  // The release should end after about 11,800 frames (0.247 s); the limit of one second only keeps
  // the loop from hanging if Done stays false.
  while (!adsr.Done() && frames < int(kRate)) {
    level = adsr.Next();
    ++frames;
  }
  EXPECT_TRUE(adsr.Done());
  // Exactly zero: the last step has to drop from the silence threshold to 0, not stop just above
  // it.
  EXPECT_EQ(level, 0.0f);
  // The release covers 99.9% of its way in 0.2 s, so it falls from 0.5 to silence (1e-4) in
  // 0.2 s * ln(5000) / ln(1000).
  EXPECT_NEAR(float(frames) / kRate, 0.2f * std::log(5000.0f) / std::log(1000.0f), 0.002f);
}

// Returns the mean square of a filtered sine over one second. The first 4800 frames are run but
// not counted, so the filter's start-up does not blur the result. Tones of whole hertz fit a whole
// number of cycles into the second, so an untouched one gives 0.5.
float EnergyThrough(FilterMode mode, float cutoff, float toneHz) {
  Filter filter(mode);
  filter.Set(cutoff);
  double energy = 0.0;
  const int settle = 4800;
  for (int i = 0; i < settle + 48000; ++i) {
    const float out = filter.Process(SinTurns(toneHz * float(i) / kRate));
    if (i >= settle) energy += double(out) * out;
  }
  return float(energy / 48000.0);
}

TEST(FilterTest, EachModeKeepsItsBandAndAttenuatesTheRest) {
  // A pure tone has energy 0.5; -12 dB per octave away from the cutoff for the two-pole slopes.
  struct Case { FilterMode mode; float toneHz; float expectAbove; float expectBelow; };
  // Passing tones may lose a tenth of their 0.5. For the low-pass, 8000 Hz is three octaves above
  // the cutoff, about -36 dB, far under the 0.005 allowed. A two-pole band-pass falls only half as
  // steeply on each side, hence its looser 0.05.
  const Case cases[] = {
      {FilterMode::LowPass, 250.0f, 0.45f, 1.0f},   {FilterMode::LowPass, 8000.0f, 0.0f, 0.005f},
      {FilterMode::HighPass, 8000.0f, 0.45f, 1.0f}, {FilterMode::HighPass, 125.0f, 0.0f, 0.005f},
      {FilterMode::BandPass, 1000.0f, 0.45f, 1.0f}, {FilterMode::BandPass, 10000.0f, 0.0f, 0.05f},
  };
  for (const Case& c : cases) {
    const float energy = EnergyThrough(c.mode, 1000.0f, c.toneHz);
    EXPECT_GE(energy, c.expectAbove) << int(c.mode) << " at " << c.toneHz;
    EXPECT_LE(energy, c.expectBelow) << int(c.mode) << " at " << c.toneHz;
  }
}

TEST(FilterTest, LowPassCutsTheHighHalfOfWhiteNoise) {
  Noise noise(7);
  Filter filter(FilterMode::LowPass);
  filter.Set(1000.0f);
  Filter highBand(FilterMode::HighPass);
  highBand.Set(4000.0f);
  // The same seed as the first noise, so both paths start from identical samples and their ratio
  // shows the low-pass alone.
  Noise reference(7);
  Filter referenceBand(FilterMode::HighPass);
  referenceBand.Set(4000.0f);
  double filtered = 0.0;
  double raw = 0.0;
  for (int i = 0; i < 48000; ++i) {
    const float a = highBand.Process(filter.Process(noise.Next()));
    const float b = referenceBand.Process(reference.Next());
    filtered += double(a) * a;
    raw += double(b) * b;
  }
  // Above 4 kHz the low-passed noise keeps less than 1% of the energy.
  EXPECT_LT(filtered / raw, 0.01);
}

// Counts sign changes between neighbouring samples. Zero counts as positive, so a sample that
// lands exactly on zero does not add a crossing of its own.
int CountCrossings(Oscillator& oscillator, int frames) {
  int crossings = 0;
  float previous = oscillator.Next();
  for (int i = 1; i < frames; ++i) {
    const float value = oscillator.Next();
    if ((previous < 0.0f) != (value < 0.0f)) ++crossings;
    previous = value;
  }
  return crossings;
}

TEST(OscillatorTest, EveryWaveformHasItsPitchAndStaysInRange) {
  for (Waveform waveform : {Waveform::Sine, Waveform::Saw, Waveform::Square, Waveform::Triangle}) {
    Oscillator oscillator(waveform);
    oscillator.SetFrequency(440.0f);
    // Starting away from a zero crossing keeps the count from hinging on rounding at either end.
    // 440 cycles with two crossings each make the 880 expected in one second.
    oscillator.SetPhase(0.1f);
    EXPECT_NEAR(CountCrossings(oscillator, 48000), 880, 2) << int(waveform);
    Oscillator high(waveform);
    high.SetFrequency(5000.0f);
    float peak = 0.0f;
    for (int i = 0; i < 4800; ++i) peak = std::max(peak, std::fabs(high.Next()));
    // Band limiting may overshoot 1 a little. At 5000 Hz there are only 9.6 samples to a cycle, so
    // they can miss the top of the wave, hence the low floor on the next line.
    EXPECT_LT(peak, 1.25f) << int(waveform);
    EXPECT_GT(peak, 0.6f) << int(waveform);
  }
}

TEST(OscillatorTest, BandLimitedSawAliasesLessThanANaiveOne) {
  // A 7 kHz saw at 48 kHz: its harmonics above 24 kHz fold back below 7 kHz. Energy there (after a
  // steep low-pass at 5 kHz) is aliasing.
  Oscillator saw(Waveform::Saw);
  // For example, the seventh harmonic, 49 kHz, folds to 49 - 48 = 1 kHz and passes the low-pass
  // almost whole.
  saw.SetFrequency(7000.0f);
  // Four filters in series make the slope steep, and each signal has its own four because they
  // hold state.
  Filter a(FilterMode::LowPass), b(FilterMode::LowPass), c(FilterMode::LowPass), d(FilterMode::LowPass);
  for (Filter* f : {&a, &b, &c, &d}) f->Set(5000.0f);
  Filter e(FilterMode::LowPass), f2(FilterMode::LowPass), g(FilterMode::LowPass), h(FilterMode::LowPass);
  for (Filter* f : {&e, &f2, &g, &h}) f->Set(5000.0f);
  double limited = 0.0, naive = 0.0;
  float phase = 0.0f;
  for (int i = 0; i < 48000; ++i) {
    const float x = d.Process(c.Process(b.Process(a.Process(saw.Next()))));
    const float y = h.Process(g.Process(f2.Process(e.Process(2.0f * phase - 1.0f))));
    phase += 7000.0f / kRate;
    if (phase >= 1.0f) phase -= 1.0f;
    // The filters' first tenth of a second is left out of both sums.
    if (i > 4800) {
      limited += double(x) * x;
      naive += double(y) * y;
    }
  }
  EXPECT_LT(limited, naive * 0.5);
}

TEST(NoiseTest, SameSeedSameNoiseAndPinkIsDarkerThanWhite) {
  Noise a(42), b(42), c(43);
  bool allSame = true, anyDifferent = false;
  for (int i = 0; i < 1000; ++i) {
    const float x = a.Next();
    // Once the flag is false, b is no longer advanced, which does no harm as the flag cannot
    // change back; c is treated the same way below.
    allSame = allSame && x == b.Next();
    anyDifferent = anyDifferent || x != c.Next();
  }
  EXPECT_TRUE(allSame);
  EXPECT_TRUE(anyDifferent);

  // Pink noise has more of its energy in low frequencies: adjacent samples correlate.
  for (NoiseColour colour : {NoiseColour::White, NoiseColour::Pink}) {
    Noise noise(5, colour);
    double product = 0.0, energy = 0.0;
    float previous = noise.Next();
    for (int i = 0; i < 48000; ++i) {
      const float x = noise.Next();
      product += double(x) * previous;
      energy += double(x) * x;
      previous = x;
    }
    // Correlation at a lag of one sample: near 0 when neighbours are independent, near 1 when the
    // signal changes slowly.
    const double correlation = product / energy;
    if (colour == NoiseColour::White) EXPECT_NEAR(correlation, 0.0, 0.03);
    else EXPECT_GT(correlation, 0.5);
  }
}

TEST(PluckedStringTest, RingsAtItsPitchAndDiesAway) {
  PluckedString string(220.0f, 3, 0.05f, 0.5f);
  std::vector<float> out(48000);
  for (float& s : out) s = string.Next();
  // Autocorrelation peaks at one period (48000 / 220 = 218 frames).
  int best = 0;
  double bestScore = -1e9;
  // The range holds one period but neither half of it (109) nor twice it (436), where a strong
  // match could be mistaken for the pitch.
  for (int lag = 150; lag < 300; ++lag) {
    double score = 0.0;
    // Skips the first 2000 frames, where the pluck has not settled. The highest index read is 9999
    // + 299, well inside the 48000 frames.
    for (int i = 2000; i < 10000; ++i) score += double(out[std::size_t(i)]) * out[std::size_t(i + lag)];
    if (score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  EXPECT_NEAR(best, 218, 2);
  const std::vector<float> start(out.begin(), out.begin() + 4800);
  const std::vector<float> end(out.end() - 4800, out.end());
  // Compares the last tenth of a second with the first.
  EXPECT_LT(Rms(end), Rms(start) * 0.2f);
}

TEST(SynthMathTest, NoteNamesAndFrequencies) {
  struct Case { const char* name; int midi; };
  // An accidental can cross the octave: B3 is 59, so B#3 is 60, the same as C4. C-1 and G9 are the
  // ends of the range 0 to 127, so the G#9 and C-2 below, at 128 and -12, have to be refused.
  const Case cases[] = {{"C4", 60}, {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"Bb2", 46},
                        {"B#3", 60}, {"C-1", 0}, {"G9", 127}, {"a3", 57}};
  // -1 is no note number, so a name that is not understood shows up as a mismatch.
  for (const Case& c : cases) EXPECT_EQ(MidiFromName(c.name).value_or(-1), c.midi) << c.name;
  for (const char* bad : {"", "H4", "C", "C44", "G#9", "C-2", "4C"})
    EXPECT_FALSE(MidiFromName(bad).has_value()) << bad;
  EXPECT_FLOAT_EQ(MidiToHz(69.0f), 440.0f);
  EXPECT_NEAR(MidiToHz(60.0f), 261.626f, 0.01f);
  // The phase starts below zero and runs past one turn, so wrapping is checked in both directions.
  for (float phase = -1.3f; phase < 2.0f; phase += 0.01f)
    EXPECT_NEAR(SinTurns(phase), std::sin(kTwoPi * phase), 1e-5f) << phase;
}

}  // namespace
}  // namespace engine::synth
