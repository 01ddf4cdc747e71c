#include "content/game/tutorial_scene.h"

#include "armory/equip.h"
#include "combat/attack_system.h"
#include "content/game/arena_base.h"
#include "content/game/game_content.h"
#include "content/hud/tutorial_ui.h"
#include "content/hud/wave_label.h"
#include "enemies/wave_spawner.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "match/game_master.h"
#include "match/tutorial_manager.h"
#include "vocabulary/names.h"

namespace content::game {

// The fighter's combat controller comes with the weapon its hand takes when the scene opens, so
// it is switched off before the first frame rather than while the scene is built. The match
// master's pause screen stays shut: the tutorial pauses on its own card, and the arena's way out
// would post a score.
class AttacksHeldBack : public engine::Behaviour {
  ENGINE_COMPONENT(AttacksHeldBack)

 public:
  engine::Ref<engine::GameObject> fighter;

  void Start() override {
    if (AttackSystem* attacks = fighter ? fighter->GetComponentInChildren<AttackSystem>(true) : nullptr)
      attacks->enabled(false);
    else
      log().Warning("Tutorial: no combat controller in the fighter's hands");
    if (GameMaster* master = GameMaster::gm.get()) master->pauseMenue = {};
    enabled(false);
  }
};

ENGINE_OPERATIONS(AttacksHeldBack) {}

namespace {

// The lessons are made for the start sword's block: its fighter carries it whatever is equipped.
ArenaBase BuildWithTheStartSword(engine::Engine& e, const GameContent& content) {
  Equip* hand = content.fighter ? content.fighter->GetComponentInChildren<Equip>(true) : nullptr;
  if (hand) hand->handStartWeapon = true;
  ArenaBase base = BuildArenaBase(e, content, vocabulary::scenes::kTutorial, BuildTrainingGroundScenery);
  if (hand) hand->handStartWeapon = false;
  return base;
}

void BuildTutorial(engine::Engine& e, const GameContent& content) {
  ArenaBase base = BuildWithTheStartSword(e, content);
  // Nobody comes and nobody strikes before the defence lesson switches both on.
  base.spawner->enabled(false);
  // The lessons' enemies are no match's waves: the tutorial shows no wave number.
  if (WaveLabel* wave = base.hud.wave.get()) wave->gameObject()->SetActive(false);

  hud::TutorialUi ui = hud::BuildTutorialUi(e, base.hud);
  if (!ui.manager) return;
  ui.root->AddComponent<AttacksHeldBack>()->fighter = base.fighter;
  ui.manager->character = base.fighter;
  ui.manager->waitTime = kTutorialWaitSeconds;
}

}  // namespace

void RegisterTutorialScene(engine::Engine& engine, std::shared_ptr<const GameContent> content) {
  engine.RegisterScene(vocabulary::scenes::kTutorial, [content](engine::Engine& e) { BuildTutorial(e, *content); });
}

}  // namespace content::game
