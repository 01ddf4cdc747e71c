#include "engine/synth/plucked_string.h"

#include <algorithm>
#include <cmath>

#include "engine/synth/filter.h"
#include "engine/synth/synth_random.h"

namespace engine::synth {

PluckedString::PluckedString(float hz, std::uint64_t seed, float decay, float brightness,
                             float sampleRate)
    : brightness_(std::clamp(brightness, 0.0f, 1.0f)) {
  const float period = sampleRate / std::max(hz, 20.0f);
  // The averaging filter delays by half a sample; the line is shortened to keep the pitch.
  const std::size_t length = std::max<std::size_t>(2, std::size_t(std::lround(period - 0.5f)));
  line_.resize(length);
  SynthRandom random(seed);
  Filter soften(FilterMode::LowPass, sampleRate);
  soften.Set(hz * (2.0f + 10.0f * brightness_));
  for (float& s : line_) s = soften.Process(random.Bipolar());
  float mean = 0.0f;
  for (float s : line_) mean += s;
  mean /= float(length);
  float peak = 1e-6f;
  for (float& s : line_) {
    s -= mean;
    peak = std::max(peak, std::fabs(s));
  }
  for (float& s : line_) s /= peak;
  // Level kept per pass so that `decay` of it is left after one second.
  loss_ = std::pow(std::clamp(decay, 1e-4f, 1.0f), float(length) / sampleRate);
}

float PluckedString::Next() {
  const float current = line_[at_];
  const std::size_t next = at_ + 1 == line_.size() ? 0 : at_ + 1;
  // Bright strings average less of the neighbour, so their highs ring longer.
  const float mix = 0.5f * (1.0f - 0.4f * brightness_);
  line_[at_] = loss_ * ((1.0f - mix) * current + mix * line_[next]);
  at_ = next;
  return current;
}

}  // namespace engine::synth
