/*
 * Synthesises each effect by adding layers into a buffer of silence and then passing it through
 * Finish. The Add helpers mix with += and stop at the end of the buffer, so the buffer's length
 * decides where a long tail is cut. Random draws choose pitches, lengths and bands, while the
 * noise sources take small offsets from the seed so that layers of one sound do not repeat each
 * other. Absolute level does not matter until Finish, only the balance between layers.
 */
#include "content/sound/sound_effects.h"

#include <algorithm>
#include <cmath>

#include "content/sound/loudness.h"
#include "engine/synth/filter.h"
#include "engine/synth/noise.h"
#include "engine/synth/oscillator.h"
#include "engine/synth/synth_math.h"
#include "engine/synth/synth_random.h"

namespace content::sound {

using namespace engine::synth;

namespace {

constexpr float kRate = float(kSampleRate);
// Moving filter bands and the grunt's pitch are updated once per 32 samples, which is 1500 times a
// second at 48 kHz, instead of on every sample.
constexpr int kControlInterval = 32;
constexpr float kClashDrive = 2.6f;

// Rounds down to whole frames, so seconds must not be negative: the result is unsigned.
std::size_t Frames(float seconds) { return std::size_t(seconds * kRate); }
float Seconds(std::size_t frame) { return float(frame) / kRate; }

// Starts and ends every effect at silence and sets its loudness.
std::vector<float> Finish(std::vector<float> samples, float fadeOutSeconds = 0.012f) {
  // The order matters. Removing the offset after the fades would lift the silent ends away from
  // zero, and matching loudness before them would measure a sound that then changes.
  RemoveDc(samples);
  FadeIn(samples, int(Frames(0.001f)));
  FadeOut(samples, int(Frames(fadeOutSeconds)));
  MatchLoudness(samples, kEffectLoudnessDb, kEffectPeak);
  return samples;
}

// Decays from 1 with time constant tau after start; silent before it.
float Decay(float t, float start, float tau) { return t < start ? 0.0f : std::exp(-(t - start) / tau); }

// A rise to 1 at peakAt then a fall to 0 at length: the body of a whoosh.
float Swell(float t, float peakAt, float length) {
  // Besides silencing the outside, this check keeps the divisions below from meeting zero: a t
  // below peakAt means peakAt is positive, and otherwise length is greater than peakAt.
  if (t <= 0.0f || t >= length) return 0.0f;
  const float x = t < peakAt ? t / peakAt : 1.0f - (t - peakAt) / (length - peakAt);
  // Smooths the straight ramp so that the swell starts, peaks and ends without a corner: a ramp of
  // 0.25 becomes about 0.16, while 0.5 stays 0.5.
  return x * x * (3.0f - 2.0f * x);
}

// A low thump with a falling pitch: a foot, a body, a blow landing.
void AddThud(std::vector<float>& out, float start, float hz, float drop, float tau, float level,
             std::uint64_t seed) {
  float phase = 0.0f;
  Noise noise(seed, NoiseColour::Pink);
  Filter dull(FilterMode::LowPass);
  dull.Set(350.0f);
  // The noise gets a shorter decay than the tone, so the slap of the impact goes first and the low
  // body remains.
  ExpDecay bend(0.025f), bodyLevel(tau), fleshLevel(tau * 0.6f);
  for (std::size_t i = Frames(start); i < out.size(); ++i) {
    // After eight time constants about 0.03% of the level is left, so the rest is skipped. With
    // tau 0.025 that is 0.2 s, far short of the 1.1 s clash buffer.
    if (Seconds(i) - start > tau * 8.0f) break;
    // Phase counts turns and is summed sample by sample because the pitch moves; multiplying a
    // changing pitch by time would bend the wave. With hz 100 and drop 0.6, a bend of 1 gives 160
    // Hz and a bend of 0 gives 100 Hz.
    phase += hz * (1.0f + drop * bend.Next()) / kRate;
    const float body = SinTurns(phase) * bodyLevel.Next();
    const float flesh = dull.Process(noise.Next()) * fleshLevel.Next() * 3.0f;
    // The level is applied after clipping, so it changes how loud the thud is but not how hard it
    // is driven.
    out[i] += level * SoftClip(1.5f * (body + flesh));
  }
}

// The centre frequencies, in Hz, of the three bands that shape a vowel.
struct Formants {
  float f1, f2, f3;
};

// A voiced burst through three vocal formants, moving from one vowel to another, with the pitch
// falling: grunts and death cries.
void AddGrunt(std::vector<float>& out, float start, float length, float pitch, float pitchEnd,
              Formants from, Formants to, float level, std::uint64_t seed) {
  Oscillator glottis(Waveform::Saw);
  Noise breath(seed, NoiseColour::Pink);
  SynthRandom jitter(seed + 1);
  Filter bands[3] = {Filter(FilterMode::BandPass), Filter(FilterMode::BandPass),
                     Filter(FilterMode::BandPass)};
  Filter soften(FilterMode::LowPass);
  soften.Set(3200.0f);
  const std::size_t first = Frames(start);
  // A burst that would run past the buffer is cut at its end.
  const std::size_t last = std::min(out.size(), Frames(start + length));
  float wobble = 0.0f;
  for (std::size_t i = first; i < last; ++i) {
    const float t = Seconds(i) - start;
    const float x = t / length;
    // Counted from the first frame of the burst, so the pitch and the bands are set before the
    // first sample is drawn, whatever the start.
    if ((i - first) % kControlInterval == 0) {
      // Keeps 90% of the old value at each update, which makes the wobble drift rather than jump.
      // If the jitter stays within -1 to 1 so does the wobble, and the pitch strays by at most 3%.
      wobble = 0.9f * wobble + 0.1f * jitter.Bipolar();
      glottis.SetFrequency((pitch + (pitchEnd - pitch) * x) * (1.0f + 0.03f * wobble));
      bands[0].Set(from.f1 + (to.f1 - from.f1) * x, 5.0f);
      bands[1].Set(from.f2 + (to.f2 - from.f2) * x, 6.0f);
      bands[2].Set(from.f3 + (to.f3 - from.f3) * x, 7.0f);
    }
    const float source = glottis.Next() + 0.35f * breath.Next();
    const float voice = bands[0].Process(source) + 0.6f * bands[1].Process(source) +
                        0.3f * bands[2].Process(source);
    // Rises over 20 ms and falls to nothing at the end of the burst; halfway through, about 35% of
    // the level is left.
    const float envelope = std::min(1.0f, t / 0.02f) * std::pow(1.0f - x, 1.5f);
    // The envelope comes after the clipping, so the voice keeps its rough tone as it fades. The
    // low-pass also follows the clipping, to dull the harmonics it adds.
    out[i] += level * soften.Process(SoftClip(2.0f * voice)) * envelope;
  }
}

// Filtered noise whose band sweeps up and back down under a swell: the air a blade cuts.
void AddWhoosh(std::vector<float>& out, float length, float low, float high, float resonance,
               float level, std::uint64_t seed) {
  Noise white(seed);
  Noise pink(seed + 7, NoiseColour::Pink);
  Filter band(FilterMode::BandPass);
  Filter whistle(FilterMode::BandPass);
  const float peakAt = length * 0.38f;
  for (std::size_t i = 0; i < out.size() && Seconds(i) < length; ++i) {
    const float t = Seconds(i);
    const float swell = Swell(t, peakAt, length);
    if (i % kControlInterval == 0) {
      // The band follows the swell, so the whoosh is brightest when it is loudest. With low 500
      // and high 3000, a swell of 0.5 puts the band at 1750 Hz and the whistle at 2800 Hz.
      const float centre = low + (high - low) * swell;
      band.Set(centre, resonance);
      whistle.Set(centre * 1.6f, resonance * 4.0f);
    }
    const float source = 0.6f * white.Next() + 0.8f * pink.Next();
    out[i] += level * swell * (band.Process(source) + 0.8f * whistle.Process(source));
  }
}

// Filtered noise whose band climbs all the way up while it swells late: a body rushing past,
// unlike a blade's whoosh, which rises and falls back.
void AddRisingWhoosh(std::vector<float>& out, float length, float low, float high, float level, std::uint64_t seed) {
  Noise white(seed);
  Noise pink(seed + 7, NoiseColour::Pink);
  Filter band(FilterMode::BandPass);
  Filter whistle(FilterMode::BandPass);
  for (std::size_t i = 0; i < out.size() && Seconds(i) < length; ++i) {
    const float t = Seconds(i);
    const float x = t / length;
    if (i % kControlInterval == 0) {
      // Climbs by equal ratios, which the ear hears as a steady rise. From 250 to 6000 Hz the
      // midpoint is about 1225 Hz, not 3125. Both limits must be above zero.
      const float centre = low * std::pow(high / low, x);
      band.Set(centre, 1.3f);
      whistle.Set(centre * 1.5f, 6.0f);
    }
    const float source = 0.7f * white.Next() + 0.7f * pink.Next();
    out[i] += level * Swell(t, length * 0.72f, length) * (band.Process(source) + 0.5f * whistle.Process(source));
  }
}

// Inharmonic partials ringing down after a sharp transient: struck steel.
void AddRing(std::vector<float>& out, float base, float decay, float level, std::uint64_t seed) {
  static constexpr float kRatios[] = {1.0f, 1.73f, 2.41f, 3.17f, 4.56f, 5.93f, 7.41f};
  SynthRandom random(seed);
  // amplitude is the partial's fixed share of the sound, level its running decay and factor the
  // multiplier that lowers level at each sample; phase is in turns.
  struct Partial { float hz, amplitude, level, factor, phase; };
  std::vector<Partial> partials;
  for (std::size_t k = 0; k < std::size(kRatios); ++k) {
    const float hz = base * kRatios[k] * random.Range(0.985f, 1.015f);
    // Stays below 24 kHz, half the 48 kHz sample rate, above which a partial would fold back as a
    // false tone. The ratios ascend, so the first one over the limit ends the list. The highest
    // base used here, 2300, reaches about 17300 Hz and keeps all seven.
    if (hz > 18000.0f) break;
    const float amplitude = 1.0f / std::pow(float(k) + 1.0f, 0.6f);
    // Higher partials die sooner: with decay 0.37 the first has a time constant of 0.37 s and the
    // seventh 0.1 s.
    const float tau = decay / (1.0f + 0.45f * float(k));
    // Turns the time constant into a multiplier per sample, so the loop below needs no
    // exponential.
    const float factor = std::exp(-1.0f / (tau * kRate));
    // Braces evaluate their values left to right, so the random draws have a fixed order. An extra
    // draw here would change each partial after it.
    partials.push_back({hz, amplitude, 1.0f, factor, random.Unit()});
    // A near twin beats against each partial, as a real blade's modes do.
    partials.push_back({hz + random.Range(2.0f, 6.0f), amplitude * 0.5f, 1.0f, factor, random.Unit()});
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    float sum = 0.0f;
    for (Partial& p : partials) {
      sum += p.amplitude * p.level * SinTurns(p.phase);
      p.level *= p.factor;
      p.phase += p.hz / kRate;
      // Keeps only the fraction of a turn. A partial near 12 kHz passes 13000 turns in 1.1 s, and
      // a float that large has steps of about a thousandth of a turn.
      p.phase -= float(int(p.phase));
    }
    out[i] += level * sum;
  }
}

void AddClick(std::vector<float>& out, float start, float length, float cutoff, float level,
              std::uint64_t seed) {
  Noise noise(seed);
  Filter high(FilterMode::HighPass);
  high.Set(cutoff, 0.8f);
  const std::size_t first = Frames(start);
  ExpDecay fall(length);
  // Six time constants leave about 0.25% of the level; a length of 0.0025 thus sounds for 15 ms.
  for (std::size_t i = first; i < out.size() && i < first + Frames(length * 6.0f); ++i) {
    out[i] += level * high.Process(noise.Next()) * fall.Next();
  }
}

void AddChime(std::vector<float>& out, float start, float hz, float tau, float level) {
  const std::size_t first = Frames(start);
  ExpDecay fundamental(tau), second(tau * 0.5f), third(tau * 0.3f);
  for (std::size_t i = first; i < out.size(); ++i) {
    const float t = Seconds(i) - start;
    // Rises from zero over 3 ms, so a note can enter in the middle of the buffer without a click.
    const float attack = std::min(1.0f, t / 0.003f);
    // The pitch is constant, so phase can come straight from time, unlike in AddThud.
    const float phase = hz * t;
    const float tone = SinTurns(phase) + 0.35f * SinTurns(2.0f * phase) * second.Next() +
                       0.18f * SinTurns(3.01f * phase) * third.Next();
    // The fundamental's decay multiplies the whole tone, so the overtones carry two decays and
    // fade faster than their own constants say: the second, at tau / 2, ends up at tau / 3.
    out[i] += level * attack * fundamental.Next() * tone;
  }
}

}  // namespace

std::vector<float> Footstep(std::uint64_t seed, int variant) {
  // The variant moves only the generator that picks the parameters. The noise layers take the
  // plain seed, so two variants called with one seed differ in pitch and band but share their
  // noise.
  SynthRandom random(seed + std::uint64_t(variant) * 131);
  std::vector<float> out(Frames(0.2f), 0.0f);
  // The heel: a knock low enough to have weight and high enough for a phone's speaker.
  AddThud(out, 0.0f, random.Range(95.0f, 130.0f), 0.6f, 0.045f, 1.0f, seed + 1);
  Noise noise(seed + 2, NoiseColour::Pink);
  Filter knock(FilterMode::BandPass);
  knock.Set(random.Range(190.0f, 280.0f), 1.5f);
  // The sole rolling onto the ground just after, and a little grit under it.
  Noise grain(seed + 3);
  Filter scuff(FilterMode::BandPass);
  scuff.Set(random.Range(1200.0f, 2000.0f), 1.2f);
  const float rollAt = random.Range(0.03f, 0.05f);
  const float scuffLevel = random.Range(0.08f, 0.14f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Seconds(i);
    // The knock sounds twice, at the heel and again at half strength when the sole lands, while
    // the scuff is silent until rollAt.
    out[i] += 1.4f * knock.Process(noise.Next()) * (Decay(t, 0.0f, 0.03f) + 0.5f * Decay(t, rollAt, 0.025f)) +
              scuffLevel * scuff.Process(grain.Next()) * Decay(t, rollAt, 0.03f);
  }
  return Finish(std::move(out));
}

std::vector<float> SwordSwing(std::uint64_t seed, int variant) {
  SynthRandom random(seed + std::uint64_t(variant) * 977);
  const float length = random.Range(0.26f, 0.34f);
  // The whoosh reaches zero at length, so the 12 ms fade in Finish falls within the spare 20 ms
  // and does not cut into it.
  std::vector<float> out(Frames(length + 0.02f), 0.0f);
  AddWhoosh(out, length, random.Range(450.0f, 650.0f), random.Range(2800.0f, 4000.0f),
            random.Range(1.4f, 2.0f), 1.0f, seed + 3);
  return Finish(std::move(out));
}

std::vector<float> HeavySwordSwing(std::uint64_t seed, int variant) {
  SynthRandom random(seed + std::uint64_t(variant) * 613);
  const float length = random.Range(0.44f, 0.55f);
  std::vector<float> out(Frames(length + 0.03f), 0.0f);
  AddWhoosh(out, length, random.Range(180.0f, 260.0f), random.Range(1100.0f, 1500.0f),
            random.Range(1.2f, 1.6f), 1.0f, seed + 4);
  // The weight of the blade: a low rush under the whoosh.
  Noise rumble(seed + 5, NoiseColour::Pink);
  Filter low(FilterMode::LowPass);
  low.Set(220.0f, 1.0f);
  // The rumble peaks at 45% of the length and the whoosh at 38%: for 0.5 s that is 0.225 s against
  // 0.19 s, so the weight trails the edge.
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] += 2.2f * low.Process(rumble.Next()) * Swell(Seconds(i), length * 0.45f, length);
  return Finish(std::move(out));
}

