/*
 * Checks how ChildProcessVerifier turns a child's answer, silence, crash or delay into a verdict,
 * and how VerifierRoutes picks a verifier by build id. Shell scripts play the child in the first
 * test, and verifiers with a fixed reason play the targets in the second. Both start from the same
 * Job(), whose claim and arena the expected texts repeat.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "server/verifier.h"
#include "test_databases.h"

namespace {

server::QueuedJob Job() {
  server::QueuedJob job;
  job.id = "job";
  job.buildId = "steelwave-0.1.0";
  job.arena = "ArenaCave";
  // Kills, style, coins and frames, in that order; the scripts and expected reasons below spell
  // out these numbers, so change them together.
  job.claimed = {1200, 40, 5, 3000};
  job.replay = std::string(200000, ' ') + "{}";  // more than a pipe holds, so writing it must not block
  return job;
}

// A stand-in for `steelwave-server --verify-one`: a shell script that reads its input and acts.
std::string Script(const std::string& body) {
  // Keeps the names apart even when FreshFolder falls back to the shared /tmp.
  static int next = 0;
  const std::string path = server_test::FreshFolder() + "/verifier" + std::to_string(next++) + ".sh";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before anything runs it.
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  ::chmod(path.c_str(), 0755);
  return path;
}

// A crash or a timeout still yields a verdict, a refusal, since the replay is to blame. An empty
// or garbled answer yields none.
TEST(ChildProcessVerifier, JudgesTheChildsAnswerAndRefusesWhatRunsAwayOrCrashes) {
  struct Case {
    const char* what;
    std::string script;
    bool verdict;      // false: the verifier itself failed, the job is tried again
    bool accepted;
    const char* reason;
  };
  // Left open after "kills": so that each case adds its own number and the rest of the JSON.
  const std::string reached = R"(cat > /dev/null; echo '{"finished": true, "scene": "ArenaCave", "kills": )";
  const Case cases[] = {
      {"the claim reached", reached + R"(1200, "style": 40, "coins": 5, "frames": 3000}')", true, true, ""},
      {"fewer kills", reached + R"(1100, "style": 40, "coins": 5, "frames": 3000}')", true, false,
       "The replay reached kills 1100, style 40, coins 5, 3000 frames; the claim was kills 1200"},
      {"another arena",
       R"(cat > /dev/null; echo '{"finished": true, "scene": "ArenaForest", "kills": 1200, "style": 40, "coins": 5, "frames": 3000}')",
       true, false, "The replay was played in ArenaForest, not in ArenaCave."},
      {"no game over",
       R"(cat > /dev/null; echo '{"finished": false, "framesRun": 3001, "kills": 0, "style": 0, "coins": 0, "frames": 0}')",
       true, false, "The replay did not reach its game over in 3001 frames."},
      {"unreadable replay", R"(cat > /dev/null; echo '{"refused": "The replay cannot be read: bad"}')", true, false,
       "The replay cannot be read: bad"},
      {"runs too long", "sleep 30", true, false, "The replay took longer than 1 s to verify."},
      {"crashes", "cat > /dev/null; kill -SEGV $$", true, false, "The replay stopped the verifier (signal 11)."},
      {"answers nothing", "cat > /dev/null", false, false, ""},
      {"answers garbage", "cat > /dev/null; echo '{\"finished\": 3'", false, false, ""},
  };
  server::ChildLimits limits;
  // Must match the "1 s" expected above. The sleep script does not read its input either, so the
  // limit has to hold while the large replay is still being written.
  limits.wallTime = std::chrono::seconds(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server::ChildProcessVerifier verifier(Script(c.script), "/nowhere", limits);
    const server::VerifyAttempt attempt = verifier.Verify(Job());
    ASSERT_EQ(attempt.verdict.has_value(), c.verdict) << attempt.failure;
    if (!attempt.verdict) continue;
    EXPECT_EQ(attempt.verdict->accepted, c.accepted);
    // Only the start is compared, so an expected reason may stop short of the full text.
    EXPECT_EQ(attempt.verdict->reason.substr(0, std::string(c.reason).size()), c.reason) << attempt.verdict->reason;
  }
  server::ChildProcessVerifier missing("/nonexistent/steelwave-server", "/nowhere", limits);
  EXPECT_FALSE(missing.Verify(Job()).verdict);
}

// Ignores the job and answers with its own reason, which shows the test which verifier was chosen.
class FixedVerifier : public server::Verifier {
 public:
  explicit FixedVerifier(std::string reason) : reason_(std::move(reason)) {}
  server::VerifyAttempt Verify(const server::QueuedJob&) override {
    server::Verdict v;
    v.reason = reason_;
    return {v, {}};
  }

 private:
  std::string reason_;
};

TEST(VerifierRoutes, ABuildGoesToTheVerifierOfItsLongestPrefix) {
  server::VerifierRoutes routes(std::make_shared<FixedVerifier>("native"));
  routes.Route("web-", std::make_shared<FixedVerifier>("web"));
  routes.Route("web-2", std::make_shared<FixedVerifier>("web 2"));
  // "web-2.1" matches both prefixes and goes to the longer, "web-2"; "we" is shorter than either,
  // so it falls to the default given to the constructor.
  const std::pair<const char*, const char*> cases[] = {
      {"steelwave-0.1.0", "native"}, {"web-1.0", "web"}, {"web-2.1", "web 2"}, {"we", "native"}};
  for (const auto& [build, chosen] : cases) {
    server::QueuedJob job = Job();
    job.buildId = build;
    EXPECT_EQ(routes.Verify(job).verdict->reason, chosen) << build;
  }
  // With a null default and no routes, the caller still gets a verdict that names the build.
  server::VerifierRoutes none(nullptr);
  EXPECT_EQ(none.Verify(Job()).verdict->reason, "No verifier takes build steelwave-0.1.0.");
}

}  // namespace
