/*
 * Loads the installation's settings and keeps them with the engine in a SettingsSlot. Load fills
 * the text settings listed in kEntries, the environment before the file, then handles the services
 * address and the test mode by rules of their own. Of loads and installs the settings on first use
 * and afterwards returns the stored ones; Install puts given settings in their place.
 */
#include "engine/services/installation_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/store/asset_files.h"
#include "engine/store/json_limits.h"
#include "engine/store/data_folders.h"

namespace engine {

namespace {

// The member pointer lets one loop in Load fill different fields: a further text setting needs a
// field and a row in kEntries.
struct SettingEntry {
  const char* key;
  const char* environmentName;
  std::string InstallationSettings::*field;
};

constexpr SettingEntry kEntries[] = {
    {"leaderboardId", "STEELWAVE_LEADERBOARD_ID", &InstallationSettings::leaderboardId},
    {"advertisingGameId", "STEELWAVE_ADS_GAME_ID", &InstallationSettings::advertisingGameId},
    {"privacyPolicyUrl", "STEELWAVE_PRIVACY_POLICY_URL", &InstallationSettings::privacyPolicyUrl},
};

constexpr const char* kAdvertisingTestModeKey = "advertisingTestMode";
constexpr const char* kServicesUrlKey = "servicesUrl";
constexpr const char* kServicesUrlEnvironment = "STEELWAVE_SERVICES_URL";

// Keeps the engine's settings for the whole run.
class SettingsSlot : public EngineSystem {
 public:
  explicit SettingsSlot(InstallationSettings value) : settings(std::move(value)) {}
  InstallationSettings settings;
};

}  // namespace

InstallationSettings InstallationSettings::Load(const AssetFiles& assets, const EnvironmentLookup& env, Log& log) {
  InstallationSettings settings;
  nlohmann::json file = nlohmann::json::object();
  AssetRequest request = assets.Read(kFileName);
  if (request.Succeeded()) {
    std::string problem;
    // Null sends a failed parse down the same path as JSON of another type, such as [1, 2]: one
    // warning, then an empty object in which the lookups below find nothing.
    if (!ParseJsonWithin(request.Text(), file, problem)) file = nullptr;
    if (!file.is_object()) {
      log.Warning("Installation settings: " + std::string(kFileName) + " is not a JSON object");
      file = nlohmann::json::object();
    }
  }
  for (const SettingEntry& entry : kEntries) {
    const std::string fromEnvironment = env ? env(entry.environmentName) : std::string();
    // A variable set to an empty text counts as not set, so the file's entry is used.
    if (!fromEnvironment.empty()) {
      settings.*entry.field = fromEnvironment;
      continue;
    }
    const auto it = file.find(entry.key);
    if (it != file.end() && it->is_string())
      settings.*entry.field = it->get<std::string>();
    else
      log.Warning(std::string("Installation settings: no ") + entry.key);
  }
  // No online services is the usual case: a missing entry needs no line.
  settings.servicesUrl = env ? env(kServicesUrlEnvironment) : std::string();
  // The file's entry is looked at only when the environment gave nothing.
  if (const auto it = file.find(kServicesUrlKey); settings.servicesUrl.empty() && it != file.end()) {
    if (it->is_string())
      settings.servicesUrl = it->get<std::string>();
    else
      log.Warning(std::string("Installation settings: ") + kServicesUrlKey + " is not text");
  }
  if (const auto it = file.find(kAdvertisingTestModeKey); it != file.end()) {
    // The text "false" is not a boolean: it is logged and the test mode stays on.
    if (it->is_boolean())
      settings.advertisingTestMode = it->get<bool>();
    else
      log.Warning(std::string("Installation settings: ") + kAdvertisingTestModeKey + " is not true or false");
  }
  return settings;
}

const InstallationSettings& InstallationSettings::Of(Engine& engine) {
  if (auto* slot = engine.GetSystem<SettingsSlot>()) return slot->settings;
  const AssetFiles assets(FindAssetsDir(ExecutablePath()), &engine.log());
  return Install(engine, Load(assets, ProcessEnvironment, engine.log()));
}

const InstallationSettings& InstallationSettings::Install(Engine& engine, InstallationSettings settings) {
  if (auto* slot = engine.GetSystem<SettingsSlot>()) {
    // Assigned in place, so references returned earlier stay valid and show the new settings.
    slot->settings = std::move(settings);
    return slot->settings;
  }
  return engine.AddSystem<SettingsSlot>(std::move(settings))->settings;
}

}  // namespace engine
