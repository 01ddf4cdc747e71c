#include "content/game/game_content.h"

#include "content/game/fighter_templates.h"
#include "content/sound/sound_maker.h"
#include "engine/store/shipped_files.h"
#include "game_classes.h"

namespace content::game {

std::shared_ptr<const GameContent> BuildGameContent(engine::Engine& engine, const std::string& assetsDir,
                                                    std::string& error) {
  data::TableResult<data::GameTables> tables = data::LoadGameTables(assetsDir);
  if (!tables.Ok()) {
    error = tables.error;
    return nullptr;
  }
  RegisterGameClasses(engine);
  // The scenes' language files come from the tables' folder unless the shell installed a reader.
  if (!engine.GetSystem<engine::ShippedFiles>()) engine::ShippedFiles::InstallFolder(engine, assetsDir);
  auto content = std::make_shared<GameContent>();
  // First, so the sounds are made in the background while everything else is built.
  content->arenaSounds = sound::SoundMaker::Of(engine).SoundsForScene(sound::kArenaScene);
  content->tables = std::move(tables.table);
  content->weapons = templates::BuildWeaponTemplates(engine, content->tables);
  content->enemyWeapons = templates::BuildEnemyWeaponTemplates(engine, content->tables);
  content->effects = templates::BuildEffectTemplates(engine);
  content->fighter = BuildFighterTemplate(engine, content->weapons.startWeapon(), content->effects);
  content->enemies = BuildEnemyTemplates(engine, content->tables.enemies, content->enemyWeapons, content->effects);
  return content;
}

}  // namespace content::game
