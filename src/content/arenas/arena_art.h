#pragma once
// The painted pictures of one arena's scenery, back to front: the sky that fills the view, a
// tiling band of clouds or cave ceiling, far and mid silhouettes, a near layer and the tiled
// ground. Every layer but the sky repeats left-right without a seam.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/arenas/arena_paint.h"

namespace arena_art {

// The sky is drawn at its painted size, never stretched to the window: 36 x 13.5 world units,
// past every edge of the view from 4:3 to 21:9 (up to 30.3 units wide at the camera's tallest view,
// half height 6.5) with room for the margin inside which it would creep aside.
inline constexpr int kSkyWidth = 1536;
inline constexpr int kSkyHeight = 576;
inline constexpr float kSkyPixelsPerUnit = kSkyHeight / 13.5f;
// Every strip is this many world units wide.
inline constexpr float kStripUnits = 32.0f;
// Hazy layers are painted coarser than the sharp ones close to the fighters.
inline constexpr float kSoftPixelsPerUnit = 48.0f;
inline constexpr float kSharpPixelsPerUnit = 64.0f;
inline constexpr int kSoftWidth = int(kStripUnits * kSoftPixelsPerUnit);
inline constexpr int kSharpWidth = int(kStripUnits * kSharpPixelsPerUnit);

// Pixel rows from the ground picture's top to the walking surface (grass and stones rise above it).
inline constexpr int kGroundLipPixels = 16;
inline constexpr int kGroundHeight = 256;

// A lamp of the scenery: its picture, where copies of it stand (x relative to the view's start,
// world y of the sprite's pivot) and the light it casts from lightOffset above that point.
struct FixtureArt {
  std::string name;
  LayerArt art;
  std::vector<glm::vec2> spots;
  glm::vec2 lightOffset{0.0f};
  glm::vec3 lightColor{1.0f};
  float intensity = 1.0f;
  float radius = 5.0f;
  float flicker = 0.2f;  // how much the light wavers
};

struct ArenaArt {
  engine::Image sky;
  std::function<engine::Image()> repaintSky;
  LayerArt skyStrip;
  LayerArt far;
  LayerArt mid;
  LayerArt near;
  LayerArt ground;
  std::vector<FixtureArt> fixtures;
  // When set, the mid and near layers, the ground and the fixtures are lit by the fixtures'
  // lights over this ambient colour.
  std::optional<glm::vec3> litAmbient;
};

// The painters of one arena's pictures; PaintLayers runs them side by side. The fixture painter
// may be null (an arena without lamps).
struct ArenaPainters {
  engine::Image (*sky)();
  LayerArt (*skyStrip)();
  LayerArt (*far)();
  LayerArt (*mid)();
  LayerArt (*near)();
  LayerArt (*ground)();
  FixtureArt (*fixture)() = nullptr;
};
ArenaArt PaintLayers(const ArenaPainters& painters);

ArenaArt PaintForest();
ArenaArt PaintCave();
ArenaArt PaintCastle();
// The tutorial's training ground: the forest in morning light, with lanterns.
ArenaArt PaintTrainingGround();

// The ground strip's pivot puts the walking surface at the object's y.
inline glm::vec2 GroundPivot() { return {0.5f, 1.0f - float(kGroundLipPixels) / float(kGroundHeight)}; }

}  // namespace arena_art
