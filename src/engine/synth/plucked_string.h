#pragma once
// A plucked string (Karplus-Strong): a burst of noise circulates in a delay line one period long,
// softened a little on every pass. Used for the harp and guitar-like parts of the music.

#include <cstdint>
#include <vector>

namespace engine::synth {

class PluckedString {
 public:
  // decay: share of level kept per second (0..1); brightness 0 (dull) .. 1 (bright).
  PluckedString(float hz, std::uint64_t seed, float decay = 0.05f, float brightness = 0.5f,
                float sampleRate = 48000.0f);
  float Next();

 private:
  std::vector<float> line_;
  std::size_t at_ = 0;
  float loss_ = 1.0f;
  float brightness_ = 0.5f;
};

}  // namespace engine::synth
