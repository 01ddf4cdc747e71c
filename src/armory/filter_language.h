#pragma once
// The armory filters build their option texts in code: English exactly when the preference
// "Language" is "en_US", Russian otherwise (an absent key included).

namespace engine {
class Engine;
}

bool FiltersInEnglish(engine::Engine& engine);
