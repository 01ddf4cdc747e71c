/*
 * Composes a looping piece as notes on six tracks, without rendering any audio. One loop lays down
 * chords, bass, harp and drums bar by bar from an eight-bar table, and the long bell and lead
 * lines are then placed whole. Phrases carry no bar lines, so the lengths in each text must add up
 * to the span it is meant to fill. The sequencer, with its length, tail and space settings, is
 * handed to the caller to render.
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

struct MenuChord {
  std::string_view pad;    // three pad notes
  std::string_view bass;   // root and fifth, two beats each
  std::string_view harp;   // eight eighth notes
};

// Am F C G Am F Dm E: the eight bars played twice, the second time under the melody.
constexpr std::array<MenuChord, 8> kProgression = {{
    {"A3+C4+E4:4", "A2:2 E2:2", "A3:0.5 E4:0.5 A4:0.5 C5:0.5 E5:0.5 C5:0.5 A4:0.5 E4:0.5"},
    {"F3+A3+C4:4", "F2:2 C3:2", "F3:0.5 C4:0.5 F4:0.5 A4:0.5 C5:0.5 A4:0.5 F4:0.5 C4:0.5"},
    {"G3+C4+E4:4", "C3:2 G2:2", "C4:0.5 G4:0.5 C5:0.5 E5:0.5 G5:0.5 E5:0.5 C5:0.5 G4:0.5"},
    {"G3+B3+D4:4", "G2:2 D3:2", "G3:0.5 D4:0.5 G4:0.5 B4:0.5 D5:0.5 B4:0.5 G4:0.5 D4:0.5"},
    {"A3+C4+E4:4", "A2:2 E2:2", "A3:0.5 E4:0.5 A4:0.5 C5:0.5 E5:0.5 C5:0.5 A4:0.5 E4:0.5"},
    {"F3+A3+C4:4", "F2:2 C3:2", "F3:0.5 C4:0.5 F4:0.5 A4:0.5 C5:0.5 A4:0.5 F4:0.5 C4:0.5"},
    {"F3+A3+D4:4", "D3:2 A2:2", "D4:0.5 F4:0.5 A4:0.5 D5:0.5 F5:0.5 D5:0.5 A4:0.5 F4:0.5"},
    {"G#3+B3+E4:4", "E2:2 B2:2", "E4:0.5 G#4:0.5 B4:0.5 E5:0.5 G#5:0.5 E5:0.5 B4:0.5 G#4:0.5"},
}};

// Each row is one bar of four beats, 32 beats in all, so a changed length shifts every later note
// against the chords.
constexpr std::string_view kMelody =
    "A4:1 C5:1 E5:1.5 D5:0.5 "
    "C5:1 A4:1 F5:2 "
    "E5:1.5 D5:0.5 C5:1 G4:1 "
    "D5:3 B4:1 "
    "C5:1 D5:1 E5:1.5 A5:0.5 "
    "G5:1 F5:1 E5:1 C5:1 "
    "D5:1 E5:1 F5:1.5 E5:0.5 "
    "E5:2 G#4:1 B4:1";

// A bell answers on the first bars, before the melody comes in.
constexpr std::string_view kBells =
    "E5:4 C5:4 G5:4 D5:4 E5:4 A5:4 F5:4 B4:4";

// The bar loop, the melody's entry at beat 32 and the piece's length all rest on this, and the
// chord texts are written to fill it.
constexpr double kBeatsPerBar = 4.0;
constexpr int kBars = 16;

}  // namespace

ComposedPiece ComposeMainMenuTheme(std::uint64_t seed) {
  Sequencer music(96.0, seed);
  // The mix values are gain, pan, reverb send and delay send. A track's position and a note's
  // position within it go into the note's seed, so reordering either changes the seeds the
  // instruments get.
  Track& pad = music.AddTrack("pad", WarmPad(0.35f), {0.30f, 0.0f, 0.5f, 0.0f});
  Track& bass = music.AddTrack("bass", SynthBass(220.0f, 0.1f), {0.45f, 0.0f, 0.08f, 0.0f});
  Track& harp = music.AddTrack("harp", Harp(0.6f), {0.30f, 0.35f, 0.35f, 0.1f});
  Track& lead = music.AddTrack("lead", PulseLead(0.25f), {0.30f, -0.1f, 0.35f, 0.25f});
  Track& bells = music.AddTrack("bells", Bell(), {0.16f, -0.4f, 0.5f, 0.3f});
  Track& drums = music.AddTrack("drums", DrumKit(), {0.55f, 0.0f, 0.15f, 0.0f});

  for (int bar = 0; bar < kBars; ++bar) {
    const double at = bar * kBeatsPerBar;
    const MenuChord& chord = kProgression[std::size_t(bar % 8)];
    pad.Phrase(at, chord.pad, 0.8f);
    bass.Phrase(at, chord.bass, 0.9f);
    harp.Phrase(at, chord.harp, bar < 8 ? 0.55f : 0.4f);
    // Sixteen quarter-beat steps fill the bar; the hits fall on beats 0, 1.5 and 2.5.
    drums.Steps(at, 0.25, "x.....x...x.....", drum::kTaiko, 0.8f);
    drums.Steps(at, 0.5, "o.o.o.oo", drum::kClosedHat, 0.35f);
    // Kick and snare join for the second pass only, the snare on beats 1 and 3 counted from 0.
    if (bar >= 8) {
      drums.Steps(at, 0.25, "x.......x.x.....", drum::kKick, 0.7f);
      drums.Steps(at, 0.25, "....x.......x...", drum::kSnare, 0.45f);
    }
  }
  bells.Phrase(0.0, kBells, 0.5f);
  lead.Phrase(8 * kBeatsPerBar, kMelody, 0.8f);
  drums.Note(8 * kBeatsPerBar, drum::kCrash, 1.0, 0.6f);
  // A tom run on the last beat leads back to the top.
  drums.Steps((kBars - 1) * kBeatsPerBar + 3.0, 0.25, "xxxx", drum::kHighTom, 0.5f);
  // Starts at beat 63.5, so these two hits sound together with the last two of the high tom.
  drums.Steps((kBars - 1) * kBeatsPerBar + 3.5, 0.25, "xx", drum::kMidTom, 0.6f);

  // The length is 64 beats, and up to 4 seconds of ringing past it are folded onto the start. The
  // echo's 0.75 beats come to about 0.47 seconds at this tempo.
  return {std::move(music), kBars * kBeatsPerBar, true, 4.0, {0.75f, 0.45f, 0.75f, 0.3f}};
}

}  // namespace content::sound
