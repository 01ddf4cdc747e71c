#pragma once
// The instruments of the game's music, each a recipe that renders one note: bass, pads,
// leads, strings, plucked harp, FM bell and electric piano, power-chord stabs, and a drum kit
// keyed by General MIDI drum numbers.

#include "content/sound/sequencer.h"

namespace content::sound {

// General MIDI drum numbers understood by DrumKit.
namespace drum {
constexpr int kKick = 36;
constexpr int kSnare = 38;
constexpr int kClap = 39;
constexpr int kLowTom = 41;
constexpr int kClosedHat = 42;
constexpr int kMidTom = 45;
constexpr int kOpenHat = 46;
constexpr int kHighTom = 48;
constexpr int kCrash = 49;
constexpr int kTaiko = 35;
}  // namespace drum

// Saw and square through a low-pass that opens on every note; drive adds grit (0..1).
Instrument SynthBass(float cutoff, float drive);
// Detuned saws with a slow swell; brightness 0..1 sets the filter.
Instrument WarmPad(float brightness);
// A singing pulse lead with delayed vibrato.
Instrument PulseLead(float brightness);
// Bowed strings: slow attack, vibrato, dark.
Instrument Strings(float brightness);
// Plucked harp or guitar (Karplus-Strong).
Instrument Harp(float brightness);
// FM bell: inharmonic, long ring.
Instrument Bell();
// FM electric piano: a soft tine over a round body.
Instrument ElectricPiano();
// Distorted saw stab for driving chords.
Instrument PowerStab();
Instrument DrumKit();

}  // namespace content::sound
