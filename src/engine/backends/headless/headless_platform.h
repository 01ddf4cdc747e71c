#pragma once
// The platform of tests, benchmarks and bots: no window (input is scripted or played), silence,
// preferences and saves in memory, the given folder of shipped files and a fixed screen.

#include <memory>
#include <string>

#include "engine/audio/null_audio_device.h"
#include "engine/platform/platform.h"

namespace engine {

inline Platform HeadlessPlatform(std::string assetsDir, Screen screen = {}) {
  Platform platform;
  platform.screen = screen;
  platform.audio = std::make_unique<NullAudioDevice>();
  platform.assetsDir = std::move(assetsDir);
  return platform;
}

}  // namespace engine
