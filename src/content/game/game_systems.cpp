/*
 * Gives an engine the systems the game runs on in one call, handing the audio device over to the
 * sound system.
 */
#include "content/game/game_systems.h"

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace content::game {

void AddGameSystems(engine::Engine& engine, std::unique_ptr<engine::AudioDevice> audioDevice) {
  engine::Input::Of(engine);
  engine.AddSystem<engine::AudioSystem>(std::move(audioDevice));
  engine.AddSystem<engine::ui::UiSystem>(engine);
  engine.AddSystem<engine::ui::EventSystem>();
  engine::PhysicsWorld::Of(engine);
  engine::AnimationSystem::Of(engine);
  // A render system that is already there is kept, so this call never adds a second one.
  if (!engine::RenderSystem::Of(engine)) engine.AddSystem<engine::RenderSystem>();
}

}  // namespace content::game
