#include "engine/synth/delay.h"

#include <algorithm>

namespace engine::synth {

Delay::Delay(float seconds, float feedback, float sampleRate)
    : feedback_(std::clamp(feedback, 0.0f, 0.95f)) {
  const std::size_t length = std::max<std::size_t>(1, std::size_t(seconds * sampleRate));
  lines_[0].assign(length, 0.0f);
  lines_[1].assign(length, 0.0f);
}

void Delay::Process(float send, float& left, float& right) {
  const float fromLeft = lines_[0][at_];
  const float fromRight = lines_[1][at_];
  // One-pole low-pass on each return: every echo is a little darker than the last.
  tone_[0] += 0.35f * (fromLeft - tone_[0]);
  tone_[1] += 0.35f * (fromRight - tone_[1]);
  lines_[0][at_] = send + tone_[1] * feedback_;
  lines_[1][at_] = tone_[0] * feedback_;
  if (++at_ == lines_[0].size()) at_ = 0;
  left += fromLeft;
  right += fromRight;
}

}  // namespace engine::synth
