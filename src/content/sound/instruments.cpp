/*
 * Synthesises the instruments the music plays, one note at a time. Each factory returns a function
 * that keeps the chosen settings and fills a buffer with the samples of a single note. Most
 * pitched instruments first write their envelope into that buffer and then multiply the sound into
 * it, so the envelope also sets the length; the harp, the bell and the drums size the buffer
 * themselves. Oscillators, filters and noise are created afresh for each note, so notes share no
 * running state.
 */
#include "content/sound/instruments.h"

#include <algorithm>
#include <cmath>

#include "engine/synth/envelope.h"
#include "engine/synth/filter.h"
#include "engine/synth/fm_voice.h"
#include "engine/synth/noise.h"
#include "engine/synth/oscillator.h"
#include "engine/synth/plucked_string.h"
#include "engine/synth/synth_math.h"

namespace content::sound {

using namespace engine::synth;

namespace {

constexpr float kRate = float(kSampleRate);
// The filters' coefficients are recomputed this often while they sweep.
constexpr int kControlInterval = 32;

// Negative lengths count as zero; converting them straight to an unsigned count would not give a
// usable size.
std::size_t Frames(float seconds) { return std::size_t(std::max(0.0f, seconds) * kRate); }

// Runs the envelope with the key held for `held` seconds, writing its value per frame; the
// buffer ends when the release has died away.
void Envelope(Adsr adsr, float held, float releaseSeconds, std::vector<float>& out) {
  // The extra frame makes the total larger than the hold, so the key is let go inside the loop
  // even with no release time. A hold of zero lets go before the first value is taken.
  const std::size_t hold = Frames(held);
  const std::size_t total = hold + Frames(releaseSeconds) + 1;
  out.resize(total);
  adsr.NoteOn();
  for (std::size_t i = 0; i < total; ++i) {
    if (i == hold) adsr.NoteOff();
    out[i] = adsr.Next();
  }
  while (!out.empty() && out.back() == 0.0f) out.pop_back();
}

// A cent is a 1200th of an octave, so 1200 doubles the frequency and a few cents make two
// oscillators beat slowly against each other.
float Detune(float hz, float cents) { return hz * std::exp2(cents / 1200.0f); }

void KickDrum(const NoteEvent& note, std::vector<float>& out) {
  out.resize(Frames(0.45f));
  float phase = 0.0f;
  Noise click(note.seed);
  ExpDecay sweep(0.035f), level(0.16f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = float(i) / kRate;
    const float hz = 48.0f + 110.0f * sweep.Next();
    // The phase is summed frame by frame because the pitch keeps falling towards 48 Hz; working it
    // out from the time and the current pitch would distort the sweep.
    phase += hz / kRate;
    const float body = SinTurns(phase) * level.Next();
    // A burst of noise that fades in a straight line to nothing over 4 milliseconds gives the drum
    // its tap.
    const float attack = t < 0.004f ? click.Next() * (1.0f - t / 0.004f) * 0.5f : 0.0f;
    out[i] = SoftClip(1.6f * (body + attack)) * note.velocity;
  }
}

void SnareDrum(const NoteEvent& note, std::vector<float>& out) {
  out.resize(Frames(0.3f));
  Noise noise(note.seed);
  Filter bright(FilterMode::HighPass);
  bright.Set(1800.0f, 0.8f);
  Oscillator tone(Waveform::Triangle);
  tone.SetFrequency(185.0f);
  // The filtered noise decays more slowly than the tone, so the note ends on the rattle.
  ExpDecay rattleLevel(0.07f), bodyLevel(0.045f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float rattle = bright.Process(noise.Next()) * rattleLevel.Next();
    const float body = tone.Next() * bodyLevel.Next();
    out[i] = (0.8f * rattle + 0.6f * body) * note.velocity;
  }
}

void Clap(const NoteEvent& note, std::vector<float>& out) {
  out.resize(Frames(0.25f));
  Noise noise(note.seed);
  Filter band(FilterMode::BandPass);
  band.Set(1300.0f, 1.5f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = float(i) / kRate;
    // Three quick slaps then the room.
    const float slap = std::fmod(t, 0.011f) < 0.004f && t < 0.033f ? 1.0f : 0.0f;
    // The slaps open at 0, 11 and 22 milliseconds for 4 milliseconds each. From 33 the level
    // starts again at full and decays. The filter runs through the gaps too, so its state stays
    // continuous.
    const float level = t < 0.033f ? slap : std::exp(-(t - 0.033f) / 0.06f);
    out[i] = band.Process(noise.Next()) * level * 1.8f * note.velocity;
  }
}

void HiHat(const NoteEvent& note, float decay, std::vector<float>& out) {
  // The length follows the decay: 0.025 gives a closed hat of 0.15 seconds and 0.16 an open one of
  // 0.96.
  out.resize(Frames(decay * 6.0f));
  Noise noise(note.seed);
  Filter high(FilterMode::HighPass);
  high.Set(7500.0f, 0.9f);
  ExpDecay level(decay);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = high.Process(noise.Next()) * level.Next() * 0.6f * note.velocity;
}

void Crash(const NoteEvent& note, std::vector<float>& out) {
  out.resize(Frames(2.2f));
  Noise noise(note.seed);
  Filter high(FilterMode::HighPass);
  high.Set(3500.0f, 0.7f);
  static constexpr float kPartials[] = {1.0f, 1.483f, 1.932f, 2.546f, 2.63f, 3.897f};
  float phases[6] = {};
  ExpDecay level(0.55f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float metal = 0.0f;
    for (int p = 0; p < 6; ++p) {
      // The ratios aren't whole multiples of 420 Hz, so the tones blend into a clang with no clear
      // pitch. The phases are left to grow, and the next line uses just their fractions to make
      // square waves.
      phases[p] += 420.0f * kPartials[p] / kRate;
      metal += phases[p] - float(int(phases[p])) < 0.5f ? 1.0f : -1.0f;
    }
    const float hiss = noise.Next() + 0.08f * metal;
    out[i] = high.Process(hiss) * level.Next() * 0.5f * note.velocity;
  }
}

// Serves the three toms and the taiko. The pitch starts above its target by up to 0.6 of it and
// settles, and the note lasts four decays: 1.8 seconds for the taiko's 0.45.
void Tom(const NoteEvent& note, float hz, float decay, std::vector<float>& out) {
  out.resize(Frames(decay * 4.0f));
  Noise noise(note.seed);
  Filter thump(FilterMode::LowPass);
  thump.Set(900.0f);
  float phase = 0.0f;
  ExpDecay bend(0.03f), skinLevel(decay), hitLevel(0.02f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    phase += hz * (1.0f + 0.6f * bend.Next()) / kRate;
    const float skin = SinTurns(phase) * skinLevel.Next();
    const float hit = thump.Process(noise.Next()) * hitLevel.Next();
    out[i] = SoftClip(1.3f * (skin + 0.5f * hit)) * note.velocity;
  }
}

}  // namespace

Instrument SynthBass(float cutoff, float drive) {
  return [cutoff, drive](const NoteEvent& note, std::vector<float>& out) {
    // The key is let go after 92% of the note, which leaves the release some room before the next
    // one.
    Envelope(Adsr(0.004f, 0.25f, 0.7f, 0.07f), note.seconds * 0.92f, 0.1f, out);
    Oscillator saw(Waveform::Saw);
    Oscillator sub(Waveform::Square);
    saw.SetFrequency(note.hz);
    sub.SetFrequency(note.hz);
    Filter lowPass(FilterMode::LowPass);
    const float gain = 1.0f + 6.0f * drive;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (i % kControlInterval == 0) {
        const float t = float(i) / kRate;
        // The cutoff opens at four times its setting and falls back: 180 starts at 720 Hz. Since
        // this runs at frame 0, the filter is set before its first sample.
        lowPass.Set(cutoff * (1.0f + 3.0f * std::exp(-t / 0.09f)) , 1.1f);
      }
      const float raw = 0.7f * saw.Next() + 0.35f * sub.Next();
      // Dividing by the clipped gain brings a full-scale input back to 1, so more drive adds
      // colour without raising the peak. Drive must not be negative enough to bring the gain to
      // zero.
      const float shaped = SoftClip(gain * lowPass.Process(raw)) / SoftClip(gain);
      out[i] *= shaped * note.velocity;
    }
  };
}

