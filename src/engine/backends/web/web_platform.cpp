#include "engine/backends/web/web_platform.h"

#include "engine/backends/web/web_page_services.h"
#include "engine/backends/web/web_save_storage.h"
#include "engine/backends/web/web_storage.h"
#include "engine/store/device_language.h"
#include "engine/store/environment.h"
#include "engine/store/preferences.h"

namespace engine {

Platform WebPlatform(Engine& engine, std::unique_ptr<WebShell>& shell, WebAudioDevice*& audio) {
  Platform platform;
  platform.preferences = std::make_unique<WebPreferencesStore>();
  platform.saves = std::make_unique<WebSaveStorage>();
  platform.assetsDir = kWebAssetsDir;
  platform.language = DeviceLanguage::ForShell(ProcessEnvironment, false);
  auto device = std::make_unique<WebAudioDevice>();
  audio = device.get();
  platform.audio = std::move(device);
  // The leaderboard file reaches IndexedDB with every score, as the preferences do.
  UseLocalServices(platform, engine, kWebDataDir, {}, SyncWebStorage);
  // What a phone's browser adds: vibration where it can, links in a new tab, and its
  // reduced-motion preference for a new save.
  platform.vibration = WebVibrationMotor::IfSupported();
  platform.opener = std::make_unique<WindowOpenLauncher>();
  platform.prefersReducedMotion = PagePrefersReducedMotion();
  platform.touchScreen = PageHasCoarsePointer();
  platform.openWindow = [&shell, device = audio](Engine& e) {
    shell = std::make_unique<WebShell>(e, device);
    if (!shell->Open()) return false;
    shell->onHidden([&e] {
      Preferences::Of(e).Flush();
      SyncWebStorage();
    });
    return true;
  };
  return platform;
}

}  // namespace engine
