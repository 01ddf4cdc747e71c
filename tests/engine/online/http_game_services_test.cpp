/*
 * A client for an online leaderboard is run against a small HTTP server living in the same
 * process. The fixture builds clients that share one data directory, so making a second client
 * plays the part of the next run of the game, with the kept player and the queue of unsent scores
 * read back from disk. Requests are answered on other threads, and the client takes the answers in
 * during Tick, which is why a test starts a call, lets Settle run frames, and only then looks at
 * the result. Stopping the server, or setting its flags, gives the failures: unreachable, unknown
 * player, refused score.
 */
#include "engine/online/http_game_services.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/backends/headless/test_world.h"
#include "engine/input/input.h"
#include "engine/services/match_recorder.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

constexpr const char* kPlayerId = "0123456789abcdef";
const std::string kSecret(43, 'S');

// The leaderboard's server as the client sees it, on a loopback port of the test's own.
class FakeServer {
 public:
  // The routes are set up before Start begins to listen. Handlers run on the server's threads, not
  // the test's, which is why the counter and flags are atomic and the submissions are added under
  // a lock.
  FakeServer() {
    server_.Post("/v1/players", [this](const httplib::Request&, httplib::Response& res) {
      ++created;
      res.status = 201;
      res.set_content(nlohmann::json{{"playerId", kPlayerId}, {"secret", kSecret}, {"name", "Player 1a2b"}}.dump(),
                      "application/json");
    });
    // Makes nothing, so `created` tells a kept player being checked from a new one being made.
    server_.Get("/v1/players/me", [this](const httplib::Request& req, httplib::Response& res) {
      if (!Authorized(req, res)) return;
      res.set_content(nlohmann::json{{"playerId", kPlayerId}, {"name", "Player 1a2b"}}.dump(), "application/json");
    });
    server_.Post("/v1/submissions", [this](const httplib::Request& req, httplib::Response& res) {
      if (!Authorized(req, res)) return;
      // Refusal comes after the authorization check and before anything is stored, so a refused
      // score leaves no trace in `submissions`.
      if (refuse) {
        res.status = 413;
        res.set_content(R"({"error":"too_large","message":"The replay is too large"})", "application/json");
        return;
      }
      std::lock_guard<std::mutex> lock(mutex);
      submissions.push_back(nlohmann::json::parse(req.body));
      res.status = 202;
      res.set_content(R"({"submissionId":"s1","status":"pending"})", "application/json");
    });
    server_.Put("/v1/players/me/name", [this](const httplib::Request& req, httplib::Response& res) {
      if (!Authorized(req, res)) return;
      const std::string name = nlohmann::json::parse(req.body).value("name", "");
      // An exclamation mark is all that this server refuses in a name.
      if (name.find('!') != std::string::npos) {
        res.status = 400;
        res.set_content(R"({"error":"name_refused","message":"Names hold letters, digits, spaces, _ and -\u0007"})",
                        "application/json");
        return;
      }
      res.set_content(nlohmann::json{{"name", name}}.dump(), "application/json");
    });
    server_.Get("/v1/board", [this](const httplib::Request& req, httplib::Response& res) {
      // Keeps what was asked for as "arena top", such as "all 10".
      boardAsked = req.get_param_value("arena") + " " + req.get_param_value("top");
      const nlohmann::json top = nlohmann::json::array({{{"rank", 1}, {"name", "Ada"}, {"score", 1500}, {"playerId", "ffffffffffffffff"}},
                                                       {{"rank", 2}, {"name", "Player 1a2b"}, {"score", 900}, {"playerId", kPlayerId}}});
      res.set_content(nlohmann::json{{"arena", "all"}, {"top", top}, {"me", {{"rank", 2}, {"score", 900}, {"pending", 1}}},
                                     {"around", nlohmann::json::array()}}.dump(),
                      "application/json");
    });
  }
  ~FakeServer() { Stop(); }

