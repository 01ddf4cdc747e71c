#pragma once
// The synthesiser's own seeded generator (xorshift64*), so every sound comes out the same for
// the same seed whatever else the game does with its random numbers.

#include <cstdint>

namespace engine::synth {

class SynthRandom {
 public:
  explicit SynthRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
  }
  std::uint32_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return std::uint32_t((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }
  // Uniform in 0..1.
  float Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }
  // Uniform in -1..1.
  float Bipolar() { return Unit() * 2.0f - 1.0f; }
  float Range(float low, float high) { return low + (high - low) * Unit(); }

 private:
  std::uint64_t state_;
};

}  // namespace engine::synth
