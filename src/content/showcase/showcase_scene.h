#pragma once
// "Showcase": a scene that puts the engine's pieces on screen together until the arenas exist:
// painted sprites under a lit material with two lights, a spark fountain, text in Latin and
// Cyrillic, and a button that counts its presses.

namespace engine {
class Engine;
}

inline constexpr const char* kShowcaseScene = "Showcase";

void RegisterShowcaseScene(engine::Engine& engine);
