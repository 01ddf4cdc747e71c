#pragma once
// A piece of music made a little at a time on the calling thread, for a game without a thread to
// spare that must never stop a frame for long: each Step renders one note, runs a tenth of a
// second through the effects, or measures, scales or converts a stretch of the samples. The
// finished 16-bit samples are those the piece's function gives, to the bit.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "content/sound/music.h"

namespace content::sound {

// The finished samples of a composed piece, made at once: rendered, faded and set to the music's
// loudness.
std::vector<float> FinishPiece(ComposedPiece piece);

class PieceMaker {
 public:
  explicit PieceMaker(ComposedPiece piece);

  // One short piece of the work; false once the samples are ready.
  bool Step();
  bool Done() const { return stage_ == Stage::kDone; }
  // The finished samples as 16-bit PCM (making what is left first).
  std::vector<std::int16_t> TakePcm16();

 private:
  enum class Stage { kRender, kMeasure, kScale, kConvert, kDone };

  std::optional<PieceRender> render_;
  int fadeOutSamples_;
  Stage stage_ = Stage::kRender;
  std::vector<float> samples_;
  std::vector<double> powers_;
  float peak_ = 0.0f;
  float gain_ = 1.0f;
  std::size_t at_ = 0;  // where the stage has got to in samples_
  std::vector<std::int16_t> pcm_;
};

}  // namespace content::sound
