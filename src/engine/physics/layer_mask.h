#pragma once
// Collision layer masks: bit n stands for layer n (0-31) of a scene object. Queries and the
// game's "what is an enemy" fields hold these; layer 9 alone is LayerBit(9).

#include <cstdint>

namespace engine {

using LayerMask = std::uint32_t;

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

// The mask of one layer; an out-of-range layer gives the empty mask.
constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? LayerMask(1u) << layer : LayerMask(0);
}

constexpr bool MaskHasLayer(LayerMask mask, int layer) { return (mask & LayerBit(layer)) != 0; }

}  // namespace engine
