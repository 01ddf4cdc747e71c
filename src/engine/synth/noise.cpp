/*
 * Draws one white sample per call and, for pink, sums low-passed copies of it.
 */
#include "engine/synth/noise.h"

namespace engine::synth {

Noise::Noise(std::uint64_t seed, NoiseColour colour) : random_(seed), colour_(colour) {}

float Noise::Next() {
  const float white = random_.Bipolar();
  if (colour_ == NoiseColour::White) return white;
  // Poles nearer 1 shape lower frequencies; together their staggered slopes approximate the pink
  // fall.
  b0_ = 0.99886f * b0_ + white * 0.0555179f;
  b1_ = 0.99332f * b1_ + white * 0.0750759f;
  b2_ = 0.96900f * b2_ + white * 0.1538520f;
  b3_ = 0.86650f * b3_ + white * 0.3104856f;
  b4_ = 0.55000f * b4_ + white * 0.5329522f;
  b5_ = -0.7616f * b5_ - white * 0.0168980f;
  const float pink = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + white * 0.5362f;
  // Stored after the sum, so this term arrives one sample late.
  b6_ = white * 0.115926f;
  return pink * 0.2f;
}

}  // namespace engine::synth