Instrument WarmPad(float brightness) {
  return [brightness](const NoteEvent& note, std::vector<float>& out) {
    Envelope(Adsr(0.5f, 0.8f, 0.8f, 1.2f), note.seconds, 1.4f, out);
    Oscillator saws[3] = {Oscillator(Waveform::Saw), Oscillator(Waveform::Saw),
                          Oscillator(Waveform::Saw)};
    // Three saws a few cents apart drift against each other, and their different starting phases
    // keep them from lining up at the onset.
    saws[0].SetFrequency(Detune(note.hz, -9.0f));
    saws[1].SetFrequency(note.hz);
    saws[2].SetFrequency(Detune(note.hz, 8.0f));
    saws[1].SetPhase(0.33f);
    saws[2].SetPhase(0.71f);
    Filter lowPass(FilterMode::LowPass);
    const float cutoff = 500.0f + 2500.0f * brightness;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (i % kControlInterval == 0) {
        const float t = float(i) / kRate;
        // The cutoff sways by a quarter either way. The note number shifts the starting point, so
        // the notes of a chord don't sway together.
        lowPass.Set(cutoff * (1.0f + 0.25f * SinTurns(t * 0.3f + float(note.midi) * 0.1f)), 0.8f);
      }
      const float raw = (saws[0].Next() + saws[1].Next() + saws[2].Next()) * 0.33f;
      out[i] *= lowPass.Process(raw) * note.velocity;
    }
  };
}

