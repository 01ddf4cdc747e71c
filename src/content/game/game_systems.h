#pragma once
// The engine facilities the game runs on, in frame order: input first (its snapshot feeds the
// rest), sound, the interface and its events, physics, animation and rendering. The app and the
// scene tests set up an engine the same way.

#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"

namespace content::game {

void AddGameSystems(engine::Engine& engine, std::unique_ptr<engine::AudioDevice> audioDevice);

}  // namespace content::game
