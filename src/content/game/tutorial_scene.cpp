#include "content/game/tutorial_scene.h"

#include "combat/attack_system.h"
#include "content/game/arena_base.h"
#include "content/game/game_content.h"
#include "content/hud/tutorial_ui.h"
#include "enemies/wave_spawner.h"
#include "engine/core/engine.h"
#include "match/tutorial_manager.h"
#include "vocabulary/names.h"

namespace content::game {
namespace {

void BuildTutorial(engine::Engine& e, const GameContent& content) {
  ArenaBase base = BuildArenaBase(e, content, vocabulary::scenes::kTutorial, BuildTrainingGroundScenery);
  // Nobody comes and nobody strikes before the defence lesson switches both on.
  base.spawner->enabled(false);
  if (auto* attacks = base.fighter->GetComponentInChildren<AttackSystem>(true)) attacks->enabled(false);

  hud::TutorialUi ui = hud::BuildTutorialUi(e, base.hud);
  if (!ui.manager) return;
  ui.manager->character = base.fighter;
  ui.manager->waitTime = kTutorialWaitSeconds;
}

}  // namespace

void RegisterTutorialScene(engine::Engine& engine, std::shared_ptr<const GameContent> content) {
  engine.RegisterScene(vocabulary::scenes::kTutorial, [content](engine::Engine& e) { BuildTutorial(e, *content); });
}

}  // namespace content::game
