#pragma once
// The scene's sound registry as content: an object tagged "AudioManager" whose AudioManager lists
// one record per catalogue entry, in the entries' order. Arena and menu builders add one each.

#include <vector>

#include "content/sound/sound_catalogue.h"

namespace engine {
class Engine;
}

namespace content::game {

void AddSoundRegistry(engine::Engine& e, const std::vector<sound::SoundEntry>& entries);

}  // namespace content::game
