#pragma once
// Game services over the online leaderboard's HTTP API: signing in makes an anonymous player the
// first time (POST /v1/players) and checks it afterwards (GET /v1/players/me); a posted score
// goes up with the replay of its match (POST /v1/submissions) for the server to verify. The
// player's id, secret and the submissions not yet accepted live in `online.json` beside the
// local leaderboard (owner-only, written atomically, the queue before every send), so a killed
// process loses none. Requests run on a worker thread; their answers reach the game in Tick, on
// the main thread. The local services stay underneath: the leaderboard screen and every score
// the server does not take are kept on the local board too.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/services/game_services.h"
#include "engine/services/local_game_services.h"

namespace engine {

// Where the services are: "http://host[:port]" or "https://host[:port]", with an optional path
// before /v1. False for anything else.
struct ServicesUrl {
  std::string origin;  // scheme, host and port
  std::string prefix;  // path before /v1, without the trailing '/'
  static bool Parse(const std::string& text, ServicesUrl& out);
};

class HttpGameServices : public GameServices {
 public:
  static constexpr const char* kIdentityFile = "online.json";
  // Submissions kept while the server cannot take them; the oldest goes when one more comes.
  static constexpr int kMaxQueued = 8;
  // Unscaled seconds between tries to send what is queued.
  static constexpr float kRetrySeconds = 20.0f;
  static constexpr int kConnectTimeoutSeconds = 4;
  static constexpr int kReadTimeoutSeconds = 15;

  struct Options {
    ServicesUrl url;
    // The data folder (`online.json` goes there); empty keeps the identity in memory only.
    std::string dataDir;
    LocalGameServices::Options local;
  };

  HttpGameServices(Engine& engine, Options options);
  ~HttpGameServices() override;

  void Activate() override;
  void Authenticate(Answer answer) override;
  bool authenticated() const override { return authenticated_; }
  void ReportScore(long score, const std::string& leaderboardId, Answer answer) override;
  void ShowLeaderboardUI(const std::string& leaderboardId) override;
  void Tick(Engine& engine, float unscaledSeconds) override;

  // Asks the server to show the player as `name`; `answer` gets whether it took it and, when it
  // did not, the words to show the player (the server's reason for a refused name).
  using NameAnswer = std::function<void(bool taken, const std::string& message)>;
  void SetName(const std::string& name, NameAnswer answer);

  // The boards the leaderboard screen steps through: every arena, then each one.
  static const std::vector<std::string>& BoardArenas();

  // The signed-in player (empty before the first sign-in) and its display name.
  const std::string& playerId() const { return playerId_; }
  const std::string& playerName() const { return name_; }
  // Submissions waiting for the server.
  int queued() const { return int(queue_.size()); }
  // Whether a request is on its way (tests step until none is).
  bool busy() const;
  LocalGameServices& local() { return local_; }
  // The open online leaderboard screen, or none.
  GameObject* leaderboardScreen() const { return boardScreen_.get(); }

 private:
  struct Response {
    int status = 0;  // 0: the server could not be reached
    nlohmann::json body;
  };
  using Continuation = std::function<void(const Response&)>;
  struct Job {
    std::string method;
    std::string path;
    std::string body;
    std::string authorization;  // empty for a request without the player's credentials
    Continuation then;
  };
  struct Queued {
    std::uint64_t id = 0;
    nlohmann::json body;
    bool sending = false;
  };

  void Send(std::string method, std::string path, std::string body, bool signedRequest, Continuation then);
  void Work();
  Response Perform(const Job& job) const;
  void LoadIdentity();
  bool StoreIdentity();
  void SendQueued();
  void Submitted(std::uint64_t id, const Response& response, const Answer& answer);
  void SignedIn(Answer answer, const Response& response, bool created);
  void ShowBoard(std::size_t arenaIndex);
  void FillBoard(const Response& response);
  void CloseBoard();

  Engine* engine_;
  Options options_;
  LocalGameServices local_;
  bool authenticated_ = false;
  std::string playerId_;
  std::string secret_;
  std::string name_;
  std::deque<Queued> queue_;
  std::uint64_t nextQueuedId_ = 1;
  bool sendingQueued_ = false;
  float sinceRetry_ = 0.0f;
  Ref<GameObject> boardScreen_;
  Ref<GameObject> boardRows_;
  std::size_t boardArena_ = 0;
  std::uint64_t boardAsked_ = 0;  // the latest board asked for; older answers are dropped
  std::string leaderboardId_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::pair<Continuation, Response>> done_;
  int inFlight_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
