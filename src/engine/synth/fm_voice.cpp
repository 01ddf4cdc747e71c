/*
 * Keeps two phases in turns and advances both after each output sample, the modulator's last value
 * being held for its feedback.
 */
#include "engine/synth/fm_voice.h"

#include "engine/synth/synth_math.h"

namespace engine::synth {

FmVoice::FmVoice(float carrierRatio, float modulatorRatio, float sampleRate)
    : carrierRatio_(carrierRatio), modulatorRatio_(modulatorRatio), sampleRate_(sampleRate) {}

float FmVoice::Next(float baseHz, float index, float feedback) {
  // SinTurns takes turns, so offsets in radians are divided by two pi.
  const float modulator = SinTurns(modulatorPhase_ + feedback * previousModulator_ / kTwoPi);
  previousModulator_ = modulator;
  const float out = SinTurns(carrierPhase_ + index * modulator / kTwoPi);
  carrierPhase_ += baseHz * carrierRatio_ / sampleRate_;
  modulatorPhase_ += baseHz * modulatorRatio_ / sampleRate_;
  // Dropping whole turns keeps the phase small, where float precision is finest.
  carrierPhase_ -= float(int(carrierPhase_));
  modulatorPhase_ -= float(int(modulatorPhase_));
  return out;
}

}  // namespace engine::synth
