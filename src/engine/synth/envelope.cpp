/*
 * Steps a level through a state machine one sample at a time. NoteOn and NoteOff only switch the
 * stage; Next does the arithmetic and moves on when a segment reaches its end. The constructor
 * turns times into per-sample steps and factors.
 */
#include "engine/synth/envelope.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {
// ln(1000): an exponential segment covers 99.9% of its way in the time given.
constexpr float kTimeConstants = 6.9077553f;
constexpr float kSilence = 1e-4f;

float Coefficient(float seconds, float sampleRate) {
  // A factor of 0 drops the whole remaining distance, so a zero time lands on the target in one
  // sample.
  if (seconds <= 0.0f) return 0.0f;
  return std::exp(-kTimeConstants / (seconds * sampleRate));
}
}  // namespace

Adsr::Adsr(float attack, float decay, float sustain, float release, float sampleRate)
    : attackStep_(attack > 0.0f ? 1.0f / (attack * sampleRate) : 1.0f),
      decayCoefficient_(Coefficient(decay, sampleRate)),
      sustain_(std::clamp(sustain, 0.0f, 1.0f)),
      releaseCoefficient_(Coefficient(release, sampleRate)) {}

// The level is kept, so a retriggered note climbs from where it stands without a jump.
void Adsr::NoteOn() { stage_ = Stage::Attack; }

void Adsr::NoteOff() {
  if (stage_ != Stage::Idle) stage_ = Stage::Release;
}

float Adsr::Next() {
  switch (stage_) {
    case Stage::Idle: value_ = 0.0f; break;
    case Stage::Attack:
      value_ += attackStep_;
      if (value_ >= 1.0f) {
        value_ = 1.0f;
        stage_ = Stage::Decay;
      }
      break;
    case Stage::Decay:
      value_ = sustain_ + (value_ - sustain_) * decayCoefficient_;
      // An exponential only creeps towards its target, so the stage ends by snapping to it once
      // close.
      if (std::fabs(value_ - sustain_) < kSilence) {
        value_ = sustain_;
        stage_ = Stage::Sustain;
      }
      break;
    case Stage::Sustain: value_ = sustain_; break;
    case Stage::Release:
      value_ *= releaseCoefficient_;
      if (value_ < kSilence) {
        value_ = 0.0f;
        stage_ = Stage::Idle;
      }
      break;
  }
  return value_;
}

}  // namespace engine::synth
