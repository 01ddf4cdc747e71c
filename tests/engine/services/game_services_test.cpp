/*
 * Drives LocalGameServices inside a headless TestWorld, covering sign-in, score posting, the JSON
 * leaderboard file and the leaderboard screen. A typical test installs a service through the
 * fixture, signs in, posts or reads, and then steps the world, because answers come in later
 * frames and not inside the call. The leaderboard file lies in the fixture's own folder, so a
 * second service installed on the same path sees what the first one wrote. The fixture's answer
 * and stored fields gather what the callbacks report. The last test loads InstallationSettings
 * instead and needs only the folder and the log.
 */
#include "engine/services/local_game_services.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/backends/headless/test_world.h"
#include "engine/services/installation_settings.h"
#include "engine/store/asset_files.h"
#include "engine/store/file_ops.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so a test can compare a file exactly with the text it
// wrote. A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// TearDown removes the folder while the world and its installed service still exist; they are
// destroyed with the fixture afterwards.
class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folder. The folder is still cleared first, since an id can come round again after a run that
    // never reached TearDown.
    dir = fs::temp_directory_path() / ("steelwave_services_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    world.Build([](engine::Engine&) {});
  }
  void TearDown() override { fs::remove_all(dir); }

  // Hands a new service to the engine, which owns it from then on; the reference is only borrowed.
  // A test that calls this again with the same path plays the part of a later run of the game over
  // the same file. The defaults keep 20 entries and post as "Player".
  engine::LocalGameServices& Install(bool failSignIn, std::string path = {}, int kept = 20,
                                     std::string player = "Player") {
    engine::LocalGameServices::Options options;
    options.failSignIn = failSignIn;
    // Counts into the fixture, not into the service, so the number adds up over several installs
    // in one test.
    options.stored = [this] { ++stored; };
    options.playerName = std::move(player);
    options.leaderboardPath = std::move(path);
    options.keptEntries = kept;
    // Install gives back the base type. The cast down holds because the object passed in is made
    // as a LocalGameServices in this same statement.
    return static_cast<engine::LocalGameServices&>(engine::GameServices::Install(
        world.engine(), std::make_unique<engine::LocalGameServices>(world.engine(), options)));
  }
  // Signs in and returns the answer, or -1 while none has come.
  int SignIn(engine::GameServices& services, double wait) {
    // Reset first: a loop that signs in twice would otherwise still see the answer of the round
    // before.
    answer = -1;
    services.Activate();
    services.Authenticate([this](bool ok) { answer = ok ? 1 : 0; });
    // The callback writes to the fixture and not to a local, so it may still arrive after this
    // method has returned -1. The first test relies on that: it waits 0.1 s here, gets -1, and
    // finds the answer after stepping on.
    world.StepSeconds(wait);
    return answer;
  }

  engine::TestWorld world;
  fs::path dir;
  // -1 while no answer has come, 0 for a refused sign-in, 1 for a granted one.
  int answer = -1;
  int stored = 0;  // scores written to a file, as the services told
};

// With the options made by Install, the answer falls between 0.1 s and 0.6 s of stepped time. Both
// outcomes take the same way; a failed sign-in is also answered, and leaves authenticated() false.
TEST_F(GameServicesTest, SignInAnswersAfterAShortDelayAndFailsOnRequest) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "succeeding");
    engine::LocalGameServices& services = Install(fail);
    EXPECT_EQ(SignIn(services, 0.1), -1) << "not at once";
    world.StepSeconds(0.5);
    EXPECT_EQ(answer, fail ? 0 : 1);
    EXPECT_EQ(services.authenticated(), !fail);
  }
}

