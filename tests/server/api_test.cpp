#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/api_server.h"
#include "server/verifier.h"
#include "server/verify_workers.h"
#include "test_databases.h"

namespace {

using nlohmann::json;
using server_test::Engine;

const std::string kGolden = std::string(STEELWAVE_SOURCE_DIR) + "/tests/harness/bot/golden/forest_match.json";

json GoldenReplay() {
  std::ifstream file(kGolden);
  std::stringstream text;
  text << file.rdbuf();
  return json::parse(text.str());
}

// Plays nothing: the replay "reaches" the outcome its recording wrote down, in the submitted
// arena, so that a claim other than the recording's is refused as the real verifier would.
class RecordedOutcomeVerifier : public server::Verifier {
 public:
  server::VerifyAttempt Verify(const server::QueuedJob& job) override {
    const json replay = json::parse(job.replay);
    server::ReplayRun run;
    run.finished = true;
    run.scene = job.arena;
    run.outcome = {replay["outcome"]["kills"], replay["outcome"]["style"], replay["outcome"]["coins"],
                   replay["outcome"]["frames"]};
    return {server::Judge(job, run), {}};
  }
};

struct Credentials {
  std::string id;
  std::string secret;
  std::string name;
  httplib::Headers auth() const { return {{"Authorization", "Bearer " + id + "." + secret}}; }
};

class ApiTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    std::string whyNot;
    const std::string url = server_test::FreshDatabaseUrl(GetParam(), whyNot);
    if (url.empty()) GTEST_SKIP() << "PostgreSQL not available: " << whyNot;
    store_ = server::OpenStore(server_test::OpenUrl(GetParam(), url));
    server::ApiOptions options;
    options.webOrigin = "https://play.example.org";
    options.behindProxy = true;
    options.scratchDir = server_test::FreshFolder();
    options.nowMs = [this] { return now_.load(); };
    options.submissionsPerPlayerPerHour = 3;
    options.signUpsPerAddressPerHour = 6;
    options.limits.maxReplayBytes = 1 << 20;
    api_ = std::make_unique<server::ApiServer>(*store_, metrics_, options);
    const int port = api_->Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    serving_ = std::thread([this] { api_->Serve(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    client_->set_connection_timeout(5);
    client_->set_read_timeout(10);
    server::WorkerOptions workerOptions;
    workerOptions.nowMs = [this] { return now_.load(); };
    workers_ = std::make_unique<server::VerifyWorkers>(*store_, verifier_, metrics_, workerOptions);
  }

  void TearDown() override {
    if (api_) api_->Stop();
    if (serving_.joinable()) serving_.join();
  }

  Credentials SignUp() {
    const auto res = client_->Post("/v1/players", "", "application/json");
    EXPECT_TRUE(res);
    if (!res) return {};
    EXPECT_EQ(res->status, 201) << res->body;
    const json body = json::parse(res->body);
    return {body["playerId"], body["secret"], body["name"]};
  }

  json Submission(int claimedKills) const {
    json replay = GoldenReplay();
    json claimed = replay["outcome"];
    claimed["kills"] = claimedKills;
    return {{"buildId", "steelwave-0.1.0"}, {"arena", "ArenaForest"}, {"claimed", claimed}, {"replay", replay}};
  }

  httplib::Result Submit(const Credentials& who, const json& body) {
    return client_->Post("/v1/submissions", who.auth(), body.dump(), "application/json");
  }

  json Get(const std::string& path, const httplib::Headers& headers = {}, int status = 200) {
    const auto res = client_->Get(path.c_str(), headers);
    EXPECT_TRUE(res);
    if (!res) return {};
    EXPECT_EQ(res->status, status) << path << ": " << res->body;
    return json::parse(res->body);
  }

  std::atomic<std::int64_t> now_{1'000'000};
  std::unique_ptr<server::Store> store_;
  server::Metrics metrics_;
  RecordedOutcomeVerifier verifier_;
  std::unique_ptr<server::ApiServer> api_;
  std::unique_ptr<server::VerifyWorkers> workers_;
  std::thread serving_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_P(ApiTest, SignInGivesAPlayerWhoseSecretAloneAuthenticates) {
  const Credentials me = SignUp();
  EXPECT_EQ(me.id.size(), 16u);
  EXPECT_EQ(me.secret.size(), 43u);
  EXPECT_EQ(me.name, "Player " + me.id.substr(0, 4));
  const json who = Get("/v1/players/me", me.auth());
  EXPECT_EQ(who["playerId"], me.id);
  EXPECT_EQ(who["name"], me.name);

  const Credentials other = SignUp();
  EXPECT_NE(other.id, me.id);
  EXPECT_NE(other.secret, me.secret);
  std::string wrong = me.secret;
  wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
  const std::string refused[] = {"",
                                 "Bearer " + me.id,
                                 "Bearer " + me.id + "." + wrong,
                                 "Bearer " + me.id + "." + other.secret,
                                 "Bearer " + me.id + "." + me.secret + "x",
                                 "Basic " + me.id + "." + me.secret,
                                 "Bearer ffffffffffffffff." + me.secret,
                                 "Bearer ../../etc." + me.secret};
  for (const std::string& header : refused) {
    SCOPED_TRACE(header);
    const json error = Get("/v1/players/me", {{"Authorization", header}}, 401);
    EXPECT_EQ(error["error"], "unauthorized");
  }
}

TEST_P(ApiTest, DisplayNamesFollowTheRulesAndAreUniqueWhateverTheCase) {
  const Credentials me = SignUp();
  const Credentials other = SignUp();
  struct Case {
    std::string body;
    int status;
    std::string shown;  // the name answered, or the error code
  };
  const Case cases[] = {
      {R"({"name": "  Анна_Б-2  "})", 200, "Анна_Б-2"},
      {R"({"name": "Jo"})", 400, "name_refused"},
      {R"({"name": "Seventeen letters"})", 400, "name_refused"},
      {R"({"name": "Sixteen  letters"})", 400, "name_refused"},
      {R"({"name": "Sixteen letters!"})", 400, "name_refused"},
      {R"({"name": "Tab\tname"})", 400, "name_refused"},
      {R"({"name": "Bell\u0007"})", 400, "name_refused"},
      {R"({"name": "Ünïcødé Ωmega"})", 200, "Ünïcødé Ωmega"},
      {R"({"name": "Sixteen letters1"})", 200, "Sixteen letters1"},
      {R"({"name": 12})", 400, "bad_request"},
      {R"(not json)", 400, "bad_request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const auto res = client_->Put("/v1/players/me/name", me.auth(), c.body, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
    const json body = json::parse(res->body);
    EXPECT_EQ(c.status == 200 ? body["name"] : body["error"], c.shown);
    if (c.status != 200) {
      EXPECT_FALSE(body["message"].get<std::string>().empty());
    }
  }
  ASSERT_EQ(client_->Put("/v1/players/me/name", me.auth(), R"({"name": "Анна"})", "application/json")->status, 200);
  const auto taken = client_->Put("/v1/players/me/name", other.auth(), R"({"name": "аННА"})", "application/json");
  EXPECT_EQ(taken->status, 400);
  EXPECT_EQ(json::parse(taken->body)["error"], "name_refused");
  EXPECT_EQ(Get("/v1/players/me", me.auth())["name"], "Анна");
}

TEST_P(ApiTest, AVerifiedMatchReachesTheBoardAndARefusedOneNever) {
  const Credentials honest = SignUp();
  const Credentials cheat = SignUp();
  const int kills = GoldenReplay()["outcome"]["kills"];
  const auto good = Submit(honest, Submission(kills));
  ASSERT_EQ(good->status, 202) << good->body;
  const json queued = json::parse(good->body);
  EXPECT_EQ(queued["status"], "pending");
  const std::string goodId = queued["submissionId"];
  const json bad = json::parse(Submit(cheat, Submission(kills + 100))->body);

  EXPECT_EQ(Get("/v1/submissions/" + goodId, honest.auth())["status"], "pending");
  const json pendingBoard = Get("/v1/board?arena=ArenaForest", honest.auth());
  EXPECT_TRUE(pendingBoard["top"].empty());
  EXPECT_EQ(pendingBoard["me"]["pending"], 1);
  EXPECT_TRUE(pendingBoard["me"]["rank"].is_null());

  EXPECT_TRUE(workers_->RunOne("test"));
  EXPECT_TRUE(workers_->RunOne("test"));
  EXPECT_FALSE(workers_->RunOne("test"));

  const json verified = Get("/v1/submissions/" + goodId, honest.auth());
  EXPECT_EQ(verified["status"], "verified");
  EXPECT_EQ(verified["score"], kills);
  const json refused = Get("/v1/submissions/" + bad["submissionId"].get<std::string>(), cheat.auth());
  EXPECT_EQ(refused["status"], "refused");
  EXPECT_NE(refused["reason"].get<std::string>().find("kills " + std::to_string(kills + 100)), std::string::npos)
      << refused["reason"];
  // Only the owner sees a submission.
  EXPECT_EQ(Get("/v1/submissions/" + goodId, cheat.auth(), 404)["error"], "not_found");

  for (const char* arena : {"ArenaForest", "all"}) {
    SCOPED_TRACE(arena);
    const json board = Get(std::string("/v1/board?arena=") + arena, honest.auth());
    EXPECT_EQ(board["arena"], arena);
    ASSERT_EQ(board["top"].size(), 1u);
    EXPECT_EQ(board["top"][0], (json{{"rank", 1}, {"name", honest.name}, {"score", kills}, {"playerId", honest.id}}));
    EXPECT_EQ(board["me"], (json{{"rank", 1}, {"score", kills}, {"pending", 0}}));
  }
  EXPECT_TRUE(Get("/v1/board?arena=ArenaCave")["top"].empty());
  const json cheatView = Get("/v1/board", cheat.auth());
  EXPECT_TRUE(cheatView["me"].is_null());
  EXPECT_TRUE(Get("/v1/board")["me"].is_null());
}

TEST_P(ApiTest, ASubmissionThatCannotBeRightIsRefusedAtOnce) {
  const Credentials me = SignUp();
  const int kills = GoldenReplay()["outcome"]["kills"];
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    int status;
    const char* code;
  };
  const Case cases[] = {
      {"unknown arena", [](json& s) { s["arena"] = "ArenaMoon"; }, 400, "bad_request"},
      {"other arena than the replay's", [](json& s) { s["arena"] = "ArenaCave"; }, 400, "bad_request"},
      {"no claim", [](json& s) { s.erase("claimed"); }, 400, "bad_request"},
      {"negative kills", [](json& s) { s["claimed"]["kills"] = -1; }, 400, "bad_request"},
      {"fractional style", [](json& s) { s["claimed"]["style"] = 2.5; }, 400, "bad_request"},
      {"claim longer than the replay", [](json& s) { s["claimed"]["frames"] = s["replay"]["frames"].get<int>() + 1; },
       400, "bad_request"},
      {"bad build id", [](json& s) { s["buildId"] = "a b"; }, 400, "bad_request"},
      {"replay as a string", [](json& s) { s["replay"] = s["replay"].dump(); }, 400, "bad_request"},
      {"event of an unknown kind", [](json& s) { s["replay"]["events"][0][1] = 42; }, 400, "bad_request"},
      {"replay without frames", [](json& s) { s["replay"].erase("frames"); }, 400, "bad_request"},
      {"replay far past the frame limit", [](json& s) { s["replay"]["frames"] = 100000000; }, 400, "bad_request"},
      {"replay over the size limit",
       [](json& s) { s["replay"]["padding"] = std::string(std::size_t(1) << 20, 'x'); }, 413, "too_large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json body = Submission(kills);
    c.change(body);
    const auto res = Submit(me, body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
    EXPECT_EQ(json::parse(res->body)["error"], c.code);
  }
  const auto deep = client_->Post("/v1/submissions", me.auth(), std::string(100000, '[') + std::string(100000, ']'),
                                  "application/json");
  EXPECT_EQ(deep->status, 400);
  const auto anonymous = client_->Post("/v1/submissions", Submission(kills).dump(), "application/json");
  EXPECT_EQ(anonymous->status, 401);
  EXPECT_EQ(store_->Counts().pending, 0);
}

TEST_P(ApiTest, SubmissionsAndSignUpsAreLimitedPerHour) {
  const Credentials me = SignUp();
  const int kills = GoldenReplay()["outcome"]["kills"];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Submit(me, Submission(kills))->status, 202);
  const auto limited = Submit(me, Submission(kills));
  EXPECT_EQ(limited->status, 429);
  EXPECT_EQ(json::parse(limited->body)["error"], "rate_limited");
  now_ += 61 * 60 * 1000;
  EXPECT_EQ(Submit(me, Submission(kills))->status, 202);

  now_ += 61 * 60 * 1000;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(client_->Post("/v1/players", "", "application/json")->status, 201);
  EXPECT_EQ(client_->Post("/v1/players", "", "application/json")->status, 429);

  // Behind the proxy the caller is the address the proxy added last; what the caller wrote
  // before it changes nothing.
  const auto signUpFrom = [&](const std::string& forwarded) {
    return client_->Post("/v1/players", {{"X-Forwarded-For", forwarded}}, "", "application/json")->status;
  };
  for (int i = 0; i < 6; ++i) EXPECT_EQ(signUpFrom("198.51.100." + std::to_string(i) + ", 203.0.113.7"), 201);
  EXPECT_EQ(signUpFrom("203.0.113.7"), 429);
  EXPECT_EQ(signUpFrom("203.0.113.8"), 201);
}

TEST_P(ApiTest, TheBoardTakesOnlyKnownArenasAndTopsFrom1To100) {
  struct Case {
    const char* query;
    int status;
  };
  const Case cases[] = {{"", 200},         {"?arena=all", 200},       {"?arena=ArenaCastle&top=100", 200},
                        {"?top=1", 200},   {"?arena=arenacave", 400}, {"?arena=", 400},
                        {"?top=0", 400},   {"?top=101", 400},         {"?top=ten", 400},
                        {"?top=5x", 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    Get(std::string("/v1/board") + c.query, {}, c.status);
  }
  Get("/v1/board", {{"Authorization", "Bearer 0123456789abcdef.nope"}}, 401);
}

TEST_P(ApiTest, OnlyTheWebOriginGetsCorsHeaders) {
  struct Case {
    const char* origin;
    bool allowed;
  };
  for (const Case& c : {Case{"https://play.example.org", true}, Case{"https://evil.example.org", false},
                        Case{"null", false}}) {
    SCOPED_TRACE(c.origin);
    const auto plain = client_->Get("/v1/health", {{"Origin", c.origin}});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "");
    const auto preflight = client_->Options("/v1/submissions", {{"Origin", c.origin},
                                                                {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "");
    EXPECT_EQ(preflight->has_header("Access-Control-Allow-Headers"), c.allowed);
  }
}

TEST_P(ApiTest, HealthMetricsAndUnknownPathsAnswerAsAgreed) {
  EXPECT_EQ(Get("/v1/health"), (json{{"status", "ok"}}));
  const Credentials me = SignUp();
  Submit(me, Submission(1));
  const auto metrics = client_->Get("/v1/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_EQ(metrics->status, 200);
  for (const char* line : {"steelwave_queue_depth 1\n", "steelwave_players 1\n", "steelwave_submissions{status=\"pending\"} 1\n",
                           "steelwave_requests_total{route=\"players\",code=\"201\"} 1\n",
                           "steelwave_verification_seconds_count 0\n"})
    EXPECT_NE(metrics->body.find(line), std::string::npos) << line << metrics->body;
  EXPECT_EQ(metrics->body.find(me.secret), std::string::npos);
  httplib::Headers many;
  for (int i = 0; i < 80; ++i) many.emplace("X-Filler-" + std::to_string(i), "x");
  const auto crowded = client_->Get("/v1/health", many);
  ASSERT_TRUE(crowded);
  EXPECT_EQ(crowded->status, 431);
  const json missing = Get("/v1/nothing", {}, 404);
  EXPECT_EQ(missing["error"], "not_found");
  const auto huge = client_->Post("/v1/submissions", me.auth(), std::string((1 << 20) + 8192, ' '), "application/json");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  EXPECT_EQ(json::parse(huge->body)["error"], "too_large");
}

INSTANTIATE_TEST_SUITE_P(Engines, ApiTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return server_test::EngineName(info.param); });

}  // namespace
