#include "engine/backends/desktop/desktop_platform.h"

#include "engine/audio/null_audio_device.h"
#include "engine/backends/desktop/sdl_audio_device.h"
#include "engine/store/data_folders.h"
#include "engine/store/device_language.h"
#include "engine/store/environment.h"
#include "engine/store/file_preferences_store.h"

namespace engine {

Platform DesktopPlatform(Engine& engine, const DesktopPlatformOptions& options, std::unique_ptr<DesktopShell>& shell) {
  Platform platform;
  const std::string dataDir = options.dataDir.empty() ? DefaultDataDir(ProcessEnvironment) : options.dataDir;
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
  if (options.headless) {
    platform.audio = std::make_unique<NullAudioDevice>();
    return platform;
  }
  auto device = std::make_unique<SdlAudioDevice>();
  device->Open();
  platform.audio = std::move(device);
  platform.opener = std::make_unique<XdgOpenLauncher>();
  platform.openWindow = [&shell, shellOptions = options.shell](Engine& e) {
    shell = std::make_unique<DesktopShell>(e, shellOptions);
    if (!shell->Open()) {
      e.log().Warning("No window could be opened; running headless");
      shell.reset();
    }
    return true;
  };
  return platform;
}

}  // namespace engine
