#pragma once
// Watches the arena matches an engine plays: when one opens and when its game-over screen shows,
// what it ended with (kill score, coins, style points and the screen's texts) and the most
// resident memory the process held during it. The bot session, the soak run and the tests read it.

#include <cstdint>
#include <string>
#include <vector>

#include "content/bot/input_recording.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

#include "match/game_master.h"

namespace content::bot {

class MatchWatch : public engine::EngineSystem {
 public:
  struct Match {
    std::string scene;
    MatchOutcome outcome;
    std::int64_t startFrame = 0;
    long peakResidentKb = 0;
    // The game-over screen's labels as shown.
    std::string finalScoreText;
    std::string totalCoinsText;
    std::string totalStyleText;
  };

  static MatchWatch& Of(engine::Engine& engine);

  // Finished matches, oldest first.
  const std::vector<Match>& matches() const { return matches_; }
  bool inMatch() const { return current_ && !closed_; }
  // Frames since the running match's arena opened (0 when none runs).
  std::int64_t framesInMatch(engine::Engine& engine) const;
  long peakResidentKb() const { return peak_; }

  void EndFrame(engine::Engine& engine) override;

  // The process's resident memory now, in kilobytes; 0 where it cannot be read.
  static long ResidentKb();

 private:
  void Close(engine::Engine& engine, GameMaster& master);

  engine::Ref<GameMaster> current_;
  bool closed_ = false;
  Match open_;
  long peak_ = 0;
  std::vector<Match> matches_;
};

}  // namespace content::bot
