#include "engine/paint/value_noise.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxOctaves = 16;

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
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
  if (period <= 0) return v;
  const int m = v % period;
  return m < 0 ? m + period : m;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

ValueNoise::ValueNoise(const NoiseSettings& settings) : settings_(settings) {
  settings_.octaves = std::clamp(settings_.octaves, 1, kMaxOctaves);
  if (!(settings_.cellSize > 0.0f)) settings_.cellSize = 1.0f;
  float sum = 0.0f;
  float amplitude = 1.0f;
  for (int i = 0; i < settings_.octaves; ++i) {
    sum += amplitude;
    amplitude *= settings_.gain;
  }
  normaliser_ = sum > 0.0f ? 1.0f / sum : 1.0f;
}

float ValueNoise::Lattice(int x, int y, int octave, int periodX, int periodY) const {
  const std::uint32_t h = Hash(std::uint32_t(Wrap(x, periodX)), std::uint32_t(Wrap(y, periodY)),
                               settings_.seed + std::uint32_t(octave) * 0x632BE5ABu);
  return float(h >> 8) * (1.0f / 16777215.0f);
}

float ValueNoise::At(glm::vec2 point) const {
  float frequency = 1.0f / settings_.cellSize;
  float amplitude = 1.0f;
  float scale = 1.0f;
  float sum = 0.0f;
  for (int octave = 0; octave < settings_.octaves; ++octave) {
    const int px = settings_.periodCellsX > 0 ? int(std::lround(float(settings_.periodCellsX) * scale)) : 0;
    const int py = settings_.periodCellsY > 0 ? int(std::lround(float(settings_.periodCellsY) * scale)) : 0;
    const float fx = point.x * frequency;
    const float fy = point.y * frequency;
    const float cx = std::floor(fx);
    const float cy = std::floor(fy);
    const int ix = int(cx);
    const int iy = int(cy);
    const float tx = Fade(fx - cx);
    const float ty = Fade(fy - cy);
    const float v00 = Lattice(ix, iy, octave, px, py);
    const float v10 = Lattice(ix + 1, iy, octave, px, py);
    const float v01 = Lattice(ix, iy + 1, octave, px, py);
    const float v11 = Lattice(ix + 1, iy + 1, octave, px, py);
    const float top = v00 + (v10 - v00) * tx;
    const float bottom = v01 + (v11 - v01) * tx;
    sum += amplitude * (top + (bottom - top) * ty);
    amplitude *= settings_.gain;
    frequency *= settings_.lacunarity;
    scale *= settings_.lacunarity;
  }
  return std::clamp(sum * normaliser_, 0.0f, 1.0f);
}

}  // namespace engine