// Options from ForDataFolder answer after a single frame, where those made by Install are still
// silent after 0.1 s. The --offline argument turns the answer into a refusal but does not change
// when it comes.
TEST_F(GameServicesTest, TheGamesOwnServicesAnswerASignInAtTheNextFrame) {
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "succeeding");
    const std::vector<std::string> arguments = {"steelwave", fail ? "--offline" : "--headless"};
    auto& services = static_cast<engine::LocalGameServices&>(engine::GameServices::Install(
        world.engine(), std::make_unique<engine::LocalGameServices>(
                            world.engine(), engine::LocalGameServices::ForDataFolder("", arguments, {}))));
    answer = -1;
    services.Activate();
    services.Authenticate([this](bool ok) { answer = ok ? 1 : 0; });
    EXPECT_EQ(answer, -1) << "never inside the call";
    world.Step(1);
    EXPECT_EQ(answer, fail ? 0 : 1);
  }
}

TEST_F(GameServicesTest, SignInAnswersEvenWhileTheGameIsPaused) {
  engine::LocalGameServices& services = Install(false);
  // At a time scale of 0 the scaled clock stands still, so an answer within the second shows that
  // the sign-in delay does not run on it. A delay on scaled time would leave a paused game waiting
  // for good.
  world.time().timeScale(0.0f);
  EXPECT_EQ(SignIn(services, 1.0), 1);
}

TEST_F(GameServicesTest, OfflineIsAskedByOptionOrEnvironment) {
  struct Case {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> env;
    bool offline;
  };
  // Either the argument or the variable is enough. The variable counts when it is "1"; "0" and an
  // empty value leave the services online, as does an argument of another name.
  const Case cases[] = {
      {{"steelwave"}, {}, false},
      {{"steelwave", "--offline"}, {}, true},
      {{"steelwave"}, {{"STEELWAVE_OFFLINE", "1"}}, true},
      {{"steelwave"}, {{"STEELWAVE_OFFLINE", "0"}}, false},
      {{"steelwave", "--headless"}, {{"STEELWAVE_OFFLINE", ""}}, false},
  };
  for (const Case& c : cases) {
    // A name that is not set gives an empty string, so the code that asks cannot tell unset from
    // set to nothing.
    const engine::EnvironmentLookup env = [&](std::string_view name) {
      auto it = c.env.find(std::string(name));
      return it == c.env.end() ? std::string() : it->second;
    };
    EXPECT_EQ(engine::LocalGameServices::OfflineRequested(c.arguments, env), c.offline);
    EXPECT_EQ(engine::LocalGameServices::ForDataFolder("/data", c.arguments, env).failSignIn, c.offline);
  }
  // Neither arguments nor a lookup are passed here, and the path must still be built from the
  // folder alone.
  EXPECT_EQ(engine::LocalGameServices::ForDataFolder("/data", {}, {}).leaderboardPath, "/data/leaderboard.json");
}

