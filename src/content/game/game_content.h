#pragma once
// Everything the arenas are made of, built once at start: the data tables, the templates of
// weapons, effects, enemies and the fighter, and the arenas' sound entries (their sounds are
// made in the background, their pictures painted when first drawn); then the three arena scenes
// registered by name. A bad data table stops this before any scene opens.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/data/game_tables.h"
#include "content/sound/sound_catalogue.h"
#include "content/templates/effect_templates.h"
#include "content/templates/enemy_weapon_templates.h"
#include "content/templates/weapon_templates.h"
#include "engine/core/engine.h"

namespace content::game {

struct GameContent {
  data::GameTables tables;
  templates::WeaponTemplates weapons;
  templates::EnemyWeaponTemplates enemyWeapons;
  templates::EffectTemplates effects;
  engine::GameObject* fighter = nullptr;
  std::array<engine::GameObject*, 3> enemies{};  // by enemy kind
  std::vector<sound::SoundEntry> arenaSounds;
};

// Registers the game's classes with the engine, then loads and builds everything; on a bad table
// returns null and sets error (one line naming the file and the entry).
std::shared_ptr<const GameContent> BuildGameContent(engine::Engine& engine, const std::string& assetsDir,
                                                    std::string& error);

// "ArenaForest", "ArenaCave" and "ArenaCastle".
void RegisterArenaScenes(engine::Engine& engine, std::shared_ptr<const GameContent> content);

}  // namespace content::game
