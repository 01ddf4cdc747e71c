#pragma once
// What a backend gives the game: one field per facility, filled by the backend's own module
// (desktop, web, headless) and handed to StartGame, which installs every piece in the same order
// on every shell. A new backend starts here: this is its checklist. A field left empty keeps the
// engine's stand-in, named beside it, so a backend can grow one facility at a time.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/render/draw_source.h"
#include "engine/services/advertising.h"
#include "engine/services/game_services.h"
#include "engine/services/haptics.h"
#include "engine/services/installation_settings.h"
#include "engine/services/save_storage.h"
#include "engine/services/web_browser.h"
#include "engine/store/preferences_store.h"

namespace engine {

struct Platform {
  // Window or canvas, and the input its events feed into the engine's Input. Called once the
  // engine's systems exist and before the game's pictures and scenes are built (a scene fits itself
  // to the screen's shape). False when the game cannot run without it: nothing starts then.
  // Empty: no window; input comes from a script (tests) or the bot.
  std::function<bool(Engine&)> openWindow;
  // The screen drawn to without a window (tests, benchmarks). Empty: the render system's own.
  std::optional<Screen> screen;
  // Audio device. Null: silent, with sounds still ending in time.
  std::unique_ptr<AudioDevice> audio;
  // Preferences store (settings, gold, the saved record). Null: kept in memory for the run.
  std::unique_ptr<PreferencesStore> preferences;
  // Save storage (export, import, asking to keep saves). Null: in memory.
  std::unique_ptr<SaveStorageBackend> saves;
  // File reader: the folder of shipped files (data tables, languages, settings).
  std::string assetsDir;
  // Device language, as SystemLanguage names it. Empty: the headless choice (English, or the
  // locale STEELWAVE_DEVICE_LANGUAGE names).
  std::string language;
  // Web-address opener (privacy policy, store pages). Null: one log line per address.
  std::unique_ptr<BrowserLauncher> opener;
  // Vibration motor (a hit taken, a kill, a heavy blow). Null: none, and no Vibration switch.
  std::unique_ptr<VibrationMotor> vibration;
  // Whether the device asks for less motion: a new save then starts with Reduce motion on.
  bool prefersReducedMotion = false;
  // Whether the device is worked mainly by touch (a phone, a tablet): the keyboard focus is then
  // not shown until a key moves it.
  bool touchScreen = false;
  // Services: the installation's settings, sign-in and leaderboards, adverts. Empty or null: the
  // settings read on first use, leaderboards in memory with sign-in succeeding, local adverts.
  std::optional<InstallationSettings> installation;
  std::unique_ptr<GameServices> gameServices;
  std::unique_ptr<Advertising> advertising;
};

// The services of an installation without an outside provider, for a backend's platform: the
// settings from the shipped files and the process environment, the leaderboards kept in `dataDir`
// (empty: in memory), sign-in failing when `arguments` or the environment ask, local adverts.
// `scoreStored` runs after every score written to the leaderboard file (the browser copies it to
// its storage then).
void UseLocalServices(Platform& platform, Engine& engine, const std::string& dataDir,
                      const std::vector<std::string>& arguments = {}, std::function<void()> scoreStored = {});

}  // namespace engine
