#pragma once
// "Showcase": a scene that puts the engine's pieces on screen together until the arenas exist:
// painted sprites under a lit material with two lights, a spark fountain, text in Latin and
// Cyrillic, a button that counts its presses, and the menu widgets (toggles, dropdowns, a masked
// scroll row, layout helpers, opening a web page).

namespace engine {
class Engine;
}

inline constexpr const char* kShowcaseScene = "Showcase";

void RegisterShowcaseScene(engine::Engine& engine);
