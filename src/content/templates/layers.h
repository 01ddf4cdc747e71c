#pragma once
// The collision layers the templates are built for: the fighter's body, the enemies (what the
// combat controller's hit box searches) and the dropped coins' bodies.

namespace content::templates {

inline constexpr int kDefaultLayer = 0;
inline constexpr int kFighterLayer = 8;
inline constexpr int kEnemyLayer = 9;
// Meets neither the fighter nor the enemies, so nobody trips over a coin.
inline constexpr int kCoinLayer = 10;

}  // namespace content::templates