// Three rows are kept. Ann 300, Bob 1200 and Cid 300 fill the board, with Cid below Ann on the
// tie; Dee's 50 falls off the end, and Eve's 800 then pushes Cid out. What stays is Bob 1200, Eve
// 800, Ann 300. Dee's post is answered with success all the same, since falling off the board is
// no failure.
TEST_F(GameServicesTest, ScoresAreKeptInAFileBestFirst) {
  const std::string path = (dir / "leaderboard.json").string();
  const std::pair<const char*, long> posts[] = {{"Ann", 300}, {"Bob", 1200}, {"Cid", 300}, {"Dee", 50}, {"Eve", 800}};
  std::vector<int> answers;
  for (const auto& [player, score] : posts) {
    // Each player gets a new service on the same path, so the rows of the players before can only
    // have come from the file.
    engine::LocalGameServices& services = Install(false, path, 3, player);
    ASSERT_EQ(SignIn(services, 1.0), 1);
    services.ReportScore(score, "board", [&](bool ok) { answers.push_back(ok); });
    // Eve's post is the last one and its answer is still on the way, so only the four earlier ones
    // are counted. The post to "other" has no callback, which is allowed, and makes the sixth
    // write beside the five to "board".
    if (score == 800) {
      services.ReportScore(999, "other", {});
      EXPECT_EQ(answers.size(), 4u) << "answers come later";
    }
    world.StepSeconds(1.0);
  }
  EXPECT_EQ(answers, (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(stored, 6) << "told of every write";

  std::ifstream in(path);
  const nlohmann::json file = nlohmann::json::parse(in);
  ASSERT_EQ(file["board"].size(), 3u);
  EXPECT_EQ(file["board"][0]["score"], 1200);
  EXPECT_EQ(file["board"][1]["score"], 800);
  EXPECT_EQ(file["board"][2]["player"], "Ann") << "the first of two equal scores stays above";
  EXPECT_EQ(file["other"][0]["score"], 999);
  // The file is written under a temporary name first; none of those names may be left in the
  // folder once the writes are done.
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_FALSE(engine::IsTemporaryNameFor(path, entry.path().filename().string())) << entry.path();

  // Another run reads them back.
  engine::LocalGameServices& again = Install(false, path, 3);
  EXPECT_EQ(again.Entries("board").front().score, 1200);
}

TEST_F(GameServicesTest, ABoardShowsEachPlayersBestRowOnceAndNoRowWithoutScore) {
  using Rows = std::vector<engine::LeaderboardEntry>;
  struct Case {
    const char* name;
    Rows rows;
    Rows shown;
  };
  // Rows of 0 or less are dropped, each player's highest row is kept, and the rest is sorted from
  // the best down. In the last case Ann's 800 beats her 300 and Bob's 700 his 100; Bob and Cid tie
  // at 700, and Bob stays above because his row came first.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one player's matches", {{"Ann", 300}, {"Ann", 900}, {"Ann", 500}}, {{"Ann", 900}}},
      {"zeros and less", {{"Ann", 0}, {"Bob", 0}, {"Cid", -4}}, {}},
      {"a zero beside a score", {{"Ann", 0}, {"Ann", 40}, {"Bob", 0}}, {{"Ann", 40}}},
      {"several players, best first",
       {{"Ann", 300}, {"Bob", 700}, {"Ann", 800}, {"Bob", 100}, {"Cid", 700}},
       {{"Ann", 800}, {"Bob", 700}, {"Cid", 700}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows shown = engine::LocalGameServices::BestRows(c.rows);
    ASSERT_EQ(shown.size(), c.shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].player, c.shown[i].player) << i;
      EXPECT_EQ(shown[i].score, c.shown[i].score) << i;
    }
  }

  // Posting: every post is answered as taken, the board keeps the best and no zero.
  const std::string path = (dir / "leaderboard.json").string();
  // Written by hand, since posting would not leave such rows behind: two zeros for Player and two
  // rows for Ann. Only Ann's 90 is left to show.
  std::ofstream(path) << R"({"board":[{"player":"Player","score":0},{"player":"Player","score":0},)"
                         R"({"player":"Ann","score":90},{"player":"Ann","score":30}]})";
  engine::LocalGameServices& services = Install(false, path);
  ASSERT_EQ(SignIn(services, 1.0), 1);
  ASSERT_EQ(services.Entries("board").size(), 1u) << "an older file's zeros and repeats are not shown";
  std::vector<int> answers;
  // The 0 is accepted but adds no row, 500 makes one, 300 is lower and changes nothing, and 700
  // takes the place of 500. All four are answered with success, so a caller cannot tell from the
  // answer whether the board changed.
  for (long score : {0L, 500L, 300L, 700L}) {
    services.ReportScore(score, "board", [&](bool ok) { answers.push_back(ok); });
    world.StepSeconds(1.0);
  }
  EXPECT_EQ(answers, (std::vector<int>{1, 1, 1, 1}));
  const nlohmann::json file = nlohmann::json::parse(ReadAll(path));
  ASSERT_EQ(file["board"].size(), 2u);
  EXPECT_EQ(file["board"][0], (nlohmann::json{{"player", "Player"}, {"score", 700}}));
  EXPECT_EQ(file["board"][1], (nlohmann::json{{"player", "Ann"}, {"score", 90}}));
}

// There are two ways to fail: the service was refused at sign-in, or the target cannot be written.
// In neither case may the stored callback run, because it stands for a file that has really been
// written.
TEST_F(GameServicesTest, PostingFailsWhenNotSignedInOrTheFileCannotBeWritten) {
  engine::LocalGameServices& offline = Install(true, (dir / "a.json").string());
  SignIn(offline, 1.0);
  int result = -1;
  offline.ReportScore(10, "board", [&](bool ok) { result = ok; });
  world.StepSeconds(1.0);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(fs::exists(dir / "a.json"));
  EXPECT_EQ(stored, 0);

  // The folder "missing" does not exist and the service does not create it, so there is nowhere to
  // put the file.
  engine::LocalGameServices& unwritable = Install(false, (dir / "missing" / "b.json").string());
  SignIn(unwritable, 1.0);
  unwritable.ReportScore(10, "board", [&](bool ok) { result = ok; });
  world.StepSeconds(1.0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(stored, 0) << "nothing written, nothing to copy";
}

TEST_F(GameServicesTest, ADamagedFileIsReportedAndReplaced) {
  const std::string path = (dir / "leaderboard.json").string();
  std::ofstream(path) << "{not json";
  engine::LocalGameServices& services = Install(false, path);
  SignIn(services, 1.0);
  EXPECT_TRUE(services.Entries("board").empty());
  EXPECT_GE(world.log().Count("damaged"), 1);
  // Entries shows the new row straight away, without a step in between; it is the answer to the
  // caller that waits for a later frame.
  services.ReportScore(5, "board", {});
  EXPECT_EQ(services.Entries("board").size(), 1u);
}

// Eight rows of "board" are unusable: a player that is a number or a list, a missing player, a
// score that is text, a bare string, a null, and two scores that do not parse as integers, 1e3 and
// one too big for 64 bits. Ann and Eve remain, and Eve's extra "team" field does no harm.
TEST_F(GameServicesTest, DamagedOrForeignRowsAreSkippedAndTheFileIsMovedAsideBeforeTheRewrite) {
  const std::string path = (dir / "leaderboard.json").string();
  const std::string original =
      R"({"board":[{"player":5,"score":10},{"player":"Ann","score":300},{"score":7},)"
      R"({"player":"Bob","score":"high"},"row",null,{"player":"Cid","score":1e3},)"
      R"({"player":"Dee","score":99999999999999999999},{"player":["x"],"score":1},)"
      R"({"player":"Eve","score":40,"team":"blue"}],"other":[{"player":"Fay","score":4}],"misc":7})";
  std::ofstream(path, std::ios::binary) << original;
  engine::LocalGameServices& services = Install(false, path);
  ASSERT_EQ(SignIn(services, 1.0), 1);
  // The sign-in does not read the file, the first call of Entries does: the capture is emptied
  // here, and the report is still counted below. It is one line for the whole file, not one for
  // each bad row.
  world.log().ClearCapture();

  const std::vector<engine::LeaderboardEntry> entries = services.Entries("board");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].player, "Ann");
  EXPECT_EQ(entries[1].player, "Eve");
  EXPECT_EQ(world.log().Count("Local leaderboard"), 1);
  services.ShowLeaderboardUI("board");
  services.CloseLeaderboard();

  // Player's 50 sorts between Ann's 300 and Eve's 40. This is the first write since the damage was
  // found, so the original has to be set aside now; after the rewrite the skipped rows exist only
  // in that copy.
  services.ReportScore(50, "board", {});
  world.StepSeconds(1.0);
  EXPECT_EQ(ReadAll(path + ".damaged-1"), original) << "kept whole before the rewrite";
  const nlohmann::json rewritten = nlohmann::json::parse(ReadAll(path));
  ASSERT_EQ(rewritten["board"].size(), 3u);
  EXPECT_EQ(rewritten["board"][0]["player"], "Ann");
  EXPECT_EQ(rewritten["board"][1]["player"], "Player");
  EXPECT_EQ(rewritten["board"][2]["player"], "Eve");
  EXPECT_EQ(rewritten["other"][0]["player"], "Fay") << "other boards stay";
  // "misc" is a number and no board, yet it is carried over as it was.
  EXPECT_EQ(rewritten["misc"], 7);

  // A sound file is rewritten in place, with nothing more set aside; the player keeps one row.
  services.ReportScore(60, "board", {});
  world.StepSeconds(1.0);
  ASSERT_EQ(services.Entries("board").size(), 3u);
  // The 60 replaces the 50 as Player's only row, so the board stays at three and the row keeps its
  // second place.
  EXPECT_EQ(services.Entries("board")[1].score, 60);
  EXPECT_FALSE(fs::exists(path + ".damaged-2"));
}

