#pragma once
// A small stereo room: the send is diffused by two all-passes, then circulates in a feedback
// delay network of four damped lines mixed by a Hadamard matrix; left and right listen to
// different lines for width. Gives the music its space.

#include <array>
#include <vector>

namespace engine::synth {

class Reverb {
 public:
  // roomSize 0..1 (longer tails), damping 0..1 (darker tails).
  Reverb(float roomSize, float damping, float sampleRate = 48000.0f);

  // Adds the wet signal of the mono send to left and right.
  void Process(float send, float& left, float& right);
  // The same over a whole buffer (stereo interleaved, frames long).
  void ProcessBuffer(const float* send, float* stereo, std::size_t frames);

 private:
  struct Line {
    std::vector<float> samples;
    std::size_t at = 0;
  };
  static constexpr int kLines = 4;

  float Diffuse(float input);

  std::array<Line, 2> diffusers_;
  std::array<Line, kLines> lines_;
  std::array<float, kLines> tone_{};
  float feedback_;
  float damping_;
};

}  // namespace engine::synth
