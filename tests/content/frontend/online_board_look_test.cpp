// The online leaderboard over the main menu, in a window under a virtual display, answered by a
// small server of the test's own on a loopback port. Saved to STEELWAVE_SCREENSHOT_DIR (or a fresh
// temporary folder) to be looked at.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "../../engine/store/temp_dir.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/online/http_game_services.h"
#include "menu_test_world.h"
#include "menu_window.h"
#include "support/output_folder.h"
#include "support/virtual_display.h"

namespace {

// Given out at registration and repeated in one row of the board, so that the client can tell
// which row is the player's own.
constexpr const char* kPlayerId = "0123456789abcdef";

TEST(OnlineBoardLookTest, TheOnlineLeaderboardMarksThePlayerAndCountsWhatIsPending) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  httplib::Server server;
  // Both routes are set up before the server thread starts, so no request can arrive ahead of its
  // handler.
  server.Post("/v1/players", [](const httplib::Request&, httplib::Response& res) {
    res.status = 201;
    res.set_content(nlohmann::json{{"playerId", kPlayerId}, {"secret", std::string(43, 'k')}, {"name", "Steel Wolf"}}.dump(),
                    "application/json");
  });
  server.Get("/v1/board", [](const httplib::Request&, httplib::Response& res) {
    nlohmann::json top = nlohmann::json::array();
    const std::pair<const char*, int> rows[] = {{"Ashblade", 9800}, {"Mira", 7400}, {"Steel Wolf", 6100},
                                                {"Kestrel", 3300},  {"Vex", 2100},  {"Ночная птица", 900}};
    // Ranks count up from 1 in the order of the rows: Ashblade 1, Mira 2, Steel Wolf 3. The "me"
    // entry below repeats that rank and the score 6100, so the two must be changed together.
    int rank = 0;
    for (const auto& [name, score] : rows)
      top.push_back({{"rank", ++rank}, {"name", name}, {"score", score},
                     {"playerId", std::string(name) == "Steel Wolf" ? kPlayerId : "ffffffffffffffff"}});
    res.set_content(nlohmann::json{{"arena", "all"}, {"top", top}, {"me", {{"rank", 3}, {"score", 6100}, {"pending", 2}}}}.dump(),
                    "application/json");
  });
  // Binding here, before the thread exists, makes the port known to the client's address further
  // down.
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // Stopped and joined however the test ends.
  struct Serving {
    httplib::Server& server;
    std::thread thread;
    // stop() makes the listening call return, which lets join() finish; destroying a thread that
    // is still joinable would end the process. `serving` is declared after `server`, so it is
    // destroyed first.
    ~Serving() {
      server.stop();
      thread.join();
    }
  } serving{server, std::thread([&server] { server.listen_after_bind(); })};
  // Listening begins on the other thread, so wait for it, for roughly a second at most (500 times
  // 2 ms).
  for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));

  std::vector<std::pair<int, int>> sizes{{1280, 720}};
  if (std::getenv("STEELWAVE_SCREENSHOT_DIR")) sizes = {{2400, 1080}, {1024, 768}};
  for (const auto& [width, height] : sizes) {
    // A fresh folder for each size, so no run starts from data the previous one stored.
    const engine::testing::TempDir dir;
    std::unique_ptr<engine::DesktopShell> shell;
    bool opened = false;
    menutest::MenuTestWorld w(menutest::OpenWindowFirst(width, height, shell, opened));
    if (!opened) break;
    engine::HttpGameServices::Options options;
    ASSERT_TRUE(engine::ServicesUrl::Parse("http://127.0.0.1:" + std::to_string(port), options.url));
    options.dataDir = dir.path();
    auto& services = static_cast<engine::HttpGameServices&>(engine::GameServices::Install(
        w.engine(), std::make_unique<engine::HttpGameServices>(w.engine(), std::move(options))));
    services.Activate();
    services.Authenticate({});
    ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
    // Sixty frames of 1/60 s make one second of game time for the sign-in and the menu to settle.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(shell->Frame());
    ASSERT_TRUE(services.authenticated());
    services.ShowLeaderboardUI("board");
    // The answer comes over a real socket, so real time has to pass between frames, not just game
    // time.
    for (int i = 0; i < 300 && services.busy(); ++i) {
      ASSERT_TRUE(shell->Frame());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(shell->Frame());
    ASSERT_NE(services.leaderboardScreen(), nullptr);
    ASSERT_NE(services.leaderboardScreen()->transform()->Find("Panel/Rows/OwnRow"), nullptr);
    const std::string file = "online-leaderboard-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
    // This only asks for a picture; the frame after it has to be drawn before the result can be
    // read.
    shell->CaptureNextFrame(testsupport::OutputPath(file));
    ASSERT_TRUE(shell->Frame());
    EXPECT_TRUE(shell->lastScreenshotSaved()) << file;
    // The shell was built on this world's engine but declared before the world, so it would
    // otherwise be destroyed after it. Resetting it here closes the window while the engine still
    // exists.
    shell.reset();
  }
}

}  // namespace
