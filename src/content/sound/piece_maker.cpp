/*
 * Turns a composed piece into finished samples in two ways that must stay in step: FinishPiece
 * does it in one call, and PieceMaker as a chain of stages advanced by Step. Both render, fade,
 * measure and scale in that order, and PieceMaker then converts to 16-bit. The stages share
 * samples_ and the position at_, which has to be back at zero whenever a stage hands over to the
 * next.
 */
#include "content/sound/piece_maker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/sound/loudness.h"
#include "engine/audio/audio_clip.h"
#include "engine/synth/synth_math.h"

namespace content::sound {

namespace {

// What one step measures, scales or converts: a quarter of a second of stereo.
constexpr std::size_t kSamplesPerStep = std::size_t(engine::synth::kSampleRate) / 2;
constexpr int kMusicChannels = 2;

}  // namespace

std::vector<float> FinishPiece(ComposedPiece piece) {
  std::vector<float> out = piece.music.Render(piece.lengthBeats, piece.loop, piece.tailSeconds, piece.space);
  // The fade comes before the loudness match, so the measured blocks and peak are those of the
  // faded sound.
  if (piece.fadeOutSamples > 0) engine::synth::FadeOut(out, piece.fadeOutSamples);
  MatchLoudness(out, kMusicLoudnessDb, kMusicPeak, kMusicChannels);
  return out;
}

std::vector<float> MainMenuTheme(std::uint64_t seed) { return FinishPiece(ComposeMainMenuTheme(seed)); }
std::vector<float> GameplayIntro(std::uint64_t seed) { return FinishPiece(ComposeGameplayIntro(seed)); }
std::vector<float> GameplayTheme(std::uint64_t seed) { return FinishPiece(ComposeGameplayTheme(seed)); }
std::vector<float> GameOverTheme(std::uint64_t seed) { return FinishPiece(ComposeGameOverTheme(seed)); }

PieceMaker::PieceMaker(ComposedPiece piece) : fadeOutSamples_(piece.fadeOutSamples) {
  render_.emplace(std::move(piece.music), piece.lengthBeats, piece.loop, piece.tailSeconds, piece.space);
}

bool PieceMaker::Step() {
  switch (stage_) {
    case Stage::kRender:
      if (render_->Step()) return true;
      // Step has returned false, so every note is mixed and Take has only the ring-out to fold in.
      // The renderer is then dropped to free its buffers.
      samples_ = render_->Take();
      render_.reset();
      if (fadeOutSamples_ > 0) engine::synth::FadeOut(samples_, fadeOutSamples_);
      stage_ = Stage::kMeasure;
      return true;
    case Stage::kMeasure: {
      // Whole loudness blocks, so the blocks are MatchLoudness's.
      const std::size_t block = LoudnessBlockSamples(kMusicChannels);
      const std::size_t start = at_;
      // With 24000 samples a step and 4800 a block this covers five blocks. The max keeps it at
      // one block or more, as a zero stretch would never advance.
      const std::size_t end = std::min(samples_.size(), at_ + std::max(block, kSamplesPerStep / block * block));
      for (; at_ < end; at_ += block) AddBlockPower(samples_, at_, kMusicChannels, powers_);
      for (std::size_t i = start; i < end; ++i) peak_ = std::max(peak_, std::fabs(samples_[i]));
      // After a short last block at_ lies past the end, hence the less-than test here and the
      // reset to zero below.
      if (at_ < samples_.size()) return true;
      gain_ = MatchingGain(GatedLoudnessDbOfPowers(powers_), peak_, kMusicLoudnessDb, kMusicPeak);
      powers_ = std::vector<double>();
      at_ = 0;
      // A gain of exactly 1 skips scaling, as MatchLoudness does; an empty piece also goes this
      // way.
      stage_ = gain_ == 1.0f ? Stage::kConvert : Stage::kScale;
      return true;
    }
    case Stage::kScale: {
      const std::size_t end = std::min(samples_.size(), at_ + kSamplesPerStep);
      for (; at_ < end; ++at_) samples_[at_] *= gain_;
      if (at_ == samples_.size()) {
        at_ = 0;
        stage_ = Stage::kConvert;
      }
      return true;
    }
    case Stage::kConvert: {
      // Reserved once for the whole piece, so later appends need not reallocate and copy in the
      // middle of a step.
      if (pcm_.empty()) pcm_.reserve(samples_.size());
      const std::size_t count = std::min(samples_.size() - at_, kSamplesPerStep);
      engine::AppendPcm16(samples_.data() + at_, count, pcm_);
      at_ += count;
      if (at_ < samples_.size()) return true;
      samples_ = std::vector<float>();
      stage_ = Stage::kDone;
      // Unlike the other stages, the last stretch returns false at once, so the caller needs no
      // extra call to learn that the piece is done.
      return false;
    }
    case Stage::kDone:
      return false;
  }
  return false;
}

std::vector<std::int16_t> PieceMaker::TakePcm16() {
  while (Step()) {
  }
  // The samples are moved out, not copied, so they can be taken only once.
  return std::move(pcm_);
}

}  // namespace content::sound