// A board nested past the limit, or more than the file can carry back, is left out alone: the
// others keep their scores, the file is kept aside whole, and the rewrite stays small.
TEST_F(GameServicesTest, ABoardTooDeepOrTooLargeIsLeftOutAndTheOthersKept) {
  const std::string nested100k = std::string(100000, '[') + std::string(100000, ']');
  const std::string nested1k = std::string(1000, '[') + std::string(1000, ']');
  // Each piece is only twenty levels deep, but 20000 of them with their commas come to 820001
  // characters, so this case tests size where the two above test depth.
  std::string wide = "[";
  for (int i = 0; i < 20000; ++i) wide += std::string(i ? "," : "") + std::string(20, '[') + std::string(20, ']');
  wide += "]";
  const std::string cases[] = {nested100k, nested1k, wide};
  for (const std::string& foreign : cases) {
    SCOPED_TRACE(foreign.size());
    const std::string path = (dir / "leaderboard.json").string();
    // Every round starts with an empty folder. A leftover from the round before would take the
    // name .damaged-1, which is checked below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string original = R"({"board":[{"player":"Ann","score":300}],"x":)" + foreign + "}";
    std::ofstream(path, std::ios::binary) << original;
    world.log().ClearCapture();
    engine::LocalGameServices& services = Install(false, path);
    ASSERT_EQ(SignIn(services, 1.0), 1);
    ASSERT_EQ(services.Entries("board").size(), 1u);
    EXPECT_GE(world.log().Count("left out \"x\""), 1);
    services.ReportScore(50, "board", {});
    world.StepSeconds(1.0);
    EXPECT_EQ(ReadAll(path + ".damaged-1"), original) << "kept whole before the rewrite";
    const std::string rewritten = ReadAll(path);
    // Two short rows fit easily into this bound, while the smallest foreign value alone is 2000
    // characters long, so the check fails if any of the three is written back.
    EXPECT_LT(rewritten.size(), 1024u);
    EXPECT_EQ(nlohmann::json::parse(rewritten)["board"].size(), 2u);
  }
}

