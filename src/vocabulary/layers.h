#pragma once
// The collision layers (0–31) the game and its templates agree on.

namespace vocabulary::layers {

inline constexpr int kDefault = 0;
// The fighter's body.
inline constexpr int kFighter = 8;
// The enemies: what the combat controller's hit box searches and what crowds by distance.
inline constexpr int kEnemy = 9;
// Meets neither the fighter nor the enemies, so nobody trips over a coin.
inline constexpr int kCoin = 10;

}  // namespace vocabulary::layers
