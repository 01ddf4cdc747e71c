#pragma once
// What every fighting scene shares: the save system, language manager and sound registry, the
// camera rig that follows the fighter, the match master with its wave spawner, the scenery with
// the ground and the spawn points, the fighter and the HUD. The arenas and the tutorial differ
// in their scenery and in what they add on top.

#include <functional>
#include <string>

#include "content/arenas/arena_scenery.h"
#include "content/hud/arena_hud.h"

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine
class GameMaster;
class WaveSpawner;

namespace content::game {

struct GameContent;

struct ArenaBase {
  engine::GameObject* fighter = nullptr;
  GameMaster* gameMaster = nullptr;
  WaveSpawner* spawner = nullptr;
  hud::ArenaHud hud;
};

// Paints the scenery into the scene being built, starting at the camera rig's view.
using ScenerySource = std::function<ArenaScenery(engine::Engine&, engine::Transform* cameraRig)>;

// Builds the shared parts into the scene being built; `scene` names its wave table.
ArenaBase BuildArenaBase(engine::Engine& e, const GameContent& content, const std::string& scene,
                         const ScenerySource& buildScenery);

}  // namespace content::game