  // On `port`, or a free one when 0.
  void Start(int port = 0) {
    // Binding happens here and listening on the thread, so the port is known, and failure seen as
    // -1, before any client is given the address.
    port_ = port ? (server_.bind_to_port("127.0.0.1", port) ? port : -1) : server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Stopping works only once it runs.
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(server_.is_running());
  }
  void Stop() {
    // Lets Stop be called again: a test may stop the server itself, and the destructor still calls
    // it afterwards.
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

  std::atomic<int> created{0};
  std::atomic<bool> forgetPlayer{false};
  std::atomic<bool> refuse{false};
  std::mutex mutex;
  std::vector<nlohmann::json> submissions;
  std::string boardAsked;

 private:
  // Expects the id and secret joined by a dot as a bearer token. On a mismatch, or with
  // forgetPlayer set, it fills in the whole 401 answer, so a handler only has to return.
  bool Authorized(const httplib::Request& req, httplib::Response& res) {
    if (!forgetPlayer && req.get_header_value("Authorization") == std::string("Bearer ") + kPlayerId + "." + kSecret)
      return true;
    res.status = 401;
    res.set_content(R"({"error":"unauthorized","message":"Unknown player"})", "application/json");
    return false;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

class HttpGameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests do not share a player, and emptied first, so one left
    // by an earlier run cannot turn a first sign-in into a later one.
    dataDir = ::testing::TempDir() + "online_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    recorder = &engine::MatchRecorder::Install(world.engine(), {{"Arena"}, [] { return std::string("Katana"); }, "b7"});
  }

  // Each call gives a new client on the same data directory. The local board's delays are zero, so
  // only the network is waited for.
  std::unique_ptr<engine::HttpGameServices> Services(const std::string& url) {
    engine::HttpGameServices::Options options;
    EXPECT_TRUE(engine::ServicesUrl::Parse(url, options.url));
    options.dataDir = dataDir;
    options.local.leaderboardPath = dataDir + "/leaderboard.json";
    options.local.answerDelay = 0.0f;
    options.local.signInDelay = 0.0f;
    return std::make_unique<engine::HttpGameServices>(world.engine(), std::move(options));
  }

  // Runs the client's frames until no request is on its way (bounded).
  void Settle(engine::HttpGameServices& services) {
    // At most 400 waits of 10 ms, about 4 s. The ticks pass 0 seconds, so waiting here adds no
    // game time towards a retry.
    for (int i = 0; i < 400; ++i) {
      services.Tick(world.engine(), 0.0f);
      if (!services.busy()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    services.Tick(world.engine(), 0.0f);
  }

  // Signs in and reports whether it worked.
  bool SignIn(engine::HttpGameServices& services) {
    services.Activate();
    // Starts empty, so a callback that was never called can be told from one that answered false.
    std::optional<bool> answer;
    services.Authenticate([&answer](bool ok) { answer = ok; });
    Settle(services);
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(false);
  }

  // A short match in the arena: a key press and a tap.
  void PlayMatch() {
    world.engine().OpenEmptyScene("Arena");
    engine::Input& input = engine::Input::Of(world.engine());
    input.PostKeyDown(engine::KeyCode::Space);
    // Three steps separate the key at frame 0 from the touch at frame 3, the frames the replay is
    // checked for. With the two steps after that, the claim carries 4 frames.
    world.Step(3);
    input.PostTouchDown(0, {10.0f, 20.0f});
    world.Step(2);
    recorder->Claim(300, 40, 2);
  }

  // Empty when no answer came, true when the server took the score, false when it stayed on this
  // machine.
  std::optional<bool> Report(engine::HttpGameServices& services, long score = 300) {
    std::optional<bool> answer;
    services.ReportScore(score, "board", [&answer](bool ok) { answer = ok; });
    Settle(services);
    return answer;
  }

  // Signed in to a server that has gone since; `port` is where it was.
  std::unique_ptr<engine::HttpGameServices> SignedInThenServerGone(int& port) {
    // The server is local, so its destructor stops it on return, while the signed-in client lives
    // on. The port goes out to the caller so that a later server can be started in the same place.
    FakeServer server;
    server.Start();
    port = server.port();
    std::unique_ptr<engine::HttpGameServices> services = Services(server.url());
    SignIn(*services);
    return services;
  }

  nlohmann::json IdentityFile() const {
    // Reads the file from disk on each call, so it shows what a restarted client would find and
    // not what the present one holds in memory.
    std::ifstream in(dataDir + "/" + engine::HttpGameServices::kIdentityFile);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
  }

  engine::TestWorld world;
  engine::MatchRecorder* recorder = nullptr;
  std::string dataDir;
};

TEST_F(HttpGameServicesTest, FirstSignInMakesAPlayerAndKeepsItOwnerOnlyWithoutLoggingTheSecret) {
  FakeServer server;
  server.Start();
  std::unique_ptr<engine::HttpGameServices> services = Services(server.url());
  ASSERT_TRUE(SignIn(*services));
  EXPECT_TRUE(services->authenticated());
  EXPECT_EQ(services->playerId(), kPlayerId);
  EXPECT_EQ(services->playerName(), "Player 1a2b");
  EXPECT_EQ(server.created, 1);

  struct stat info {};
  ASSERT_EQ(::stat((dataDir + "/" + engine::HttpGameServices::kIdentityFile).c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries. What remains is read and write
  // for the owner alone, since the file holds the secret.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(IdentityFile()["secret"], kSecret);

  // The next run checks the kept player instead of making another.
  services.reset();
  services = Services(server.url());
  ASSERT_TRUE(SignIn(*services));
  EXPECT_EQ(server.created, 1);
  EXPECT_FALSE(world.log().Contains(kSecret));
}

TEST_F(HttpGameServicesTest, SignInFailsWhenTheServerRefusesThePlayerOrCannotBeReached) {
  FakeServer server;
  server.Start();
  std::unique_ptr<engine::HttpGameServices> services = Services(server.url());
  ASSERT_TRUE(SignIn(*services));

  server.forgetPlayer = true;  // answers 401
  services = Services(server.url());
  EXPECT_FALSE(SignIn(*services));
  EXPECT_FALSE(services->authenticated());
  // Replacing a refused player by itself would cut the person off from the scores kept under the
  // old one.
  EXPECT_EQ(server.created, 1) << "a refused player is not replaced unasked";

  server.Stop();  // nothing listens on the port now
  services = Services(server.url());
  EXPECT_FALSE(SignIn(*services));
  // Signed out, a score only reaches the local board, and says it did.
  PlayMatch();
  EXPECT_EQ(Report(*services), std::optional<bool>(false));
  // A queued score belongs to a signed-in player, so without one nothing is put by for later.
  EXPECT_EQ(services->queued(), 0);
}

TEST_F(HttpGameServicesTest, AScoreGoesUpWithTheReplayOfItsMatch) {
  FakeServer server;
  server.Start();
  std::unique_ptr<engine::HttpGameServices> services = Services(server.url());
  ASSERT_TRUE(SignIn(*services));
  PlayMatch();
  EXPECT_EQ(Report(*services), std::optional<bool>(true));
  EXPECT_EQ(services->queued(), 0);
  // Exactly one, so the score was not sent a second time while the client settled.
  ASSERT_EQ(server.submissions.size(), 1u);
  const nlohmann::json& body = server.submissions.front();
  EXPECT_EQ(body["buildId"], "b7");
  EXPECT_EQ(body["arena"], "Arena");
  EXPECT_EQ(body["claimed"], (nlohmann::json{{"kills", 300}, {"style", 40}, {"coins", 2}, {"frames", 4}}));
  engine::InputRecording replay;
  std::string error;
  // Parsing the uploaded replay with the engine's own reader shows that it can be read back, not
  // merely that it was sent.
  ASSERT_TRUE(engine::InputRecording::FromJson(body["replay"], replay, error)) << error;
  EXPECT_EQ(replay.scene, "Arena");
  EXPECT_EQ(replay.weapon, "Katana");
  // The screen the match was played on, then the key and the touch.
  ASSERT_EQ(replay.events.size(), 3u);
  EXPECT_EQ(replay.events[0].kind, engine::RecordedEvent::Kind::Screen);
  EXPECT_EQ(replay.events[1].kind, engine::RecordedEvent::Kind::KeyDown);
  EXPECT_EQ(replay.events[1].frame, 0);
  EXPECT_EQ(replay.events[2].kind, engine::RecordedEvent::Kind::Down);
  EXPECT_EQ(replay.events[2].frame, 3);
  // The local board keeps it as well.
  EXPECT_EQ(services->local().Entries("board").size(), 1u);
}

TEST_F(HttpGameServicesTest, AScoreTheServerCannotTakeIsQueuedAndSentAfterARestart) {
  int port = 0;
  std::unique_ptr<engine::HttpGameServices> services = SignedInThenServerGone(port);
  ASSERT_TRUE(services->authenticated());
  PlayMatch();
  EXPECT_EQ(Report(*services), std::optional<bool>(false));
  // An unreachable server answers false like a refusal, but the score stays in the queue.
  EXPECT_EQ(services->queued(), 1);
  EXPECT_EQ(IdentityFile()["queue"].size(), 1u) << "queued on disk before it was sent";
  EXPECT_EQ(services->local().Entries("board").size(), 1u);

  // The process ends; the server comes back; the next run sends what waited.
  services.reset();
  FakeServer again;
  // The old port gives the new server the address at which the player signed in.
  again.Start(port);
  services = Services(again.url());
  EXPECT_EQ(services->queued(), 1);
  // No score is reported in this run: signing in is enough to send what waited.
  ASSERT_TRUE(SignIn(*services));
  // The player came from the file, so none was made on the new server.
  EXPECT_EQ(again.created, 0);
  EXPECT_EQ(again.submissions.size(), 1u);
  EXPECT_EQ(services->queued(), 0);
  EXPECT_TRUE(IdentityFile()["queue"].empty());
}

TEST_F(HttpGameServicesTest, TheQueueKeepsTheNewestAndARefusedScoreLeavesIt) {
  int port = 0;
  std::unique_ptr<engine::HttpGameServices> services = SignedInThenServerGone(port);
  ASSERT_TRUE(services->authenticated());
  PlayMatch();
  // Three reports more than the queue holds, worth 100, 200 and so on. None can be sent, so the
  // count has to stop at the limit.
  for (int i = 0; i < engine::HttpGameServices::kMaxQueued + 3; ++i) Report(*services, 100 * (i + 1));
  EXPECT_EQ(services->queued(), engine::HttpGameServices::kMaxQueued);

  FakeServer refusing;
  // Set before the server listens, so no request can be accepted in between.
  refusing.refuse = true;
  refusing.Start(port);
  // The retry comes by itself, once its interval has passed.
  services->Tick(world.engine(), engine::HttpGameServices::kRetrySeconds);
  // Allows one Settle for each queued score and stops early once the queue is empty. A 413 is a
  // final answer: kept in the queue, such a score would be sent again for ever and hold up the
  // rest.
  for (int i = 0; i < engine::HttpGameServices::kMaxQueued && services->queued() > 0; ++i) Settle(*services);
  EXPECT_EQ(services->queued(), 0);
  EXPECT_TRUE(refusing.submissions.empty());
}

TEST_F(HttpGameServicesTest, ANameIsTakenOrRefusedWithTheServersReason) {
  FakeServer server;
  server.Start();
  std::unique_ptr<engine::HttpGameServices> services = Services(server.url());
  ASSERT_TRUE(SignIn(*services));
  // `kept` is the name that the client and its file both hold afterwards. The refused case expects
  // the name taken in the case before it, so the order matters.
  struct Case {
    const char* name;
    bool taken;
    const char* message;
    const char* kept;
  };
  const Case cases[] = {
      {"Steel Wolf", true, "", "Steel Wolf"},
      {"bad name!", false, "Names hold letters, digits, spaces, _ and -", "Steel Wolf"},
  };
  for (const Case& c : cases) {
    std::optional<std::pair<bool, std::string>> answer;
    services->SetName(c.name, [&answer](bool taken, const std::string& message) { answer.emplace(taken, message); });
    Settle(*services);
    ASSERT_TRUE(answer.has_value()) << c.name;
    EXPECT_EQ(answer->first, c.taken) << c.name;
    EXPECT_EQ(answer->second, c.message) << c.name << ": shown without its control character";
    EXPECT_EQ(services->playerName(), c.kept) << c.name;
    EXPECT_EQ(IdentityFile()["name"], c.kept) << c.name;
  }
  server.Stop();
  std::optional<std::string> unreachable;
  // With no server there is no reason to pass on, so the message is the client's own.
  services->SetName("Other", [&unreachable](bool, const std::string& message) { unreachable = message; });
  Settle(*services);
  EXPECT_EQ(unreachable, std::optional<std::string>("The online leaderboard cannot be reached"));
}

TEST_F(HttpGameServicesTest, TheLeaderboardScreenShowsTheOnlineBoardWithThePlayersRowAndPendingScores) {
  FakeServer server;
  server.Start();
  std::unique_ptr<engine::HttpGameServices> services = Services(server.url());
  ASSERT_TRUE(SignIn(*services));
  world.engine().OpenEmptyScene("Menu");
  services->ShowLeaderboardUI("board");
  Settle(*services);
  EXPECT_EQ(server.boardAsked, "all 10");
  engine::GameObject* screen = services->leaderboardScreen();
  ASSERT_NE(screen, nullptr);
  engine::Transform* panel = screen->transform()->Find("Panel");
  ASSERT_NE(panel, nullptr);
  // Holds `panel` by reference, so it still works when that is pointed at a new panel further
  // down. A missing path gives "(none)", which reads better in a failure than a crash.
  auto text = [&](const char* path) {
    engine::Transform* found = panel->Find(path);
    return found ? found->gameObject()->GetComponent<engine::ui::Text>()->text() : std::string("(none)");
  };
  EXPECT_EQ(text("Board"), "All arenas");
  EXPECT_EQ(text("Rows/Row1"), "1.  Ada  1500");
  EXPECT_EQ(text("Rows/Row2"), "2.  Player 1a2b  900");
  // The score, rank and pending count come from the answer's "me" part, not from the rows above.
  EXPECT_EQ(text("Rows/OwnBest"), "Your best: 900  (#2)   1 pending");
  ASSERT_NE(panel->Find("Rows/OwnRow"), nullptr);
  // The second row carries this player's id, so OwnRow has to lie at the same position as Row2.
  EXPECT_EQ(panel->Find("Rows/OwnRow")->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition(),
            panel->Find("Rows/Row2")->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition());

  // The next board is one arena's; with the server gone, the screen says so.
  server.Stop();
  panel->Find("NextBoard")->gameObject()->GetComponent<engine::ui::Button>()->onClick().Invoke(world.log());
  Settle(*services);
  world.Step(1);
  // Looked up again from the screen after the change of board, because the earlier pointer belongs
  // to the panel shown before it.
  panel = services->leaderboardScreen()->transform()->Find("Panel");
  EXPECT_EQ(text("Board"), "Forest");
  EXPECT_EQ(text("Rows/Status"), "The online leaderboard cannot be reached");
  panel->Find("Close")->gameObject()->GetComponent<engine::ui::Button>()->onClick().Invoke(world.log());
  // The screen is gone as soon as Close is pressed, with no step in between.
  EXPECT_EQ(services->leaderboardScreen(), nullptr);
}

TEST(ServicesUrlTest, TakesHttpAddressesOnly) {
  struct Case {
    const char* text;
    bool ok;
    const char* origin;
    const char* prefix;
  };
  // An accepted address is split into origin and path prefix, with the closing slash dropped so
  // that a route can be joined on directly. Refused are other schemes, an empty host, a user name,
  // ports outside 1 to 65535, and spaces or line breaks, which could otherwise end up inside a
  // request's own lines.
  const Case cases[] = {
      {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080", ""},
      {"https://scores.example.org/", true, "https://scores.example.org", ""},
      {"https://scores.example.org/steelwave/", true, "https://scores.example.org", "/steelwave"},
      {"http://[::1]:9000", true, "http://[::1]:9000", ""},
      {"ftp://scores.example.org", false, "", ""},
      {"http://", false, "", ""},
      {"http://user@host", false, "", ""},
      {"http://host:0", false, "", ""},
      {"http://host:70000", false, "", ""},
      {"http://host/a b", false, "", ""},
      {"http://host\r\nX: y", false, "", ""},
  };
  for (const Case& c : cases) {
    engine::ServicesUrl url;
    EXPECT_EQ(engine::ServicesUrl::Parse(c.text, url), c.ok) << c.text;
    // For refused text only the return value counts, and what is left in `url` is not looked at.
    if (!c.ok) continue;
    EXPECT_EQ(url.origin, c.origin) << c.text;
    EXPECT_EQ(url.prefix, c.prefix) << c.text;
  }
}

}  // namespace
