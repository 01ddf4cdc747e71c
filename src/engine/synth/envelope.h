#pragma once
// An ADSR envelope: linear attack to 1, exponential decay to the sustain level, held while the
// note is on, then an exponential release to silence. Times are in seconds; the decay and the
// release are within 0.1% of their target after the time given.

namespace engine::synth {

class Adsr {
 public:
  enum class Stage { Idle, Attack, Decay, Sustain, Release };

  Adsr(float attack, float decay, float sustain, float release, float sampleRate = 48000.0f);

  void NoteOn();
  void NoteOff();
  float Next();
  Stage CurrentStage() const { return stage_; }
  bool Done() const { return stage_ == Stage::Idle; }
  float Value() const { return value_; }

 private:
  float attackStep_;
  float decayCoefficient_;
  float sustain_;
  float releaseCoefficient_;
  float value_ = 0.0f;
  Stage stage_ = Stage::Idle;
};

}  // namespace engine::synth
