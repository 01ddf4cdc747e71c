// Mixing cost: 32 voices playing at once, one second of 48 kHz stereo per iteration, mixed in
// device-sized blocks the way the SDL callback pulls it.

#include <benchmark/benchmark.h>

#include "goals.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace {

// Times the mixer on looping sine tones, with the voices at their own pitch or resampled, from
// float or 16-bit clips. Each clip holds two seconds of interleaved samples, and whole-number
// frequencies make its loop seamless. All voices are playing before timing starts, so only mixing
// is measured.
engine::ClipRef Tone(float hz, int channels, bool pcm16) {
  const int frames = 48000 * 2;
  std::vector<float> samples(std::size_t(frames * channels));
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      samples[std::size_t(f * channels + c)] = 0.3f * std::sin(6.2831853f * hz * float(f) / 48000.0f);
  if (pcm16) return engine::AudioClip::MakePcm16("tone", engine::ToPcm16(samples), channels);
  return engine::AudioClip::Make("tone", std::move(samples), channels);
}

void MixThirtyTwoVoices(benchmark::State& state) {
  const bool pitched = state.range(0) != 0;
  const bool pcm16 = state.range(1) != 0;
  engine::Mixer mixer;
  for (int v = 0; v < 32; ++v) {
    const engine::VoiceId id = mixer.CreateVoice();
    mixer.SetClip(id, Tone(110.0f * float(1 + v % 8), 1 + v % 2, pcm16));
    mixer.SetLoop(id, true);
    mixer.SetVolume(id, 0.5f);
    // Runs from 0.75 to 1.37 and steps over 1 (0.99 at voice 12, 1.01 at 13), so every voice is
    // resampled.
    if (pitched) mixer.SetPitch(id, 0.75f + 0.02f * float(v));
    mixer.Play(id);
  }
  constexpr int kBlock = 512;
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    // 48000 is not a multiple of 512: 94 blocks are mixed, 48128 frames, slightly over a second.
    for (int done = 0; done < 48000; done += kBlock) {
      mixer.Mix(out.data(), kBlock);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetLabel(std::string(pitched ? "resampled voices" : "voices at pitch 1") +
                 (pcm16 ? ", 16-bit clips" : ", float clips"));
  if (!pcm16) bench::TimeGoal(state, 10);
}
// Arguments: resampled, 16-bit clips (the game's own sounds).
BENCHMARK(MixThirtyTwoVoices)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace
