#pragma once
// The browser's platform: the page's canvas with WebGL 2 and its touch, mouse and keys, Web Audio,
// preferences and saves on IndexedDB (written out whenever the page is hidden), the packed
// /assets, navigator.language (the page puts it into LANG before main runs), the local services.

#include <memory>

#include "engine/backends/web/web_audio_device.h"
#include "engine/backends/web/web_shell.h"
#include "engine/platform/platform.h"

namespace engine {

inline constexpr const char* kWebAssetsDir = "/assets";

// Fills the platform; `shell` holds the canvas once the game has opened it, `audio` the device
// (owned by the engine's audio system) for the page's status.
Platform WebPlatform(Engine& engine, std::unique_ptr<WebShell>& shell, WebAudioDevice*& audio);

}  // namespace engine