std::vector<float> SwordsCollision(std::uint64_t seed, int variant) {
  SynthRandom random(seed + std::uint64_t(variant) * 389);
  std::vector<float> out(Frames(1.1f), 0.0f);
  // The ring carries the clash; the click only sharpens its start.
  AddRing(out, random.Range(1100.0f, 1700.0f), random.Range(0.3f, 0.42f), 0.6f, seed + 6);
  AddClick(out, 0.0f, 0.0025f, 1500.0f, 0.9f, seed + 7);
  AddThud(out, 0.0f, random.Range(180.0f, 230.0f), 0.4f, 0.025f, 0.5f, seed + 18);
  // A short scrape of edge on edge.
  Noise noise(seed + 8);
  Filter scrape(FilterMode::BandPass);
  scrape.Set(random.Range(3500.0f, 5000.0f), 3.0f);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] += 0.9f * scrape.Process(noise.Next()) * Decay(Seconds(i), 0.0f, 0.03f);
  // Driven into saturation, the ring's first moments lose their spike and the clash carries.
  Normalize(out, 1.0f);
  // Normalising first gives every variant the same drive into the clipper, a peak of 2.6, however
  // its layers happened to add up.
  for (float& sample : out) sample = SoftClip(kClashDrive * sample);
  // At the longest decay, 0.42, the first partial still has about 7% of its level when the buffer
  // ends, so this needs a far longer fade than the default.
  return Finish(std::move(out), 0.25f);
}

