#pragma once
// Builds the templates of the coin and the combat effects: the coin enemies drop (a body that
// falls and rests on the ground, a trigger child with CoinBehaviour, a spinning painted face), the
// blood spray and blood burst of a hit, the smoke-and-sparks burst of a death, four blood stains
// left on the ground, the sparks of a blocked blow and the pop of a landed one. Every effect removes itself once played.
// The enemy and fighter template builders put these into Enemy and Player.

#include <array>

#include "content/templates/effect_art.h"
#include "vocabulary/layers.h"
#include "engine/core/engine.h"
#include "engine/render/sprite.h"

namespace content::templates {

// The coin's body lies on the coin layer; its trigger child stays on the default layer to meet the
// fighter's body.
inline constexpr int kCoinPickupLayer = vocabulary::layers::kDefault;
inline constexpr float kCoinBodyRadius = 0.13f;     // world units
inline constexpr float kCoinPickupRadius = 0.32f;
// Drawing orders: coins, stains and death dust below the fighters (40-62), blood and sparks above
// them.
inline constexpr int kStainSortingOrder = 20;
inline constexpr int kCoinSortingOrder = 35;
inline constexpr int kSmokeSortingOrder = 37;
inline constexpr int kBloodSortingOrder = 70;
inline constexpr int kSparkSortingOrder = 72;
// The enemies' health bars: above the fighters and the blood, in world units.
inline constexpr int kHealthBarSortingOrder = 76;
inline constexpr float kHealthBarWidth = 0.8f;
inline constexpr float kHealthBarHeight = 0.09f;

inline constexpr const char* kCoinName = "Coin";
inline constexpr const char* kCoinPickupName = "Pickup";
inline constexpr const char* kBloodSprayName = "BloodSpray";
inline constexpr const char* kBloodBurstName = "BloodBurst";
inline constexpr const char* kDeathBurstName = "DeathBurst";
inline constexpr const char* kSparksName = "Sparks";
inline constexpr const char* kImpactName = "Impact";

struct EffectTemplates {
  engine::Ref<engine::GameObject> coin;
  engine::Ref<engine::GameObject> bloodSpray;   // Enemy.damageBloodParticles
  engine::Ref<engine::GameObject> bloodBurst;   // Enemy.bloodBurstParticles
  engine::Ref<engine::GameObject> deathBurst;   // Enemy.deathParticles
  std::array<engine::Ref<engine::GameObject>, kBloodStainCount> bloodStains;
  engine::Ref<engine::GameObject> sparks;       // Player.sparksParticles
  engine::Ref<engine::GameObject> impact;       // HitFeedback.impact, on every landed blow
  engine::SpritePtr healthBar;                  // white, pivot on its left edge, kHealthBarWidth long
};

// Paints the art into the engine's render system (added when missing) and sets the coin layer's
// collision switches in the engine's physics world, which keeps them for the whole run.
EffectTemplates BuildEffectTemplates(engine::Engine& engine);

}  // namespace content::templates
