#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "test_databases.h"

namespace {

using nlohmann::json;
using server_test::Engine;

json ReadJson(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return json::parse(text.str());
}

// The real `steelwave-server` on 127.0.0.1 and a free port, verifying in its child processes;
// stopped by its pid.
class ServerProcess {
 public:
  // The server's log goes to `logPath`.
  bool Start(const std::vector<std::string>& extra, const std::string& logPath, bool allowRoot = true) {
    int out[2];
    if (::pipe(out) != 0) return false;
    std::vector<std::string> args = {STEELWAVE_SERVER_BINARY, "--listen", "127.0.0.1", "--port", "0", "--workers", "3"};
    if (::geteuid() == 0 && allowRoot) args.push_back("--allow-root");
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      if (std::FILE* log = std::fopen(logPath.c_str(), "w")) ::dup2(::fileno(log), STDERR_FILENO);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line names the port; a server that cannot start closes its output instead.
    std::string line;
    char c = 0;
    while (line.size() < 200 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const std::size_t colon = line.rfind(':');
    if (colon == std::string::npos) return false;
    port_ = std::atoi(line.c_str() + colon + 1);
    return port_ > 0;
  }

  ~ServerProcess() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100 && ::waitpid(pid_, nullptr, WNOHANG) != pid_; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

  int port() const { return port_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

class EndToEndTest : public ::testing::TestWithParam<Engine> {};

TEST_P(EndToEndTest, AGoldenReplayIsVerifiedAndATamperedOneIsRefused) {
  std::string whyNot;
  const std::string url = server_test::FreshDatabaseUrl(GetParam(), whyNot);
  if (url.empty()) GTEST_SKIP() << "PostgreSQL not available: " << whyNot;
  const std::string folder = server_test::FreshFolder();
  std::vector<std::string> options = {"--data-dir", folder + "/data"};
  if (GetParam() == Engine::Postgres) options.insert(options.end(), {"--database", url});
  ServerProcess server;
  ASSERT_TRUE(server.Start(options, folder + "/server.log"));
  httplib::Client client("127.0.0.1", server.port());
  client.set_connection_timeout(5);
  client.set_read_timeout(10);

  const auto signedUp = client.Post("/v1/players", "", "application/json");
  ASSERT_TRUE(signedUp);
  ASSERT_EQ(signedUp->status, 201);
  const json me = json::parse(signedUp->body);
  const httplib::Headers auth = {{"Authorization", "Bearer " + me["playerId"].get<std::string>() + "." +
                                                       me["secret"].get<std::string>()}};

  // The golden recording of a castle match, used by name: whoever records it anew, it is the
  // game's own replay with the outcome it reached.
  const json golden = ReadJson(std::string(STEELWAVE_SOURCE_DIR) + "/tests/harness/bot/golden/castle_match.json");
  const json claim = golden["outcome"];
  const auto submit = [&](const json& replay, const json& claimed) {
    const json body = {{"buildId", "steelwave-test"}, {"arena", "ArenaCastle"}, {"claimed", claimed}, {"replay", replay}};
    const auto res = client.Post("/v1/submissions", auth, body.dump(), "application/json");
    EXPECT_TRUE(res);
    if (!res) return std::string();
    EXPECT_EQ(res->status, 202) << res->body;
    EXPECT_EQ(json::parse(res->body)["status"], "pending");
    return json::parse(res->body)["submissionId"].get<std::string>();
  };
  json raised = claim;
  raised["kills"] = claim["kills"].get<int>() + 100;
  // The fighter stops playing after the first tenth of the match: he dies sooner, with less.
  json cut = golden;
  cut["events"].get_ref<json::array_t&>().resize(golden["events"].size() / 10);
  const std::string honest = submit(golden, claim);
  const std::string boasted = submit(golden, raised);
  const std::string tampered = submit(cut, claim);

  std::map<std::string, json> settled;
  // Bounded: three replays on three workers take seconds (half a minute in a sanitizer build on
  // a busy machine); three minutes is the most this waits.
  for (int i = 0; i < 1800 && settled.size() < 3; ++i) {
    for (const std::string& id : {honest, boasted, tampered}) {
      if (settled.count(id)) continue;
      const auto res = client.Get(("/v1/submissions/" + id).c_str(), auth);
      ASSERT_TRUE(res);
      const json status = json::parse(res->body);
      if (status["status"] != "pending") settled[id] = status;
    }
    if (settled.size() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(settled.size(), 3u);
  EXPECT_EQ(settled[honest]["status"], "verified") << settled[honest].dump();
  for (const std::string& id : {boasted, tampered}) {
    EXPECT_EQ(settled[id]["status"], "refused");
    EXPECT_NE(settled[id]["reason"].get<std::string>().find("The replay reached"), std::string::npos) << settled[id];
  }

  const auto board = client.Get("/v1/board?arena=ArenaCastle", auth);
  ASSERT_TRUE(board);
  const json rows = json::parse(board->body);
  ASSERT_EQ(rows["top"].size(), 1u);
  EXPECT_EQ(rows["top"][0]["score"], claim["kills"]);
  EXPECT_EQ(rows["me"]["rank"], 1);
  const auto metrics = client.Get("/v1/metrics");
  ASSERT_TRUE(metrics);
  EXPECT_NE(metrics->body.find("steelwave_verifications_total{verdict=\"refused\"} 2"), std::string::npos);

  // The log tells what happened, never the secret.
  std::ifstream logFile(folder + "/server.log");
  const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("Submission " + honest + " verified"), std::string::npos) << log;
  EXPECT_EQ(log.find(me["secret"].get<std::string>()), std::string::npos);
}

std::string StatusLine(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key + ":")) return line;
  return {};
}

// Root gives its rights away to the user it is told, or does not run at all.
TEST(ServerAsRoot, RefusesRootUnlessToldAndDropsToTheUserGiven) {
  if (::geteuid() != 0) GTEST_SKIP() << "not running as root";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const std::string folder = server_test::FreshFolder();
  // The user run as must reach its data folder inside.
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  {
    ServerProcess refused;
    EXPECT_FALSE(refused.Start({"--data-dir", folder + "/refused"}, folder + "/refused.log", false));
    std::ifstream log(folder + "/refused.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("does not run as root"), std::string::npos) << text;
  }
  {
    // A folder that exists is never given away: root's stays root's, and the server cannot use it.
    const std::string existing = folder + "/existing";
    ASSERT_EQ(::mkdir(existing.c_str(), 0755), 0);
    ServerProcess kept;
    EXPECT_FALSE(kept.Start({"--data-dir", existing, "--user", "nobody"}, folder + "/kept.log", false));
    struct stat info {};
    ASSERT_EQ(::stat(existing.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
  }
  ServerProcess dropped;
  ASSERT_TRUE(dropped.Start({"--data-dir", folder + "/dropped", "--user", "nobody"}, folder + "/dropped.log", false));
  const std::string uid = StatusLine(dropped.pid(), "Uid");
  EXPECT_EQ(uid, "Uid:\t" + std::to_string(nobody->pw_uid) + "\t" + std::to_string(nobody->pw_uid) + "\t" +
                     std::to_string(nobody->pw_uid) + "\t" + std::to_string(nobody->pw_uid));
  httplib::Client client("127.0.0.1", dropped.port());
  client.set_connection_timeout(5);
  const auto res = client.Post("/v1/players", "", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 201);
}

INSTANTIATE_TEST_SUITE_P(Engines, EndToEndTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return server_test::EngineName(info.param); });

}  // namespace