std::vector<float> Damage(std::uint64_t seed, int variant) {
  SynthRandom random(seed + std::uint64_t(variant) * 251);
  std::vector<float> out(Frames(0.38f), 0.0f);
  AddThud(out, 0.0f, random.Range(70.0f, 95.0f), 1.0f, 0.06f, 0.9f, seed + 9);
  AddClick(out, 0.0f, 0.01f, 700.0f, 0.8f, seed + 10);
  const float pitch = random.Range(115.0f, 150.0f);
  // Starts 20 ms after the blow, so the impact is heard before the voice answers it.
  AddGrunt(out, 0.02f, random.Range(0.22f, 0.3f), pitch, pitch * 0.8f, {640, 1190, 2390},
           {560, 1000, 2300}, 0.55f, seed + 11);
  return Finish(std::move(out));
}

std::vector<float> Death(std::uint64_t seed, int variant) {
  SynthRandom random(seed + std::uint64_t(variant) * 173);
  // Long enough for the latest fall: a thud at 0.7 s with a time constant of 0.1 has 0.45 s left,
  // by which time it is down to about 1%.
  std::vector<float> out(Frames(1.15f), 0.0f);
  AddThud(out, 0.0f, random.Range(60.0f, 80.0f), 1.2f, 0.09f, 1.0f, seed + 12);
  AddClick(out, 0.0f, 0.012f, 600.0f, 0.8f, seed + 13);
  const float pitch = random.Range(130.0f, 160.0f);
  AddGrunt(out, 0.03f, random.Range(0.6f, 0.75f), pitch, pitch * 0.55f, {800, 1200, 2500},
           {480, 820, 2400}, 0.6f, seed + 14);
  // The body meeting the ground.
  AddThud(out, random.Range(0.55f, 0.7f), random.Range(50.0f, 65.0f), 0.6f, 0.1f, 0.8f, seed + 15);
  return Finish(std::move(out));
}

