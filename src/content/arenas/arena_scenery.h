#pragma once
// The painted, moving scenery of the three arenas: a sky fitted to the view, a tiling band of
// clouds or cave ceiling, far, mid and near silhouettes moved by parallax, a tiled ground strip,
// and the castle's torches and the cave's crystals with their 2D lights. The arena builders call
// BuildArenaScenery after making the camera rig; they add the ground's collider themselves at the
// returned ground line. The glows and the castle's lit materials follow the saved visual-effects
// setting, read through the scene's SaveSystem.

#include <vector>

#include "vocabulary/arenas.h"

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine

// The walking surface of every arena, world y.
inline constexpr float kArenaGroundY = -3.0f;

struct ArenaScenery {
  engine::GameObject* root = nullptr;
  float groundY = kArenaGroundY;
  // The objects moved by parallax, far to near; the first is the sky tagged "Background".
  std::vector<engine::GameObject*> layers;
  // The strips that tile left-right (each carries a sprite renderer and Tiling).
  std::vector<engine::GameObject*> strips;
  // Torches and crystals: sprites with a Light2D.
  std::vector<engine::GameObject*> lights;
};

// Builds the scenery into the scene being built. Needs the engine's render system (the pictures
// become its textures, painted once per engine and arena) and a main camera; without either it
// logs one line and returns an empty result. cameraRig places the layers where the view starts.
ArenaScenery BuildArenaScenery(engine::Engine& engine, ArenaKind kind, engine::Transform* cameraRig);

// The tutorial's training ground, built the same way.
ArenaScenery BuildTrainingGroundScenery(engine::Engine& engine, engine::Transform* cameraRig);