Instrument PulseLead(float brightness) {
  return [brightness](const NoteEvent& note, std::vector<float>& out) {
    Envelope(Adsr(0.012f, 0.25f, 0.7f, 0.18f), note.seconds * 0.95f, 0.25f, out);
    Oscillator pulse(Waveform::Square);
    Oscillator saw(Waveform::Saw);
    pulse.SetPulseWidth(0.32f);
    Filter lowPass(FilterMode::LowPass);
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (i % kControlInterval == 0) {
        const float t = float(i) / kRate;
        // The vibrato waits 0.18 seconds and reaches its full quarter semitone at 0.48, so short
        // notes stay steady. The division by 12 below turns semitones into octaves.
        const float depth = std::clamp((t - 0.18f) / 0.3f, 0.0f, 1.0f) * 0.25f;
        const float hz = note.hz * std::exp2(depth * SinTurns(t * 5.5f) / 12.0f);
        pulse.SetFrequency(hz);
        saw.SetFrequency(Detune(hz, 6.0f));
        lowPass.Set((1200.0f + 3500.0f * brightness) * (1.0f + 1.5f * std::exp(-t / 0.1f)), 0.9f);
      }
      out[i] *= lowPass.Process(0.6f * pulse.Next() + 0.4f * saw.Next()) * note.velocity;
    }
  };
}

Instrument Strings(float brightness) {
  return [brightness](const NoteEvent& note, std::vector<float>& out) {
    Envelope(Adsr(0.35f, 0.6f, 0.85f, 0.9f), note.seconds, 1.1f, out);
    Oscillator saws[2] = {Oscillator(Waveform::Saw), Oscillator(Waveform::Saw)};
    saws[1].SetPhase(0.5f);
    Filter lowPass(FilterMode::LowPass);
    // Set once, as the brightness stays fixed through the note; only the pitch is updated in the
    // loop.
    lowPass.Set(600.0f + 2200.0f * brightness, 0.7f);
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (i % kControlInterval == 0) {
        const float t = float(i) / kRate;
        const float vibrato = std::exp2(0.12f * SinTurns(t * 5.0f) / 12.0f);
        saws[0].SetFrequency(Detune(note.hz, -6.0f) * vibrato);
        saws[1].SetFrequency(Detune(note.hz, 6.0f) * vibrato);
      }
      out[i] *= lowPass.Process(0.5f * (saws[0].Next() + saws[1].Next())) * note.velocity;
    }
  };
}

Instrument Harp(float brightness) {
  return [brightness](const NoteEvent& note, std::vector<float>& out) {
    PluckedString string(note.hz, note.seed, 0.02f, brightness);
    // The string rings 1.2 seconds past the written note, up to 3 in all: a note of 0.5 gets 1.7,
    // one of 2 gets 3.
    const std::size_t ring = Frames(std::min(note.seconds + 1.2f, 3.0f));
    const std::size_t fade = Frames(0.08f);
    out.resize(ring);
    for (std::size_t i = 0; i < ring; ++i) {
      // Written as a sum because the counts are unsigned: subtracting the fade from a shorter ring
      // would wrap around. The last frame is left at 1/fade, close to silence.
      const float end = i + fade > ring ? float(ring - i) / float(fade) : 1.0f;
      out[i] = string.Next() * end * note.velocity;
    }
  };
}

