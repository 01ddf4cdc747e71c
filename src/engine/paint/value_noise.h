#pragma once
// Seeded fractal value noise for procedural art: rock grain, bark, cave damp, cloud banks. The
// same settings give the same values on every machine (integer hashing, no global state).
// Used as a paint of its own or to modulate another paint's brightness or alpha.

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

struct NoiseSettings {
  std::uint32_t seed = 1;
  float cellSize = 32.0f;  // pixels between lattice points of the first octave
  int octaves = 4;         // 1..16
  float gain = 0.5f;       // amplitude factor from one octave to the next
  float lacunarity = 2.0f; // frequency factor from one octave to the next
  // The noise repeats every this many first-octave cells along x / y (0 = never), so a
  // background strip tiles without a seam; exact when lacunarity is a whole number.
  int periodCellsX = 0;
  int periodCellsY = 0;
};

class ValueNoise {
 public:
  ValueNoise() : ValueNoise(NoiseSettings{}) {}
  explicit ValueNoise(const NoiseSettings& settings);

  // A value in [0, 1] at a point in pixels.
  float At(glm::vec2 point) const;
  const NoiseSettings& Settings() const { return settings_; }

 private:
  float Lattice(int x, int y, int octave, int periodX, int periodY) const;

  NoiseSettings settings_;
  float normaliser_ = 1.0f;
};

}  // namespace engine