TEST_F(GameServicesTest, AFileThatCannotBeReadIsMovedAsideBeforeTheRewrite) {
  // The first is broken JSON, the second has a list at the top, the third a board that is no list,
  // the fourth a number beyond the range of a double. The last is valid JSON followed by 2 MiB of
  // spaces, so only its size can get it refused.
  const std::string damaged[] = {"{not json", "[1,2]", R"({"board":5})", R"({"board":[1e999]})",
                                 "{\"board\":[]}" + std::string(2 << 20, ' ')};
  for (const std::string& text : damaged) {
    // Cut to 40 characters, because the last text would put two megabytes into a failure message.
    SCOPED_TRACE(text.substr(0, 40));
    const std::string path = (dir / "leaderboard.json").string();
    // Both files go, so that each round sets its text aside under .damaged-1 again.
    fs::remove(path);
    fs::remove(path + ".damaged-1");
    std::ofstream(path, std::ios::binary) << text;
    engine::LocalGameServices& services = Install(false, path);
    SignIn(services, 1.0);
    world.log().ClearCapture();
    EXPECT_TRUE(services.Entries("board").empty());
    EXPECT_EQ(world.log().Count("Local leaderboard"), 1);
    services.ReportScore(5, "board", {});
    world.StepSeconds(1.0);
    EXPECT_EQ(ReadAll(path + ".damaged-1"), text);
    EXPECT_EQ(services.Entries("board").size(), 1u);
  }
}

