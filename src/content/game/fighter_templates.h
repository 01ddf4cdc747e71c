#pragma once
// The fighter's and the three enemy kinds' templates: a physics body and collider, the game's
// behaviours, the jointed rig with its animation controller, and the hands that hold weapons.
// Built once at start into the template store; arenas copy them.

#include <array>

#include "content/data/game_tables.h"
#include "content/templates/effect_templates.h"
#include "content/templates/enemy_weapon_templates.h"
#include "engine/core/engine.h"

namespace content::game {

// The fighter's (player's) template: root tagged "Character" on the fighter layer; the hand holds
// startWeapon until the saved weapon says otherwise.
engine::GameObject* BuildFighterTemplate(engine::Engine& engine, engine::GameObject* startWeapon,
                                         const templates::EffectTemplates& effects);

// One enemy template per kind, roots tagged "Enemy" on the enemy layer, indexed by the kind's number.
std::array<engine::GameObject*, 3> BuildEnemyTemplates(engine::Engine& engine, const data::EnemyKindTable& kinds,
                                                       const templates::EnemyWeaponTemplates& weapons,
                                                       const templates::EffectTemplates& effects);

}  // namespace content::game