Instrument Bell() {
  return [](const NoteEvent& note, std::vector<float>& out) {
    // A bell can't be held, so the length ignores the note's own. The modulation falls faster than
    // the level, which turns a bright strike into a plain tone.
    out.resize(Frames(2.5f));
    FmVoice fm(1.0f, 3.5f);
    ExpDecay brightness(0.25f), ring(0.7f);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float t = float(i) / kRate;
      const float index = 0.6f + 3.0f * brightness.Next();
      const float level = ring.Next() * std::min(1.0f, t / 0.002f);
      out[i] = fm.Next(note.hz, index) * level * note.velocity;
    }
    FadeOut(out, int(Frames(0.05f)));
  };
}

Instrument ElectricPiano() {
  return [](const NoteEvent& note, std::vector<float>& out) {
    // With a sustain of 0 the sound dies away even while the key is down, as a struck note does.
    Envelope(Adsr(0.003f, 2.5f, 0.0f, 0.35f), note.seconds, 0.4f, out);
    FmVoice body(1.0f, 1.0f);
    FmVoice tine(1.0f, 14.0f);
    ExpDecay bodyBrightness(0.4f), tineDecay(0.08f);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float bodyIndex = 0.3f + 1.4f * bodyBrightness.Next();
      // The high partial lasts only for the strike; the softer body carries the rest of the note.
      const float tineLevel = tineDecay.Next();
      const float s = 0.8f * body.Next(note.hz, bodyIndex) + 0.25f * tineLevel * tine.Next(note.hz, 1.0f);
      out[i] *= s * note.velocity;
    }
  };
}

Instrument PowerStab() {
  return [](const NoteEvent& note, std::vector<float>& out) {
    Envelope(Adsr(0.004f, 0.35f, 0.55f, 0.12f), note.seconds * 0.9f, 0.15f, out);
    Oscillator saws[2] = {Oscillator(Waveform::Saw), Oscillator(Waveform::Saw)};
    saws[0].SetFrequency(Detune(note.hz, -7.0f));
    saws[1].SetFrequency(Detune(note.hz, 7.0f));
    saws[1].SetPhase(0.4f);
    Filter lowPass(FilterMode::LowPass);
    Filter body(FilterMode::HighPass);
    body.Set(90.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (i % kControlInterval == 0) {
        const float t = float(i) / kRate;
        lowPass.Set(1400.0f + 3000.0f * std::exp(-t / 0.12f), 0.8f);
      }
      // The saws are clipped before the low-pass, so the filter also tames the harmonics that the
      // clipping adds. The high-pass then trims the lows under 90 Hz.
      const float driven = SoftClip(3.0f * 0.5f * (saws[0].Next() + saws[1].Next()));
      out[i] *= body.Process(lowPass.Process(driven)) * 0.6f * note.velocity;
    }
  };
}

// The note number picks a drum instead of a pitch, and the written duration has no effect, since
// each drum sets its own length. An unknown number leaves the buffer empty.
Instrument DrumKit() {
  return [](const NoteEvent& note, std::vector<float>& out) {
    switch (note.midi) {
      case drum::kKick: KickDrum(note, out); break;
      case drum::kSnare: SnareDrum(note, out); break;
      case drum::kClap: Clap(note, out); break;
      case drum::kClosedHat: HiHat(note, 0.025f, out); break;
      case drum::kOpenHat: HiHat(note, 0.16f, out); break;
      case drum::kCrash: Crash(note, out); break;
      case drum::kLowTom: Tom(note, 82.0f, 0.22f, out); break;
      case drum::kMidTom: Tom(note, 110.0f, 0.18f, out); break;
      case drum::kHighTom: Tom(note, 147.0f, 0.15f, out); break;
      case drum::kTaiko: Tom(note, 58.0f, 0.45f, out); break;
      default: out.clear(); break;
    }
    // A millisecond of onset keeps the noisy drums from clicking; the tail is let down gently.
    FadeIn(out, int(0.001f * kRate));
    // The fade takes at most a quarter of the sound: about 0.04 seconds for a closed hat, and the
    // full 0.25 for a crash.
    FadeOut(out, std::min(int(out.size() / 4), int(0.25f * kRate)));
  };
}

}  // namespace content::sound
