#pragma once
// A stereo ping-pong echo with a darkening feedback path, for the lead lines of the music.

#include <vector>

namespace engine::synth {

class Delay {
 public:
  Delay(float seconds, float feedback, float sampleRate = 48000.0f);
  // Adds the echoes of the mono send to left and right.
  void Process(float send, float& left, float& right);

 private:
  std::vector<float> lines_[2];
  std::size_t at_ = 0;
  float feedback_;
  float tone_[2] = {0.0f, 0.0f};
};

}  // namespace engine::synth
