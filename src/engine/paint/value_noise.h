#pragma once
// Seeded fractal value noise for procedural art: rock grain, bark, cave damp, cloud banks. The
// same settings give the same values on every machine (integer hashing, no global state).
// Used as a paint of its own or to modulate another paint's brightness or alpha.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>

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
  static constexpr int kMaxOctaves = 16;

  ValueNoise() : ValueNoise(NoiseSettings{}) {}
  explicit ValueNoise(const NoiseSettings& settings);

  // A value in [0, 1] at a point in pixels.
  float At(glm::vec2 point) const;
  // The same value at each of many points (out holds as many). Neighbouring points that share
  // lattice cells share their hashing, so a row of pixels costs far less than one At each.
  void At(std::span<const glm::vec2> points, float* out) const;
  const NoiseSettings& Settings() const { return settings_; }

 private:
  // What every point needs of one octave, worked out once.
  struct Octave {
    float frequency = 1.0f;
    float amplitude = 1.0f;
    int periodX = 0;  // in this octave's cells, 0 = no wrap
    int periodY = 0;
    std::uint32_t hashSeed = 0;
  };
  // The four lattice values of the cell a point fell in last, per octave.
  struct Cell {
    int x = 0;
    int y = 0;
    bool valid = false;
    float v00 = 0.0f;
    float v10 = 0.0f;
    float v01 = 0.0f;
    float v11 = 0.0f;
  };

  // Makes `cell` hold cell (ix, iy) of the octave, reusing what it held when that was the cell
  // to the left.
  static void MoveCell(const Octave& octave, Cell& cell, int ix, int iy);

  NoiseSettings settings_;
  float normaliser_ = 1.0f;
  std::array<Octave, kMaxOctaves> octaves_{};
};

}  // namespace engine