TEST_F(GameServicesTest, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
  const std::string path = (dir / "leaderboard.json").string();
  const fs::path victim = dir / "victim.txt";
  std::ofstream(victim) << "precious";
  // Opening this name for writing in the ordinary way would follow the link and empty victim.txt.
  // The post must still succeed, so an occupied temporary name may neither be written through nor
  // stop the save.
  fs::create_symlink(victim, path + ".tmp");
  engine::LocalGameServices& services = Install(false, path);
  SignIn(services, 1.0);
  int result = -1;
  services.ReportScore(70, "board", [&](bool ok) { result = ok; });
  world.StepSeconds(1.0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_EQ(services.Entries("board").front().score, 70);
}

TEST_F(GameServicesTest, TheLeaderboardScreenListsTheBestScoresMarksThePlayersAndCloses) {
  // Twelve others at 100 to 1200; the player's best is 650 (7th), or 50 (13th, below the list).
  struct Case {
    long best;
    const char* ownRow;  // the row behind which the mark lies, or none
    const char* ownBest;
  };
  for (const Case& c : {Case{650, "Row7", "Your best: 650  (#7)"}, Case{50, nullptr, "Your best: 50  (#13)"}}) {
    SCOPED_TRACE(c.best);
    const std::string path = (dir / "leaderboard.json").string();
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 1; i <= 12; ++i) rows.push_back({{"player", "P" + std::to_string(i)}, {"score", i * 100}});
    std::ofstream(path) << nlohmann::json{{"board", rows}}.dump();
    // The default of 20 kept entries has room for all thirteen rows, so a score of 50 still has a
    // place to be numbered although the list shows only ten.
    engine::LocalGameServices& services = Install(false, path);
    SignIn(services, 1.0);
    services.ReportScore(c.best, "board", {});
    world.StepSeconds(1.0);
    services.ShowLeaderboardUI("board");
    engine::GameObject* screen = services.leaderboardScreen();
    ASSERT_NE(screen, nullptr);
    // The parts of the screen are found by object name. Panel, Row1 to Row10, OwnRow, OwnBest and
    // Close are therefore names the screen has to keep.
    engine::Transform* panel = screen->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    auto text = [&](const char* name) { return panel->Find(name)->gameObject()->GetComponent<engine::ui::Text>()->text(); };
    EXPECT_EQ(text("Row1"), "1.  P12  1200");
    EXPECT_NE(panel->Find("Row10"), nullptr);
    EXPECT_EQ(panel->Find("Row11"), nullptr) << "ten rows shown";
    EXPECT_EQ(text("OwnBest"), c.ownBest);
    // The mark is an object of its own that lies at the same anchored position as the player's
    // row. When the player is below the ten rows, it is not made at all.
    engine::Transform* mark = panel->Find("OwnRow");
    if (c.ownRow) {
      ASSERT_NE(mark, nullptr);
      // substr(3) cuts off "Row", so "Row7" gives "7" and the expected text is "7.  Player  650".
      EXPECT_EQ(text(c.ownRow), std::string(c.ownRow).substr(3) + ".  Player  " + std::to_string(c.best));
      EXPECT_EQ(mark->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition(),
                panel->Find(c.ownRow)->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition());
    } else {
      EXPECT_EQ(mark, nullptr);
    }
    // A Ref turns false once its object is destroyed. The raw pointer cannot be asked that, as it
    // would point at nothing after the close.
    const engine::Ref<engine::GameObject> handle(screen);
    panel->Find("Close")->gameObject()->GetComponent<engine::ui::Button>()->onClick().Invoke(world.log());
    world.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(services.leaderboardScreen(), nullptr);
  }
}

