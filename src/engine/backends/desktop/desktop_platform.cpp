/*
 * Assembles what a desktop run hands to the engine: storage, language, game services, sound and a
 * way to open the window. Order matters: the log file is opened before the start line is logged,
 * and the local services go in before the online step, which either returns early and leaves them
 * or replaces them.
 */
#include "engine/backends/desktop/desktop_platform.h"

#include "engine/audio/null_audio_device.h"
#include "engine/backends/desktop/sdl_audio_device.h"
#include "engine/online/http_game_services.h"
#include "engine/store/data_folders.h"
#include "engine/store/device_language.h"
#include "engine/store/environment.h"
#include "engine/store/file_preferences_store.h"

namespace engine {

namespace {

// Asked to fail sign-in (--offline), the local services stay: they fail as asked.
void UseOnlineServices(Platform& platform, Engine& engine, const DesktopPlatformOptions& options,
                       const std::string& dataDir) {
  // An address given in the options wins over the installation's own.
  const std::string url = options.servicesUrl.empty() ? platform.installation->servicesUrl : options.servicesUrl;
  if (url.empty() || LocalGameServices::OfflineRequested(options.arguments, ProcessEnvironment)) return;
  HttpGameServices::Options online;
  if (!ServicesUrl::Parse(url, online.url)) {
    engine.log().Warning("Online services: \"" + url + "\" is not an http or https address; the local services are used");
    return;
  }
  online.dataDir = dataDir;
  // The online services get a local set of their own, because the assignment below replaces the
  // one in the platform.
  online.local = LocalGameServices::ForDataFolder(dataDir, options.arguments, ProcessEnvironment);
  // Logged before the move below, which may leave the address empty.
  engine.log().Info("Online services: " + online.url.origin + online.url.prefix);
  platform.gameServices = std::make_unique<HttpGameServices>(engine, std::move(online));
}

}  // namespace

Platform DesktopPlatform(Engine& engine, const DesktopPlatformOptions& options, std::unique_ptr<DesktopShell>& shell) {
  Platform platform;
  const std::string dataDir = options.dataDir.empty() ? DefaultDataDir(ProcessEnvironment) : options.dataDir;
  // When this is false, preferences and saves stay unset and both service steps get an empty
  // folder name.
  const bool dataFolder = !dataDir.empty() && EnsureDirectory(dataDir);
  if (dataFolder) {
    engine.log().OpenFile(dataDir + "/steelwave.log");
    platform.preferences = std::make_unique<FilePreferencesStore>(dataDir);
    platform.saves = std::make_unique<FolderSaveStorage>(dataDir);
  } else {
    engine.log().Warning("No data folder could be made; settings will not be kept");
  }
  if (!options.startLine.empty()) engine.log().Info(options.startLine);
  platform.assetsDir = options.assetsDir;
  platform.language = DeviceLanguage::ForShell(ProcessEnvironment, options.headless);
  UseLocalServices(platform, engine, dataFolder ? dataDir : std::string(), options.arguments);
  UseOnlineServices(platform, engine, options, dataFolder ? dataDir : std::string());
  if (options.headless) {
    platform.audio = std::make_unique<NullAudioDevice>();
    return platform;
  }
  auto device = std::make_unique<SdlAudioDevice>();
  // Open is not part of AudioDevice, so it is called before the pointer is moved into the
  // platform.
  device->Open();
  platform.audio = std::move(device);
  platform.opener = std::make_unique<XdgOpenLauncher>();
  // The caller's shell pointer is held by reference and must outlive this callback; the shell
  // options are copied, so they need not.
  platform.openWindow = [&shell, shellOptions = options.shell](Engine& e) {
    shell = std::make_unique<DesktopShell>(e, shellOptions);
    if (!shell->Open()) {
      e.log().Warning("No window could be opened; running headless");
      shell.reset();
    }
    // True with or without a window; a null shell is what marks the headless case.
    return true;
  };
  return platform;
}

}  // namespace engine
