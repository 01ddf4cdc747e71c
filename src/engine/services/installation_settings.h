#pragma once
// The settings of one installation of the game: the leaderboard the kill score is posted to, the
// advertising client's game identifier and the privacy-policy address. Read from
// assets/settings.json; STEELWAVE_LEADERBOARD_ID, STEELWAVE_ADS_GAME_ID and
// STEELWAVE_PRIVACY_POLICY_URL (and STEELWAVE_SERVICES_URL) override them. The advertising test mode
// is on unless the file says false. The match master and the launch screen read them.

#include <string>
#include <string_view>

#include "engine/store/environment.h"

namespace engine {

class AssetFiles;
class Engine;
class Log;

struct InstallationSettings {
  std::string leaderboardId;
  std::string advertisingGameId;
  std::string privacyPolicyUrl;
  // The online game services ("servicesUrl", STEELWAVE_SERVICES_URL); empty: the local ones.
  std::string servicesUrl;
  // Whether the advertising client shows test content ("advertisingTestMode"; on when absent).
  bool advertisingTestMode = true;

  // The settings file inside the assets folder.
  static constexpr std::string_view kFileName = "settings.json";

  // Reads the file through `assets`, then applies the environment. A missing or damaged file, or
  // a missing entry, writes one log line and leaves that setting empty.
  static InstallationSettings Load(const AssetFiles& assets, const EnvironmentLookup& env, Log& log);

  // The engine's settings: those installed, else loaded once from the assets folder found next
  // to the executable and the process environment.
  static const InstallationSettings& Of(Engine& engine);
  static const InstallationSettings& Install(Engine& engine, InstallationSettings settings);
};

}  // namespace engine
