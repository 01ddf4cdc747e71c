#pragma once
// Watches the arena matches an engine plays: when one opens and when its game-over screen shows,
// what it ended with (kill score, coins, style points and the screen's texts) and the most
// resident memory the process held during it, the enemy blows the fighter took and whether it stopped making progress (no kill,
// no spawn and no damage for a minute of game time). The bot session, the soak run and the
// tests read it.

#include <cstdint>
#include <string>
#include <vector>

#include "harness/bot/input_recording.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

#include "match/game_master.h"

namespace content::bot {

class MatchWatch : public engine::EngineSystem {
 public:
  // Game time without a kill, a spawn or a blow that took health, after which a match is stalled.
  static constexpr double kStallSeconds = 60.0;

  struct Match {
    std::string scene;
    MatchOutcome outcome;
    std::int64_t startFrame = 0;
    long peakResidentKb = 0;
    // Enemy blows that reached the fighter, those he blocked and those struck at his back.
    int blows = 0;
    int blowsBlocked = 0;
    int blowsFromBehind = 0;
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
  // Matches that stalled (each is reported once, with an error line, and counted here).
  int stalledMatches() const { return stalled_; }

  void EndFrame(engine::Engine& engine) override;

  // The process's resident memory now, in kilobytes; 0 where it cannot be read.
  static long ResidentKb();

 private:
  // What a kill, a spawn or a blow changes: the enemies there are, their health and the fighter's.
  struct Progress {
    int enemies = 0;
    long enemyHealth = 0;
    int fighterHealth = 0;
    bool operator==(const Progress&) const = default;
  };
  static Progress Measure(engine::Engine& engine);
  void WatchProgress(engine::Engine& engine);
  // One line a simulated minute with the matches over and the resident memory, for long runs.
  void ReportMinute(engine::Engine& engine);
  void Close(engine::Engine& engine, GameMaster& master);

  engine::Ref<GameMaster> current_;
  bool closed_ = false;
  Match open_;
  long peak_ = 0;
  std::vector<Match> matches_;
  Progress progress_;
  double progressTime_ = 0.0;
  std::int64_t progressFrame_ = 0;
  bool stallReported_ = false;
  int stalled_ = 0;
  std::int64_t reportedMinute_ = 0;
};

}  // namespace content::bot
