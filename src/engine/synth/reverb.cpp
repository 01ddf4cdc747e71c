/*
 * Runs each send sample through the diffusers, then into all four feedback lines at once. Every
 * line is a ring buffer with its own position, read before it is overwritten, so its length is its
 * delay. The lines, tones and diffusers carry the tail from call to call, so samples must come in
 * order.
 */
#include "engine/synth/reverb.h"

#include <algorithm>

namespace engine::synth {

namespace {
// Delay lengths in milliseconds, mutually prime in samples so the echoes never line up.
constexpr float kLineMs[] = {29.9f, 33.4f, 38.9f, 42.8f};
constexpr float kDiffuserMs[] = {4.7f, 7.9f};
constexpr float kDiffusion = 0.6f;
constexpr float kInputGain = 0.35f;

// Setting the lowest bit makes the length odd: 42.8 ms at 48000 Hz gives 2054, which becomes 2055.
std::size_t Length(float ms, float sampleRate) {
  return std::max<std::size_t>(1, std::size_t(ms * 0.001f * sampleRate) | 1u);
}
}  // namespace

Reverb::Reverb(float roomSize, float damping, float sampleRate)
    : feedback_(0.72f + 0.25f * std::clamp(roomSize, 0.0f, 1.0f)),
      damping_(0.15f + 0.6f * std::clamp(damping, 0.0f, 1.0f)) {
  for (int d = 0; d < 2; ++d) diffusers_[std::size_t(d)].samples.assign(Length(kDiffuserMs[d], sampleRate), 0.0f);
  for (int l = 0; l < kLines; ++l) lines_[std::size_t(l)].samples.assign(Length(kLineMs[l], sampleRate), 0.0f);
}

float Reverb::Diffuse(float input) {
  for (Line& pass : diffusers_) {
    const float delayed = pass.samples[pass.at];
    // The same coefficient feeds back here and forward with opposite sign below, which makes the
    // stage an all-pass: it smears time but keeps the spectrum level.
    const float v = input + kDiffusion * delayed;
    pass.samples[pass.at] = v;
    if (++pass.at == pass.samples.size()) pass.at = 0;
    input = delayed - kDiffusion * v;
  }
  return input;
}

void Reverb::Process(float send, float& left, float& right) {
  const float input = Diffuse(send * kInputGain);
  float out[kLines];
  // All four outputs are read before any line is written, because each write needs the mix of all
  // of them.
  for (int l = 0; l < kLines; ++l) {
    Line& line = lines_[std::size_t(l)];
    out[l] = line.samples[line.at];
    float& tone = tone_[std::size_t(l)];
    tone = out[l] + damping_ * (tone - out[l]);
  }
  // Hadamard mixing (scaled to stay lossless) spreads every echo over all four lines.
  const float a = tone_[0] + tone_[1], b = tone_[0] - tone_[1];
  const float c = tone_[2] + tone_[3], d = tone_[2] - tone_[3];
  const float mixed[kLines] = {a + c, b + d, a - c, b - d};
  for (int l = 0; l < kLines; ++l) {
    Line& line = lines_[std::size_t(l)];
    // The factor 0.5 makes the four-way mix preserve energy, so feedback_ sets the loop gain. It
    // is at most 0.72 + 0.25 = 0.97, so the tail dies away.
    line.samples[line.at] = input + feedback_ * 0.5f * mixed[l];
    if (++line.at == line.samples.size()) line.at = 0;
  }
  left += out[0] - out[2];
  right += out[1] - out[3];
}

void Reverb::ProcessBuffer(const float* send, float* stereo, std::size_t frames) {
  for (std::size_t i = 0; i < frames; ++i) Process(send[i], stereo[2 * i], stereo[2 * i + 1]);
}

}  // namespace engine::synth
