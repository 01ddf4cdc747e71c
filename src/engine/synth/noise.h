#pragma once
// Seeded noise: white (flat spectrum) and pink (falling 3 dB per octave, Paul Kellet's filter),
// the raw material of whooshes, impacts, percussion and breath.

#include <cstdint>

#include "engine/synth/synth_random.h"

namespace engine::synth {

enum class NoiseColour { White, Pink };

class Noise {
 public:
  explicit Noise(std::uint64_t seed, NoiseColour colour = NoiseColour::White);
  // One sample, roughly within -1..1.
  float Next();

 private:
  SynthRandom random_;
  NoiseColour colour_;
  float b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
};

}  // namespace engine::synth
