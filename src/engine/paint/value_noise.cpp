#include "engine/paint/value_noise.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seeded) {
  std::uint32_t h = seeded;
  h ^= x * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= y * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

int Wrap(int v, int period) {
  // Lattice indices of a strip mostly lie within one period already: skip the division.
  if (period <= 0 || unsigned(v) < unsigned(period)) return v;
  const int m = v % period;
  return m < 0 ? m + period : m;
}

// The lattice value at (x, y) of an octave, 0..1.
float Lattice(std::uint32_t hashSeed, int periodX, int periodY, int x, int y) {
  const std::uint32_t h = Hash(std::uint32_t(Wrap(x, periodX)), std::uint32_t(Wrap(y, periodY)), hashSeed);
  return float(h >> 8) * (1.0f / 16777215.0f);
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// std::floor for the lattice coordinates of pixels (well inside the int range), without a float
// comparison, so the compiler can run it on several points at once: a truncated negative value
// leaves a negative, non-zero remainder.
int FloorToInt(float v) {
  const int whole = int(v);
  const std::uint32_t rest = std::bit_cast<std::uint32_t>(v - float(whole));
  return whole - int(rest > 0x80000000u);
}

}  // namespace

ValueNoise::ValueNoise(const NoiseSettings& settings) : settings_(settings) {
  settings_.octaves = std::clamp(settings_.octaves, 1, kMaxOctaves);
  if (!(settings_.cellSize > 0.0f)) settings_.cellSize = 1.0f;
  float sum = 0.0f;
  float frequency = 1.0f / settings_.cellSize;
  float amplitude = 1.0f;
  float scale = 1.0f;
  for (int i = 0; i < settings_.octaves; ++i) {
    Octave& octave = octaves_[std::size_t(i)];
    octave.frequency = frequency;
    octave.amplitude = amplitude;
    octave.periodX = settings_.periodCellsX > 0 ? int(std::lround(float(settings_.periodCellsX) * scale)) : 0;
    octave.periodY = settings_.periodCellsY > 0 ? int(std::lround(float(settings_.periodCellsY) * scale)) : 0;
    octave.hashSeed = (settings_.seed + std::uint32_t(i) * 0x632BE5ABu) * 0x9E3779B9u;
    sum += amplitude;
    amplitude *= settings_.gain;
    frequency *= settings_.lacunarity;
    scale *= settings_.lacunarity;
  }
  normaliser_ = sum > 0.0f ? 1.0f / sum : 1.0f;
}

void ValueNoise::MoveCell(const Octave& octave, Cell& cell, int ix, int iy) {
  auto lattice = [&octave](int x, int y) { return Lattice(octave.hashSeed, octave.periodX, octave.periodY, x, y); };
  if (cell.valid && cell.y == iy && cell.x + 1 == ix) {
    // One cell on along a row: its left corners are the previous cell's right ones.
    cell.x = ix;
    cell.v00 = cell.v10;
    cell.v01 = cell.v11;
    cell.v10 = lattice(ix + 1, iy);
    cell.v11 = lattice(ix + 1, iy + 1);
    return;
  }
  cell = Cell{ix, iy, true, lattice(ix, iy), lattice(ix + 1, iy), lattice(ix, iy + 1), lattice(ix + 1, iy + 1)};
}

float ValueNoise::At(glm::vec2 point) const {
  float sum = 0.0f;
  for (int i = 0; i < settings_.octaves; ++i) {
    const Octave& octave = octaves_[std::size_t(i)];
    const float fx = point.x * octave.frequency;
    const float fy = point.y * octave.frequency;
    const int ix = FloorToInt(fx);
    const int iy = FloorToInt(fy);
    Cell cell;
    MoveCell(octave, cell, ix, iy);
    const float tx = Fade(fx - float(ix));
    const float ty = Fade(fy - float(iy));
    const float top = cell.v00 + (cell.v10 - cell.v00) * tx;
    const float bottom = cell.v01 + (cell.v11 - cell.v01) * tx;
    sum += octave.amplitude * (top + (bottom - top) * ty);
  }
  return std::clamp(sum * normaliser_, 0.0f, 1.0f);
}

void ValueNoise::At(std::span<const glm::vec2> points, float* out) const {
  // Octave by octave over a piece of points: the arithmetic runs on several points at a time,
  // only the lattice look-up goes one by one. Every point sums its octaves in the same order as
  // the single-point At, so the values are the same.
  constexpr std::size_t kPiece = 64;
  std::array<Cell, kMaxOctaves> cells{};
  for (std::size_t start = 0; start < points.size(); start += kPiece) {
    const std::size_t n = std::min(kPiece, points.size() - start);
    const glm::vec2* p = points.data() + start;
    float sum[kPiece] = {};
    float tx[kPiece], ty[kPiece], v00[kPiece], v10[kPiece], v01[kPiece], v11[kPiece];
    int ix[kPiece], iy[kPiece];
    for (int o = 0; o < settings_.octaves; ++o) {
      const Octave& octave = octaves_[std::size_t(o)];
      for (std::size_t i = 0; i < n; ++i) {
        const float fx = p[i].x * octave.frequency;
        const float fy = p[i].y * octave.frequency;
        ix[i] = FloorToInt(fx);
        iy[i] = FloorToInt(fy);
        tx[i] = Fade(fx - float(ix[i]));
        ty[i] = Fade(fy - float(iy[i]));
      }
      Cell& cell = cells[std::size_t(o)];
      for (std::size_t i = 0; i < n;) {
        if (!cell.valid || cell.x != ix[i] || cell.y != iy[i]) MoveCell(octave, cell, ix[i], iy[i]);
        // Then every following point in the same cell at once.
        const Cell run = cell;
        do {
          v00[i] = run.v00;
          v10[i] = run.v10;
          v01[i] = run.v01;
          v11[i] = run.v11;
          ++i;
        } while (i < n && ix[i] == run.x && iy[i] == run.y);
      }
      for (std::size_t i = 0; i < n; ++i) {
        const float top = v00[i] + (v10[i] - v00[i]) * tx[i];
        const float bottom = v01[i] + (v11[i] - v01[i]) * tx[i];
        sum[i] += octave.amplitude * (top + (bottom - top) * ty[i]);
      }
    }
    for (std::size_t i = 0; i < n; ++i) out[start + i] = std::clamp(sum[i] * normaliser_, 0.0f, 1.0f);
  }
}

}  // namespace engine
