#pragma once
// The game's one seeded random generator (xoshiro256**), the same sequence on every platform for
// the same seed. Integer ranges exclude the top; float ranges and value include both ends.

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }

  std::uint64_t NextU64();
  // An integer in [min, max); min when max <= min.
  int Range(int min, int max);
  // A float in [min, max].
  float Range(float min, float max);
  // A float in [0, 1].
  float value();

 private:
  std::uint64_t seed_ = 1;
  std::uint64_t s_[4] = {};
};

}  // namespace engine
