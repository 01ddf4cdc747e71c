// Every combo of every weapon type, performed in an arena by swipes of the first finger: each
// step plays its attack state on the fighter's controller and its hit frame takes the step's
// damage off an enemy standing in front.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game_test_world.h"

using gametest::GameTestWorld;

namespace {

// Enemies stop this far from the fighter (their reach); the tests place them there.
constexpr float kEnemyDistance = 1.2f;
constexpr int kHealth = 100000;

struct StepResult {
  std::string trigger;
  bool played = false;
  int damageTaken = 0;
};

class ComboTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ComboTest, EveryComboPlaysAndLandsEachStep) {
  const std::string type = GetParam();
  GameTestWorld w;
  ASSERT_TRUE(w.content);
  engine::GameObject* weapon = w.Weapon(type);
  ASSERT_NE(weapon, nullptr) << type;
  w.StoreEquipped(weapon);
  w.OpenArena(ArenaKind::Forest, true);
  w.world.Step(2);
  AttackSystem* attack = AttackSystem::Instance();
  ASSERT_NE(attack, nullptr);
  ASSERT_EQ(w.TypeName(WeaponProperties::Instance()->typeOfWeapon), type) << "the stored weapon is in the hand";
  CharacterManager* character = w.Fighter()->GetComponent<CharacterManager>();
  engine::Animator* animator = w.FighterAnimator();
  ASSERT_NE(animator, nullptr);

  Enemy* enemy = w.PlaceEnemy(TypeOfEnemy::lightSwordsman, kEnemyDistance);
  ASSERT_NE(enemy, nullptr);
  enemy->stats.maxHealth = kHealth;
  enemy->stats.curHealth(kHealth);
  auto* enemyBody = enemy->GetComponent<engine::Rigidbody2D>();

  // The combos by index, steps in order.
  std::map<int, std::vector<AttackCharacteristics>> combos;
  for (const AttackCharacteristics& step : attack->allCombos) combos[step.comboIndex].push_back(step);
  ASSERT_EQ(combos.size(), 3u);

  for (auto& [index, steps] : combos) {
    std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.attackIndex < b.attackIndex; });
    // The last combo has lapsed: back at rest.
    ASSERT_TRUE(w.world.StepUntil([&] { return attack->currentAttackCounter == 0 && attack->canAttack && !attack->inAir &&
                                               animator->GetCurrentStateInfo(0).IsTag("Idle"); },
                                  200));
    std::vector<StepResult> results;
    for (const AttackCharacteristics& step : steps) {
      character->invulnerableTime = 100.0f;  // the enemy holds its blows
      // The enemy stands in reach, at rest, whatever the last blow did to it.
      const glm::vec3 at = w.Fighter()->transform()->position();
      enemy->transform()->position(at + glm::vec3(kEnemyDistance, 0.0f, 0.0f));
      if (enemyBody) enemyBody->velocity({0.0f, 0.0f});
      StepResult result{step.animTriger};
      const int before = enemy->stats.curHealth();
      w.QueueSwipe(vocabulary::AttackSwipeName(step.attackSwipe));
      for (int frame = 0; frame < 60 && !(result.played && enemy->stats.curHealth() < before); ++frame) {
        w.world.Step(1);
        if (gametest::InState(animator, step.animTriger) && animator->GetCurrentStateInfo(0).IsTag("Attack"))
          result.played = true;
      }
      result.damageTaken = before - enemy->stats.curHealth();
      results.push_back(result);
      // The next swipe counts once the step's lockout is over.
      ASSERT_TRUE(w.world.StepUntil([&] { return attack->canAttack; }, 60)) << step.animTriger;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(type + " " + steps[i].nameOfTheCombo + " step " + std::to_string(i + 1));
      EXPECT_TRUE(results[i].played) << results[i].trigger << " never played";
      EXPECT_EQ(results[i].damageTaken, steps[i].damage) << results[i].trigger;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WeaponTypes, ComboTest, ::testing::ValuesIn(vocabulary::kWeaponTypeNames),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
