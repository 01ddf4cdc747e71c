/*
 * Composes a slow four-bar piece for strings, piano and drums: 16 beats at 64 a minute, or 15
 * seconds. Each phrase starts at beat 0 and its lengths add up to 16, so the parts change chord
 * together on every fourth beat.
 */
#include <utility>

#include "content/sound/instruments.h"
#include "content/sound/music.h"
#include "engine/synth/synth_math.h"

namespace content::sound {

using namespace engine::synth;

ComposedPiece ComposeGameOverTheme(std::uint64_t seed) {
  Sequencer music(64.0, seed);
  Track& strings = music.AddTrack("strings", Strings(0.25f), {0.42f, -0.2f, 0.6f, 0.0f});
  Track& low = music.AddTrack("low strings", Strings(0.15f), {0.45f, 0.1f, 0.4f, 0.0f});
  Track& piano = music.AddTrack("piano", ElectricPiano(), {0.45f, 0.15f, 0.45f, 0.3f});
  Track& drums = music.AddTrack("drums", DrumKit(), {0.5f, 0.0f, 0.5f, 0.0f});

  // Cm Ab Fm G, slow; the melody falls and comes to rest on the leading tone.
  strings.Phrase(0.0, "G3+C4+Eb4:4 Ab3+C4+Eb4:4 Ab3+C4+F4:4 G3+B3+D4:4", 0.7f);
  low.Phrase(0.0, "C2+C3:4 Ab1+Ab2:4 F1+F2:4 G1+G2:4", 0.8f);
  piano.Phrase(0.0,
               "G4:2 Eb4:1 D4:1 "
               "C4:3 Eb4:1 "
               "F4:2 Ab4:1 G4:1 "
               "D4:2 B3:2",
               0.75f);
  // A second phrase on the same track: quiet open fifths under the melody, at less than half its
  // strength.
  piano.Phrase(0.0, "C3+G3:4 Ab2+Eb3:4 F2+C3:4 G2+D3:4", 0.35f);
  for (double beat : {0.0, 8.0}) drums.Note(beat, drum::kTaiko, 1.0, 0.55f);
  drums.Note(12.0, drum::kTaiko, 1.0, 0.4f);
  // The closing hits fade, 0.4 and then 0.3 after the earlier 0.55.
  drums.Note(14.0, drum::kTaiko, 1.0, 0.3f);

  return {std::move(music), 16.0, true, 4.0, {0.85f, 0.6f, 1.0f, 0.35f}};
}

}  // namespace content::sound
