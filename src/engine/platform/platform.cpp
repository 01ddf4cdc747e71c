/*
 * Fills a platform's three service fields with the local implementations, installation settings
 * first, then game services, then adverts, replacing what those fields held before.
 */
#include "engine/platform/platform.h"

#include "engine/services/local_advertising.h"
#include "engine/services/local_game_services.h"
#include "engine/store/asset_files.h"
#include "engine/store/environment.h"

namespace engine {

void UseLocalServices(Platform& platform, Engine& engine, const std::string& dataDir,
                      const std::vector<std::string>& arguments, std::function<void()> scoreStored) {
  // assetsDir is read here, so a backend has to set that field before it calls this function.
  platform.installation = InstallationSettings::Load(AssetFiles(platform.assetsDir), ProcessEnvironment, engine.log());
  LocalGameServices::Options options = LocalGameServices::ForDataFolder(dataDir, arguments, ProcessEnvironment);
  options.stored = std::move(scoreStored);
  platform.gameServices = std::make_unique<LocalGameServices>(engine, std::move(options));
  platform.advertising = std::make_unique<LocalAdvertising>(engine);
}

}  // namespace engine
