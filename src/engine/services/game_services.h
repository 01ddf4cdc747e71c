#pragma once
// The game-services client the game talks to: sign-in, posting a score to a leaderboard and the
// leaderboard screen. Every answer arrives later, on the main thread, at the start of a frame.
// The launch screen signs in; the match master posts the kill score.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

class GameServices {
 public:
  using Answer = std::function<void(bool success)>;

  virtual ~GameServices() = default;

  // Builds the client's configuration with default settings, initialises the client with it and
  // makes it the active service. Calling it again starts afresh.
  virtual void Activate() = 0;
  // Asks the local user to sign in; `answer` gets whether it worked.
  virtual void Authenticate(Answer answer) = 0;
  virtual bool authenticated() const = 0;
  // Posts `score` to the leaderboard `leaderboardId`; fails while not signed in.
  virtual void ReportScore(long score, const std::string& leaderboardId, Answer answer) = 0;
  // Lays the leaderboard screen of `leaderboardId` over the active scene until it is closed.
  virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;

  // Once a frame (before input reaches the game), with the unscaled frame time in seconds.
  virtual void Tick(Engine& engine, float unscaledSeconds) = 0;

  // The engine's client: the installed one, else a LocalGameServices kept in memory.
  static GameServices& Of(Engine& engine);
  // Replaces the engine's client (shells, before the first scene).
  static GameServices& Install(Engine& engine, std::unique_ptr<GameServices> services);
};

}  // namespace engine