// The board's card lies wholly on the screen at every shape from 4:3 to 21:9.
TEST_F(GameServicesTest, TheLeaderboardCardFitsEveryScreenShape) {
  // The fixture's world gets its UiSystem here, so that the test can set the screen size itself.
  engine::ui::UiSystem* ui = world.engine().AddSystem<engine::ui::UiSystem>(world.engine());
  engine::LocalGameServices& services = Install(false);
  SignIn(services, 1.0);
  for (const glm::vec2& size : {glm::vec2(1024, 768), glm::vec2(1920, 1200), glm::vec2(1920, 1080),
                               glm::vec2(2400, 1080), glm::vec2(2520, 1080), glm::vec2(844, 390)}) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    // The size is set before the screen is opened, so each round builds and lays out the card for
    // its own shape.
    ui->screenSize(size);
    services.ShowLeaderboardUI("board");
    world.Step(2);
    engine::GameObject* screen = services.leaderboardScreen();
    ASSERT_NE(screen, nullptr);
    glm::vec3 c[4];
    screen->transform()->Find("Panel")->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    // Corner 0 is held against the low edges and corner 2 against the high ones, which together
    // bound the whole card. Half a pixel is allowed for rounding.
    EXPECT_GE(c[0].x, -0.5f);
    EXPECT_GE(c[0].y, -0.5f);
    EXPECT_LE(c[2].x, size.x + 0.5f);
    EXPECT_LE(c[2].y, size.y + 0.5f);
    // The screen is closed in every round, so the next size opens a new one and does not meet the
    // old.
    screen->transform()->Find("Panel/Close")->gameObject()->GetComponent<engine::ui::Button>()->onClick().Invoke(world.log());
    world.Step();
  }
}

TEST_F(GameServicesTest, InstallationSettingsComeFromTheFileAndTheEnvironment) {
  const engine::AssetFiles shipped(std::string(STEELWAVE_SOURCE_DIR) + "/assets");
  // The lookup is passed in as a function, so variables set on the machine that runs the test
  // cannot change the result. The shipped values are checked only for being there, which lets them
  // be edited without touching the test.
  const engine::InstallationSettings fromFile =
      engine::InstallationSettings::Load(shipped, [](std::string_view) { return std::string(); }, world.log());
  EXPECT_FALSE(fromFile.leaderboardId.empty());
  EXPECT_FALSE(fromFile.advertisingGameId.empty());
  // rfind with position 0 can match only at the start, so this asks whether the address begins
  // with the prefix.
  EXPECT_EQ(fromFile.privacyPolicyUrl.rfind("https://", 0), 0u);

  const engine::InstallationSettings overridden = engine::InstallationSettings::Load(
      shipped, [](std::string_view name) { return name == "STEELWAVE_LEADERBOARD_ID" ? std::string("env.board") : std::string(); },
      world.log());
  // One variable replaces one value; the others still come from the file.
  EXPECT_EQ(overridden.leaderboardId, "env.board");
  EXPECT_EQ(overridden.advertisingGameId, fromFile.advertisingGameId);

  world.log().ClearCapture();
  // The fixture's folder is empty, so there is no settings file to read. That gives an empty id
  // and a line in the log but no error, as the game can run without a leaderboard.
  const engine::AssetFiles empty(dir.string());
  const engine::InstallationSettings none =
      engine::InstallationSettings::Load(empty, [](std::string_view) { return std::string(); }, world.log());
  EXPECT_TRUE(none.leaderboardId.empty());
  EXPECT_FALSE(world.log().HasErrors());
  EXPECT_GE(world.log().Count("no leaderboardId"), 1);
}

}  // namespace
