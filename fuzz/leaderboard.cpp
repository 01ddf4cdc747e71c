// The local leaderboard file as the game reads it for the leaderboard screen and when it reports
// a score at game over. Whatever the file holds, reading gives rows and a reported score is kept
// (unless the board is full of scores at least as good).

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/services/local_game_services.h"
#include "support.h"

namespace {

// The leaderboard the shipped settings name.
constexpr const char* kBoard = "steelwave.highscores";
constexpr long kReported = LONG_MAX;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Engine* game = [] {
    auto* e = new engine::Engine(1);
    e->log().SetEchoToStderr(fuzz::Verbose());
    return e;
  }();
  static const std::string dir = fuzz::ScratchDir() + "/leaderboard";
  fuzz::ClearDir(dir);
  const std::string path = dir + "/" + engine::LocalGameServices::kLeaderboardFile;
  fuzz::WriteFile(path, data, size);

  engine::LocalGameServices::Options options;
  options.leaderboardPath = path;
  options.answerDelay = 0.0f;
  options.signInDelay = 0.0f;
  engine::LocalGameServices services(*game, options);
  services.Entries(kBoard);

  services.Activate();
  services.Authenticate({});
  services.Tick(*game, 0.0f);
  fuzz::Check(services.authenticated(), "signing in to the local profile failed");
  bool stored = false;
  services.ReportScore(kReported, kBoard, [&](bool success) { stored = success; });
  services.Tick(*game, 0.0f);
  fuzz::Check(stored, "the score could not be stored in the scratch folder");

  int better = 0;
  bool kept = false;
  for (const engine::LeaderboardEntry& entry : services.Entries(kBoard)) {
    // The board keeps one best row a player: a better row of the player's own keeps the score too.
    kept |= entry.player == options.playerName && entry.score >= kReported;
    better += entry.score >= kReported ? 1 : 0;
  }
  fuzz::Check(kept || better >= options.keptEntries, "the reported score was lost");
  return 0;
}
