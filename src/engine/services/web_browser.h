#pragma once
// Opening a web address in the device's browser (the settings panel's privacy-policy page).
// Only http and https addresses written with the characters an address may hold are opened:
// anything else (other schemes, spaces, quotes, control characters, stray '%') is refused with a
// log line, so a damaged or hostile setting can never run a program or reach a local file. The
// desktop hands the address to xdg-open as one argument, with no shell; headless runs only log it;
// the browser build calls window.open.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// Whether `address` may be opened; `why` says what is wrong with it otherwise.
bool IsOpenableWebAddress(std::string_view address, std::string* why = nullptr);

// How a checked address reaches a browser.
class BrowserLauncher {
 public:
  virtual ~BrowserLauncher() = default;
  // False (after a log line) when the browser could not be asked.
  virtual bool Launch(const std::string& address, Log& log) = 0;
  // Once a frame: tidies up after earlier launches.
  virtual void Poll(Log& /*log*/) {}
};

// Headless: one log line per address.
class LoggingBrowserLauncher : public BrowserLauncher {
 public:
  bool Launch(const std::string& address, Log& log) override;
  // Every address launched, in order (tests read it).
  const std::vector<std::string>& launched() const { return launched_; }

 private:
  std::vector<std::string> launched_;
};

// The desktop: posix_spawnp of `xdg-open ADDRESS`, never waited for; finished ones are reaped
// each frame.
class XdgOpenLauncher : public BrowserLauncher {
 public:
  ~XdgOpenLauncher() override;
  bool Launch(const std::string& address, Log& log) override;
  void Poll(Log& log) override;

 private:
  std::vector<int> running_;
};

class WebBrowser : public EngineSystem {
 public:
  explicit WebBrowser(std::unique_ptr<BrowserLauncher> launcher) : launcher_(std::move(launcher)) {}

  // The engine's browser; the logging one when the shell installed none.
  static WebBrowser& Of(Engine& engine);
  static WebBrowser& Install(Engine& engine, std::unique_ptr<BrowserLauncher> launcher);

  // Opens a checked address; false (after one log line) when it is refused or cannot be opened.
  bool OpenUrl(Engine& engine, std::string_view address);
  BrowserLauncher& launcher() { return *launcher_; }

  void EndFrame(Engine& engine) override { launcher_->Poll(engine.log()); }

 private:
  std::unique_ptr<BrowserLauncher> launcher_;
};

}  // namespace engine
