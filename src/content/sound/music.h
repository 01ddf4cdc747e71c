#pragma once
// The game's four music pieces, composed on the sequencer: the menu theme, the gameplay intro
// and main theme, and the game-over theme. Each returns interleaved stereo at 48 kHz, at one
// loudness; the looping ones fold their ring-out onto their start.

#include <cstdint>
#include <vector>

#include "content/sound/sequencer.h"

namespace content::sound {

// A piece as composed, before it is rendered: its notes and how it is rendered and finished.
struct ComposedPiece {
  Sequencer music;
  double lengthBeats = 0.0;
  bool loop = false;
  double tailSeconds = 0.0;
  SpaceSettings space;
  int fadeOutSamples = 0;  // the last samples faded to silence (a piece that stops)
};

ComposedPiece ComposeMainMenuTheme(std::uint64_t seed);
ComposedPiece ComposeGameplayIntro(std::uint64_t seed);
ComposedPiece ComposeGameplayTheme(std::uint64_t seed);
ComposedPiece ComposeGameOverTheme(std::uint64_t seed);

// A minor, 96 beats a minute, 16 bars (40 s), loops.
std::vector<float> MainMenuTheme(std::uint64_t seed);
// D minor, 140 beats a minute, 4 bars of build-up (about 7 s), does not loop.
std::vector<float> GameplayIntro(std::uint64_t seed);
// D minor, 140 beats a minute, 24 bars (41 s), driving, loops.
std::vector<float> GameplayTheme(std::uint64_t seed);
// C minor, 64 beats a minute, 4 bars (15 s), sombre, loops.
std::vector<float> GameOverTheme(std::uint64_t seed);

// Every finished piece has this gated loudness (content/sound/loudness.h), never peaking over
// kMusicPeak.
constexpr float kMusicPeak = 0.89f;
constexpr float kMusicLoudnessDb = -16.0f;

}  // namespace content::sound
