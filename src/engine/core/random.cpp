/*
 * Expands one seed into four state words and draws 64-bit numbers from them, which the range
 * functions narrow to an int or a float. Each draw advances the state, so results depend on the
 * order of calls.
 */
#include "engine/core/random.h"

namespace engine {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  // The mixing is one-to-one and x differs each time, so at most one word is zero, even for seed
  // 0.
  for (auto& s : s_) s = SplitMix(x);
}

std::uint64_t Random::NextU64() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widening first keeps the subtraction from overflowing when min is negative and max is large.
  const std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do r = NextU64();
  while (r >= limit);
  return int(std::int64_t(min) + std::int64_t(r % span));
}

float Random::value() {
  // The top 24 bits reach 16777215, exactly this divisor, so the largest draw gives 1.
  constexpr std::uint64_t kSteps = (1u << 24) - 1;
  return float(double(NextU64() >> 40) / double(kSteps));
}

float Random::Range(float min, float max) {
  const float v = value();
  return min + (max - min) * v;
}

}  // namespace engine
