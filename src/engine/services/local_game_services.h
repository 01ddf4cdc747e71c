#pragma once
// Game services that work offline: signing in takes a local profile, leaderboards are kept in a
// JSON file in the user data folder (each player's best score, best first) and shown on an
// in-game screen that marks the player's row. Damaged
// rows are skipped; a damaged file is moved aside (`leaderboard.json.damaged-<n>`) before the
// next score is written. Signing in can be made to fail for testing: the `--offline` option or
// STEELWAVE_OFFLINE=1.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/services/game_services.h"
#include "engine/store/environment.h"

namespace engine {

class GameObject;

struct LeaderboardEntry {
  std::string player;
  long score = 0;
};

class LocalGameServices : public GameServices {
 public:
  // Answers come this long (unscaled seconds) after the question.
  static constexpr float kDefaultAnswerDelay = 0.4f;
  static constexpr int kDefaultKeptEntries = 20;
  static constexpr int kShownEntries = 10;

  struct Options {
    // Where the leaderboards are kept; empty keeps them in memory only.
    std::string leaderboardPath;
    std::string playerName = "Player";
    bool failSignIn = false;
    float answerDelay = kDefaultAnswerDelay;
    // A local profile needs no network: the game's own services answer a sign-in at the next frame.
    float signInDelay = kDefaultAnswerDelay;
    int keptEntries = kDefaultKeptEntries;
    // Called after every score written to the file (the browser copies it to its storage then).
    std::function<void()> stored;
  };

  // A local installation's options: the leaderboards in `dataDir`, sign-in answered at once,
  // failing when asked.
  static Options ForDataFolder(const std::string& dataDir, const std::vector<std::string>& arguments,
                            const EnvironmentLookup& env);
  static constexpr const char* kLeaderboardFile = "leaderboard.json";

  // Whether the command line (`--offline`) or the environment (STEELWAVE_OFFLINE=1) asks for
  // sign-in to fail.
  static bool OfflineRequested(const std::vector<std::string>& arguments, const EnvironmentLookup& env);

  LocalGameServices(Engine& engine, Options options);

  void Activate() override;
  void Authenticate(Answer answer) override;
  bool authenticated() const override { return authenticated_; }
  void ReportScore(long score, const std::string& leaderboardId, Answer answer) override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;
  void Tick(Engine& engine, float unscaledSeconds) override;

  // The kept entries of a leaderboard, best first.
  std::vector<LeaderboardEntry> Entries(const std::string& leaderboardId) const;
  // What a board shows of `rows`: each player's best row only (the earlier of equal ones), no row
  // without a positive score, best first and, among equal scores, in the order given.
  static std::vector<LeaderboardEntry> BestRows(std::vector<LeaderboardEntry> rows);
  // The open leaderboard screen, or none.
  GameObject* leaderboardScreen() const { return screen_.get(); }
  void CloseLeaderboard();

 private:
  struct Pending {
    double at;
    Answer answer;
    bool success;
  };
  void Later(Answer answer, bool success, float delay);
  bool Store(const std::string& leaderboardId, const LeaderboardEntry& entry);
  // Before a damaged file is rewritten; false (after a log line) when it cannot be moved.
  bool MoveDamagedFileAside();

  Engine* engine_;
  Options options_;
  bool activated_ = false;
  bool authenticated_ = false;
  double clock_ = 0.0;
  std::vector<Pending> pending_;
  Ref<GameObject> screen_;
  nlohmann::json memoryBoards_ = nlohmann::json::object();
};

}  // namespace engine
