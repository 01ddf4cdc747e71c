/*
 * Composes two pieces at 140 beats a minute, a four-bar intro and a 24-bar theme. The theme walks
 * a table of chords bar by bar: each chord feeds the bass, stabs and pad, and in the last eight
 * bars the harp as well. The lead melody, crashes and closing fill are then laid over the bars at
 * fixed beats. Both functions write into the tracks of a local sequencer and move it into the
 * result once every note is in.
 */
#include <array>
#include <string_view>
#include <utility>

#include "content/sound/instruments.h"
#include "content/sound/music.h"
#include "engine/synth/synth_math.h"

namespace content::sound {

using namespace engine::synth;

namespace {

constexpr double kBpm = 140.0;
constexpr double kBeatsPerBar = 4.0;

struct DrivingChord {
  // Root, fifth and octave with no third, so the pad alone tells major from minor. It must hold
  // three notes joined by '+', because the harp figure splits it into three tones.
  std::string_view stab;  // power chord
  std::string_view bassRoot;
  std::string_view bassOctave;
  // Unlike the stab, it carries its own length, four beats, since it is played as a phrase.
  std::string_view pad;
};

constexpr DrivingChord kDm = {"D3+A3+D4", "D2", "D3", "D4+F4+A4:4"};
constexpr DrivingChord kBb = {"Bb2+F3+Bb3", "Bb1", "Bb2", "D4+F4+Bb4:4"};
constexpr DrivingChord kC = {"C3+G3+C4", "C2", "C3", "E4+G4+C5:4"};
constexpr DrivingChord kA = {"A2+E3+A3", "A1", "A2", "C#4+E4+A4:4"};
constexpr DrivingChord kGm = {"G2+D3+G3", "G1", "G2", "D4+G4+Bb4:4"};

// Dm Bb C A twice, twice over; then Gm Bb Dm A Gm Bb C A.
constexpr std::array<const DrivingChord*, 24> kChords = {
    &kDm, &kBb, &kC, &kA, &kDm, &kBb, &kC, &kA,
    &kDm, &kBb, &kC, &kA, &kDm, &kBb, &kC, &kA,
    &kGm, &kBb, &kDm, &kA, &kGm, &kBb, &kC, &kA};

// Eight bars of four beats each. A changed length must be made up within its bar, or the tune
// drifts off the chords.
constexpr std::string_view kMelody =
    "D5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 E5:0.5 F5:0.5 "
    "D5:1.5 C5:0.5 Bb4:1 D5:1 "
    "E5:0.5 G5:0.5 C6:1 Bb5:0.5 A5:0.5 G5:0.5 E5:0.5 "
    "A5:2 G5:0.5 F5:0.5 E5:0.5 C#5:0.5 "
    "D5:0.5 F5:0.5 A5:1 D6:1 C6:0.5 A5:0.5 "
    "Bb5:1.5 A5:0.5 G5:1 F5:1 "
    "G5:0.5 F5:0.5 E5:0.5 F5:0.5 G5:1 C5:1 "
    "A5:2 r:1 E5:0.5 C#5:0.5";

// Also 32 beats, to fill bars 16 to 23 exactly.
constexpr std::string_view kBridgeMelody =
    "Bb5:2 A5:1 G5:1 "
    "F5:2 D5:1 F5:1 "
    "A5:3 F5:1 "
    "E5:2 C#5:1 E5:1 "
    "G5:1 Bb5:1 D6:2 "
    "C6:1 Bb5:1 A5:1 F5:1 "
    "G5:1.5 A5:0.5 Bb5:1 C6:1 "
    "A5:2 E5:1 C#5:1";

// Plays eight eighth notes. The octave falls on steps 2 and 6, beats 1 and 3 of the bar counted
// from 0, and the notes between beats are softer.
void BassBar(Track& bass, double at, const DrivingChord& chord) {
  const std::string_view steps[8] = {chord.bassRoot, chord.bassRoot, chord.bassOctave,
                                     chord.bassRoot, chord.bassRoot, chord.bassRoot,
                                     chord.bassOctave, chord.bassRoot};
  for (int e = 0; e < 8; ++e)
    bass.Note(at + 0.5 * e, steps[e], 0.5, e % 2 == 0 ? 1.0f : 0.75f);
}

// Each 'x' in the rhythm strikes the whole chord for half a beat, and any other character is a
// rest. "x..x..x." hits at beats 0, 1.5 and 3 of the bar.
void StabBar(Track& stabs, double at, const DrivingChord& chord, std::string_view rhythm) {
  for (std::size_t step = 0; step < rhythm.size(); ++step) {
    if (rhythm[step] != 'x') continue;
    std::string_view notes = chord.stab;
    while (!notes.empty()) {
      const std::size_t plus = notes.find('+');
      stabs.Note(at + 0.5 * double(step), notes.substr(0, plus), 0.5, 0.9f);
      // Drops the note just played: "D3+A3+D4" becomes "A3+D4", then "D4", then empty. The last
      // note has no '+', so npos has to be caught before 1 is added to it.
      notes = plus == std::string_view::npos ? std::string_view() : notes.substr(plus + 1);
    }
  }
}

}  // namespace

ComposedPiece ComposeGameplayIntro(std::uint64_t seed) {
  Sequencer music(kBpm, seed);
  Track& strings = music.AddTrack("strings", Strings(0.5f), {0.45f, 0.0f, 0.45f, 0.0f});
  Track& bass = music.AddTrack("bass", SynthBass(180.0f, 0.4f), {0.5f, 0.0f, 0.05f, 0.0f});
  Track& stabs = music.AddTrack("stabs", PowerStab(), {0.4f, 0.2f, 0.2f, 0.0f});
  Track& drums = music.AddTrack("drums", DrumKit(), {0.6f, 0.0f, 0.2f, 0.0f});

  // Two bars of swelling strings over war drums, then the band gathers and a snare roll rises.
  strings.Phrase(0.0, "D3+A3+D4+F4:4 Bb2+F3+Bb3+D4:4 C3+G3+C4+E4:4 A2+E3+A3+C#4:4", 0.9f);
  for (int beat = 0; beat < 8; ++beat)
    drums.Note(beat, drum::kTaiko, 1.0, 0.45f + 0.06f * float(beat));
  drums.Note(0.0, drum::kCrash, 1.0, 0.4f);
  // Four beats on C and four on A, matching the strings' last two chords and the two stab bars
  // below.
  bass.Phrase(8.0, "C2:2 C2:1 C2:1 A1:1 A1:1 A1:0.5 A1:0.5 C#2:0.5 E2:0.5", 0.9f);
  StabBar(stabs, 8.0, kC, "x..x..x.");
  StabBar(stabs, 12.0, kA, "x.x.x.x.");
  drums.Steps(8.0, 0.25, "x.....x.x.......", drum::kKick, 0.8f);
  drums.Steps(12.0, 0.25, "x...x...x...x...", drum::kKick, 0.9f);
  // Sixteen hits across the last bar climb from 0.3 to 0.975.
  for (int step = 0; step < 16; ++step)
    drums.Note(12.0 + 0.25 * step, drum::kSnare, 0.25, 0.3f + 0.045f * float(step));
  drums.Steps(8.0, 0.5, "xxxxxxxx", drum::kClosedHat, 0.5f);

  // The cast comes before the doubling, so the last value is even at any sample rate.
  return {std::move(music), 16.0, false, 0.35, {0.6f, 0.5f, 0.75f, 0.25f}, int(0.3 * kSampleRate) * 2};
}

ComposedPiece ComposeGameplayTheme(std::uint64_t seed) {
  Sequencer music(kBpm, seed);
  Track& bass = music.AddTrack("bass", SynthBass(200.0f, 0.45f), {0.5f, 0.0f, 0.03f, 0.0f});
  Track& stabs = music.AddTrack("stabs", PowerStab(), {0.33f, 0.25f, 0.15f, 0.0f});
  Track& pad = music.AddTrack("pad", WarmPad(0.3f), {0.16f, -0.3f, 0.4f, 0.0f});
  Track& lead = music.AddTrack("lead", PulseLead(0.6f), {0.30f, -0.1f, 0.25f, 0.22f});
  Track& harp = music.AddTrack("harp", Harp(0.7f), {0.22f, 0.45f, 0.3f, 0.1f});
  Track& drums = music.AddTrack("drums", DrumKit(), {0.62f, 0.0f, 0.1f, 0.0f});

  for (int bar = 0; bar < int(kChords.size()); ++bar) {
    const double at = bar * kBeatsPerBar;
    const DrivingChord& chord = *kChords[std::size_t(bar)];
    BassBar(bass, at, chord);
    // Odd bars swap the hit on beat 3 for hits on 2.5 and 3.5, which push into the next bar.
    StabBar(stabs, at, chord, bar % 2 == 0 ? "x..x..x." : "x..x.x.x");
    pad.Phrase(at, chord.pad, 0.7f);
    if (bar < 16) {
      drums.Steps(at, 0.25, "x.....x.x.......", drum::kKick, 0.9f);
      drums.Steps(at, 0.25, "....x.......x...", drum::kSnare, 0.85f);
      drums.Steps(at, 0.25, bar % 2 == 1 ? "x.x.x.x.x.x.x..." : "x.x.x.x.x.x.x.x.",
                  drum::kClosedHat, 0.6f);
      // Beat 3.5 is step 14, the one the odd bars' closed-hat pattern leaves empty for this open
      // hat.
      if (bar % 2 == 1) drums.Note(at + 3.5, drum::kOpenHat, 0.5, 0.5f);
    } else {
      drums.Steps(at, 0.25, "x...x...x...x..x", drum::kKick, 0.95f);
      drums.Steps(at, 0.25, "....x.......x...", drum::kClap, 0.75f);
      drums.Steps(at, 0.25, "....x.......x...", drum::kSnare, 0.5f);
      drums.Steps(at, 0.25, "xoxoxoxoxoxoxoxo", drum::kClosedHat, 0.55f);
      // Sixteenth arpeggios of the power chord's notes lift the last section.
      std::string_view notes = chord.stab;
      // Views into the chord's own text, so nothing is copied. For Gm they are G2, D3 and G3.
      std::string_view tones[3];
      for (std::string_view& tone : tones) {
        const std::size_t plus = notes.find('+');
        tone = notes.substr(0, plus);
        notes = plus == std::string_view::npos ? std::string_view() : notes.substr(plus + 1);
      }
      for (int s = 0; s < 16; ++s) {
        // Up and back in four steps, so Gm runs G2 D3 G3 D3 on every beat, with the first of the
        // four accented.
        const int order[4] = {0, 1, 2, 1};
        harp.Note(at + 0.25 * s, tones[order[s % 4]], 0.25, s % 4 == 0 ? 0.7f : 0.45f);
      }
    }
  }
  // Marks the start of each eight-bar section, at beats 0, 32 and 64.
  for (int bar : {0, 8, 16}) drums.Note(bar * kBeatsPerBar, drum::kCrash, 1.0, 0.7f);
  // The tune comes in with the first bar, softer, and again full over the second eight.
  lead.Phrase(0.0, kMelody, 0.7f);
  lead.Phrase(8 * kBeatsPerBar, kMelody, 0.85f);
  lead.Phrase(16 * kBeatsPerBar, kBridgeMelody, 0.85f);
  // A tom fill on the last beat runs back into the top of the loop.
  const double lastBeat = double(kChords.size()) * kBeatsPerBar - 1.0;
  // The last beat is 95 of 96: two high toms at 95 and 95.25, then two low ones at 95.5 and 95.75.
  drums.Steps(lastBeat, 0.25, "xx", drum::kHighTom, 0.8f);
  drums.Steps(lastBeat + 0.5, 0.25, "xx", drum::kLowTom, 0.9f);

  return {std::move(music), double(kChords.size()) * kBeatsPerBar, true, 3.0, {0.55f, 0.5f, 0.75f, 0.3f}};
}

}  // namespace content::sound