std::vector<float> Dash(std::uint64_t seed) {
  std::vector<float> out(Frames(0.38f), 0.0f);
  AddRisingWhoosh(out, 0.36f, 250.0f, 6000.0f, 1.0f, seed + 16);
  // The push off the ground.
  AddThud(out, 0.0f, 85.0f, 0.5f, 0.05f, 0.4f, seed + 17);
  return Finish(std::move(out));
}

// Has no noise and no random choice, so the seed goes unused; the parameter is there to fit
// SoundRecipe::make.
std::vector<float> CoinPickup(std::uint64_t) {
  std::vector<float> out(Frames(0.8f), 0.0f);
  // B5 then E6: the classic bright rise of a coin.
  AddChime(out, 0.0f, MidiToHz(83.0f), 0.06f, 0.7f);
  // The second note enters while the first still has almost 30% of its level, so the two overlap.
  AddChime(out, 0.075f, MidiToHz(88.0f), 0.18f, 0.9f);
  return Finish(std::move(out), 0.15f);
}

std::vector<float> ButtonClick(std::uint64_t seed) {
  std::vector<float> out(Frames(0.07f), 0.0f);
  AddChime(out, 0.0f, 1750.0f, 0.012f, 0.8f);
  AddChime(out, 0.0f, 880.0f, 0.02f, 0.4f);
  AddClick(out, 0.0f, 0.0015f, 2500.0f, 0.6f, seed + 18);
  return Finish(std::move(out));
}

