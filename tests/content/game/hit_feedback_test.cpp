// What a landed blow shows beside the rules: the struck figure flashes, an impact pops, and a
// killed enemy leaves a collapsing figure while the enemy itself goes in the frame of its death;
// none of it touches the game clock, and reduced motion switches the flash and the pop off.

#include <gtest/gtest.h>

#include <string>

#include "content/templates/effect_templates.h"
#include "content/templates/fallen_figure.h"
#include "content/templates/hit_feedback.h"
#include "engine/render/sprite_renderer.h"
#include "game_test_world.h"

using gametest::GameTestWorld;

namespace {

// Reads the first sprite found under the torso. The result -1 in each channel is no real colour,
// so a caller can tell a missing torso from a dark one.
glm::vec4 TorsoColor(Enemy* enemy) {
  engine::Transform* torso = enemy->transform()->Find("Body/Hips/Torso");
  auto* renderer = torso ? torso->gameObject()->GetComponentInChildren<engine::SpriteRenderer>() : nullptr;
  return renderer ? renderer->color() : glm::vec4(-1.0f);
}

// Objects of the scene whose name starts with `name` (copies may carry a suffix).
int Count(engine::Engine& e, const std::string& name) {
  int n = 0;
  // rfind from position 0 can match only at the start of the name, which makes it a prefix test; a
  // longer name with the same beginning is counted too.
  for (const auto& object : e.activeScene().objects())
    if (object->name().rfind(name, 0) == 0) ++n;
  return n;
}

// Runs with full and with reduced motion. What must not depend on the setting, such as the stun,
// the alpha and a time scale of 1, is checked without a branch.
class HitFeedbackTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.content);
    w.OpenWithMotion(ArenaKind::Castle, reducedMotion());
  }
  bool reducedMotion() const { return GetParam(); }
  GameTestWorld w;
};

TEST_P(HitFeedbackTest, AStruckEnemyFlashesForAMomentAndThePopGoesItsOwnWay) {
  Enemy* enemy = w.PlaceEnemy(TypeOfEnemy::heavySwordsman, 1.5f);
  w.world.Step(1);
  // The resting colour is the baseline for the checks below. The sentinel has to be ruled out
  // first, or with reduced motion a missing torso would compare equal to itself and pass.
  const glm::vec4 rest = TorsoColor(enemy);
  ASSERT_NE(rest, glm::vec4(-1.0f));

  enemy->DamageEnemy(1);
  w.world.Step(1);
  EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
  EXPECT_EQ(Count(w.engine(), content::templates::kImpactName), reducedMotion() ? 0 : 1);
  // Brightness is compared as the sum of the three channels: a resting sum of 0.6 would have to
  // rise above 1.1. Alpha is compared separately, since the flash must leave it alone.
  const glm::vec4 struck = TorsoColor(enemy);
  if (reducedMotion())
    EXPECT_EQ(struck, rest);
  else
    EXPECT_GT(struck.r + struck.g + struck.b, rest.r + rest.g + rest.b + 0.5f) << "the figure lights up";
  EXPECT_EQ(struck.a, rest.a);

  // The wait follows the flash constant plus a small margin. It must stay shorter than the stun,
  // because the enemy is still expected to be hurting afterwards.
  w.world.StepSeconds(HitFeedback::kFlashSeconds + 0.05f);
  EXPECT_EQ(TorsoColor(enemy), rest) << "the flash is over and the figure has its own colours";
  EXPECT_TRUE(enemy->isHurting) << "the stun runs on as without the flash";
}

TEST_P(HitFeedbackTest, AKilledEnemyGoesAtOnceAndItsFallenFigureLiesAWhileThenFades) {
  Enemy* enemy = w.PlaceEnemy(TypeOfEnemy::lightSwordsman, 1.5f);
  w.world.Step(1);
  // The Ref turns false once the object is removed, which a raw pointer cannot show. After the
  // killing blow `enemy` must not be read any more, so the number of sprites is also taken
  // beforehand.
  engine::Ref<engine::GameObject> enemyObject = enemy->gameObject();
  const size_t pieces = enemy->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>().size();

  // A blow worth the maximum health kills from full health at once.
  enemy->DamageEnemy(enemy->stats.maxHealth);
  w.world.Step(1);
  EXPECT_FALSE(enemyObject) << "the enemy is removed in the frame of its death, as ever";
  EXPECT_TRUE(w.engine().FindGameObjectsWithTag("Enemy").empty());
  EXPECT_EQ(w.engine().time().timeScale(), 1.0f);
  FallenFigure* fallen = w.engine().FindObjectOfType<FallenFigure>();
  ASSERT_NE(fallen, nullptr);
  EXPECT_EQ(fallen->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>().size(), pieces);
  EXPECT_GT(fallen->direction, 0.0f) << "it goes over away from the fighter on its left";
  // Scripts carried over from the enemy would raise this count.
  EXPECT_TRUE(fallen->gameObject()->GetComponents<engine::Behaviour>().size() == 1) << "a picture, not an enemy";

  engine::Ref<engine::GameObject> body = fallen->gameObject();
  w.world.StepSeconds(FallenFigure::kFallSeconds);
  EXPECT_GT(std::abs(fallen->pivot->localEulerAngles().z - 360.0f), 60.0f) << "it has fallen over";
  // The fall has already been waited out above, so only the lying and fading times remain, with
  // 0.1 s to spare for the removal.
  w.world.StepSeconds(FallenFigure::kLieSeconds + FallenFigure::kFadeSeconds + 0.1f);
  EXPECT_FALSE(body) << "it removes itself once faded";
}

INSTANTIATE_TEST_SUITE_P(Motion, HitFeedbackTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Reduced" : "Full"; });

}  // namespace
