#pragma once
// The game's sound effects, synthesised: footsteps, sword whooshes, clashing blades, hits,
// deaths, the dash, the coin chime and the menu clicks. Each returns mono at 48 kHz at the same
// loudness (kEffectLoudnessDb, never peaking over kEffectPeak), so the catalogue's volumes alone
// set the mix; `variant` picks one of a group of like sounds, `seed` fixes the noise.

#include <cstdint>
#include <vector>

namespace content::sound {

constexpr float kEffectPeak = 0.89f;
constexpr float kEffectLoudnessDb = -15.0f;

std::vector<float> Footstep(std::uint64_t seed, int variant);
std::vector<float> SwordSwing(std::uint64_t seed, int variant);
std::vector<float> HeavySwordSwing(std::uint64_t seed, int variant);
std::vector<float> SwordsCollision(std::uint64_t seed, int variant);
std::vector<float> Damage(std::uint64_t seed, int variant);
std::vector<float> Death(std::uint64_t seed, int variant);
std::vector<float> Dash(std::uint64_t seed);
std::vector<float> CoinPickup(std::uint64_t seed);
std::vector<float> ButtonClick(std::uint64_t seed);
std::vector<float> WeaponChange(std::uint64_t seed);

}  // namespace content::sound