std::vector<float> WeaponChange(std::uint64_t seed) {
  std::vector<float> out(Frames(0.42f), 0.0f);
  // A blade drawn from its sheath: rising hiss, then a light ring.
  Noise noise(seed + 19);
  Filter band(FilterMode::BandPass);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Seconds(i);
    // The band climbs from 2000 Hz to 8000 Hz over the first 0.1 s, passing 5000 Hz halfway, and
    // then holds while the swell dies at 0.14 s.
    if (i % kControlInterval == 0) band.Set(2000.0f + 60000.0f * std::min(t, 0.1f), 2.0f);
    out[i] += 0.8f * band.Process(noise.Next()) * Swell(t, 0.08f, 0.14f);
  }
  // AddRing has no start time and always begins at frame 0, so the ring is made in its own buffer
  // and mixed in 0.1 s later. Its last 0.1 s falls outside and is dropped.
  std::vector<float> ring(out.size(), 0.0f);
  AddRing(ring, 2300.0f, 0.18f, 0.18f, seed + 20);
  const std::size_t ringAt = Frames(0.1f);
  for (std::size_t i = 0; i + ringAt < out.size(); ++i) out[i + ringAt] += ring[i];
  // Placed at the same 0.1 s as the ring, to give it a sharp start.
  AddClick(out, 0.1f, 0.002f, 2000.0f, 0.5f, seed + 21);
  return Finish(std::move(out));
}

}  // namespace content::sound
