/*
 * Drives the player's damage path by calling DamagePlayer directly and checking what a hit leaves
 * behind: health, health bar scale, blood or sparks, damage overlay, style score and camera shake.
 * Most tests start from Arena, which builds the fighter through the fixture and then wires
 * effects, overlay and bar into the player; the player, gm and damageUI pointers are null until a
 * scene is built. Tests that loop over cases build the arena again for each one, so no health or
 * effects carry over. Delayed results are observed by stepping frames.
 */
#include "combat/damage_ui_handler.h"
#include "combat/status_indicator.h"
#include "engine/store/preferences.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "fighter_fixture.h"
#include "match/game_master.h"

namespace fightertest {
namespace {

class PlayerTest : public FighterFixture {
 protected:
  // Everything wired here is created after BuildArena because that call creates the player and
  // attackPos. The closing step gives the new components a frame before a test uses them.
  void Arena(TypeOfWeapon type, const std::string& name) {
    BuildArena(MakeWeapon(name, type));
    world.Step();
    // The templates carry the same tags that Count looks for. The expected counts of 0 therefore
    // rely on a tag search finding only live copies, not templates.
    auto effect = [&](const char* effectName, const char* tag) {
      engine::GameObject* t = world.engine().CreateTemplate(effectName);
      t->tag(tag);
      return t;
    };
    player->damageBloodParticles = effect("BloodSpray", "Blood");
    player->bloodBurstParticles = effect("BloodBurst", "Blood");
    player->sparksParticles = effect("Sparks", "Sparks");
    player->damageBloodParticlesPosition = attackPos->transform();
    damageUI = world.engine().CreateObject("DamageOverlay");
    damageUI->AddComponent<DamageUIHandler>();
    damageUI->SetActive(false);
    player->DamageUI = damageUI;
    // The cast below is unchecked, so the bar has to come from CreateRectObject, which provides a
    // RectTransform.
    bar = engine::CreateRectObject(world.engine(), "HealthFill");
    indicator = world.engine().CreateObject("HealthBar")->AddComponent<StatusIndicator>();
    indicator->healthBarRect = static_cast<engine::RectTransform*>(bar->transform());
    player->statusIndicator = indicator;
    world.Step();
  }
  int Count(const char* tag) { return int(world.engine().FindGameObjectsWithTag(tag).size()); }

  engine::GameObject* damageUI = nullptr;
  engine::GameObject* bar = nullptr;
  StatusIndicator* indicator = nullptr;
};

// The enemy stands at x = 2 in every case, also when both characters are turned round in the
// second one. A block therefore depends on the two facing directions being opposite, not on which
// side the enemy is.
TEST_F(PlayerTest, BlockByFacingAndWeaponType) {
  struct Case {
    TypeOfWeapon type;
    bool blocking;
    bool fighterFacesRight;
    bool enemyFacesLeft;
    bool unblockable;
    bool blocked;
  };
  const Case cases[] = {
      {TypeOfWeapon::LightSword, true, true, true, false, true},    // face to face
      {TypeOfWeapon::LightSword, true, false, false, false, true},  // face to face, the other way round
      {TypeOfWeapon::LightSword, true, true, false, false, false},  // back to an enemy facing the same way
      {TypeOfWeapon::LightSword, false, true, true, false, false},  // not blocking
      {TypeOfWeapon::LightSword, true, true, true, true, false},    // unblockable against a light sword
      {TypeOfWeapon::HeavySword, true, true, true, true, true},     // the heavy sword holds it
      {TypeOfWeapon::HeavySword, true, true, false, true, false},
      {TypeOfWeapon::Katana, true, true, true, false, false},  // no block: the button never raises it
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string label = "case " + std::to_string(n);
    // The label is made before n++ and the weapon name takes the old value, so "case 0" goes with
    // Weapon_0.
    Arena(c.type, "Weapon_" + std::to_string(n++));
    // Blocking has to be requested before the blow. With the katana the same call raises no block,
    // so that case expects full damage.
    if (c.blocking) player->DefenceMoveWrapper();
    if (!c.fighterFacesRight) characterManager->Flip();
    Enemy* enemy = AddEnemy(2.0f, c.enemyFacesLeft);
    // Score and velocity start away from zero so that a reset is visible: a hit that gets through
    // clears the score, while the velocity is cleared even when the blow is blocked.
    styleScore->currentScore = 400;
    rb->velocity({3.0f, 1.0f});

    player->DamagePlayer(20, enemy->gameObject(), c.unblockable);
    EXPECT_EQ(rb->velocity(), glm::vec2(0.0f)) << label;
    EXPECT_TRUE(shake->IsInvoking("StopShake")) << label;
    // An unblocked blow of 20 takes 100 to 80, which the bar shows as an x scale of 80 / 100 =
    // 0.8.
    EXPECT_EQ(player->stats.curHealth(), c.blocked ? 100 : 80) << label;
    EXPECT_EQ(Count("Sparks"), c.blocked ? 1 : 0) << label;
    // Two are expected because both the spray and the burst templates are tagged "Blood".
    EXPECT_EQ(Count("Blood"), c.blocked ? 0 : 2) << label;
    EXPECT_EQ(damageUI->activeSelf(), !c.blocked) << label;
    EXPECT_EQ(styleScore->currentScore, c.blocked ? 400 : 0) << label;
    EXPECT_FLOAT_EQ(bar->transform()->localScale().x, c.blocked ? 1.0f : 0.8f) << label;
  }
}

TEST_F(PlayerTest, BloodTurnsWithTheEnemysSideAndCanBeSwitchedOff) {
  Arena(TypeOfWeapon::LightSword, "LightSword_Common_1");
  Enemy* right = AddEnemy(2.0f);
  player->DamagePlayer(10, right->gameObject(), false);
  for (engine::GameObject* blood : world.engine().FindGameObjectsWithTag("Blood")) {
    EXPECT_NEAR(blood->transform()->eulerAngles().y, 180.0f, 1e-3);
    EXPECT_EQ(blood->transform()->position(), attackPos->transform()->position());
  }
  world.Step();
  // The old blood is destroyed and a frame is run, so that the count of 0 below speaks only for
  // the second hit.
  for (engine::GameObject* blood : world.engine().FindGameObjectsWithTag("Blood")) world.engine().Destroy(blood);
  world.Step();

  // Only the blood depends on this setting: the second hit still costs 10, giving 100 - 10 - 10 =
  // 80, and still shows the overlay.
  player->loadedData.bloodIsActivce = false;
  player->DamagePlayer(10, AddEnemy(-2.0f)->gameObject(), false);
  EXPECT_EQ(Count("Blood"), 0);
  EXPECT_EQ(player->stats.curHealth(), 80);
  EXPECT_TRUE(damageUI->activeSelf());
  EXPECT_EQ(styleScore->currentDivider, 2);
}

TEST_F(PlayerTest, HealthIsClampedAndTheMatchEndsOnce) {
  Arena(TypeOfWeapon::LightSword, "LightSword_Common_1");
  engine::GameObject* gameOverScreen = world.engine().CreateObject("GameOverMenu");
  gameOverScreen->SetActive(false);
  auto* master = gm->AddComponent<GameMaster>();
  master->gameOverMenuUI = gameOverScreen;
  // No frame runs after AddComponent, so the master must register itself as soon as it is added.
  ASSERT_EQ(GameMaster::gm.get(), master);

  player->stats.curHealth(20);
  Enemy* enemy = AddEnemy(2.0f);
  // 20 - 30 would be -10, but health stops at 0. No step separates the two blows, so the second
  // one reaches a player that is already dead but still present.
  player->DamagePlayer(30, enemy->gameObject(), false);
  player->DamagePlayer(30, enemy->gameObject(), false);  // a second blow in the frame of death
  EXPECT_EQ(player->stats.curHealth(), 0);
  EXPECT_FLOAT_EQ(bar->transform()->localScale().x, 0.0f);
  world.Step();
  EXPECT_EQ(world.engine().FindWithTag("Character"), nullptr);
  // One frame has already passed, so the screen is still hidden at 0.92 s and shown at 1.12 s; the
  // delay before game over lies between the two.
  world.StepSeconds(0.9);
  EXPECT_FALSE(gameOverScreen->activeSelf());
  world.StepSeconds(0.2);
  EXPECT_TRUE(gameOverScreen->activeSelf());
  // The scene has no Score on purpose: GameOver logs its absence, so the number of log lines
  // counts the calls.
  EXPECT_EQ(world.log().Count("GameMaster: no Score in the scene"), 1);  // GameOver ran once
}

TEST_F(PlayerTest, StatusIndicatorShowsTheFractionAndReportsAMissingBar) {
  Arena(TypeOfWeapon::LightSword, "LightSword_Common_1");
  // The y and z scales differ from 1 to show that SetHealth changes x only, here to 50 / 100 =
  // 0.5.
  bar->transform()->localScale({1.0f, 0.5f, 2.0f});
  indicator->SetHealth(50, 100);
  EXPECT_EQ(bar->transform()->localScale(), glm::vec3(0.5f, 0.5f, 2.0f));

  world.engine().CreateObject("LooseBar")->AddComponent<StatusIndicator>();
  world.Step();
  EXPECT_EQ(world.log().Count("STATUS INDICATOR: No health bar object referenced"), 1);

  player->statusIndicator = nullptr;  // damage still works without a bar
  player->DamagePlayer(25, AddEnemy(2.0f)->gameObject(), false);
  EXPECT_EQ(player->stats.curHealth(), 75);
}

// Builds its own scene instead of using Arena, since the fixture puts a CameraShake on "GM".
// Overlay, bar, effects and StyleScore are absent as well, and the hit must still take its 10
// health.
TEST_F(PlayerTest, WithoutACameraShakeAHitShakesNothing) {
  world.Build([&](engine::Engine& e) {
    e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
    e.CreateObject("GM")->tag("GM");
    fighter = e.CreateObject("Fighter");
    fighter->AddComponent<engine::Rigidbody2D>();
    player = fighter->AddComponent<Player>();
  });
  world.Step();
  EXPECT_EQ(world.log().Count("No CameraShake script found on GM object"), 1);
  player->DamagePlayer(10, AddEnemy(2.0f)->gameObject(), false);
  EXPECT_EQ(player->stats.curHealth(), 90);
}

TEST_F(PlayerTest, DamageOverlayHidesItselfAtTheEndOfItsClip) {
  Arena(TypeOfWeapon::LightSword, "LightSword_Common_1");
  damageUI->SetActive(true);
  // The operation is called by name, the way an animation event reaches it, so renaming DisableUI
  // would break this call.
  EXPECT_TRUE(damageUI->GetComponent<DamageUIHandler>()->CallOperation("DisableUI"));
  EXPECT_FALSE(damageUI->activeSelf());
}

TEST_F(PlayerTest, ReducedMotionTakesTheHitWithoutShakeOrOverlay) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    // The preference is written before Arena creates the SaveSystem and the Player, so it is
    // already in place when they start.
    engine::Preferences::Of(world.engine())
        .SetString("SavedData", reduced ? R"({"reduceMotion":true})" : R"({"reduceMotion":false})");
    Arena(TypeOfWeapon::LightSword, reduced ? "LightSword_Common_2" : "LightSword_Common_1");
    player->DamagePlayer(20, AddEnemy(2.0f)->gameObject(), false);
    EXPECT_EQ(player->stats.curHealth(), 80);
    EXPECT_EQ(Count("Blood"), 2);
    EXPECT_EQ(styleScore->currentScore, 0);
    EXPECT_EQ(damageUI->activeSelf(), !reduced);
    EXPECT_EQ(shake->IsInvoking("BeginShake"), !reduced);
    // This is a second route to a shake, through the animation events instead of a hit. With
    // reduced motion the camera must still be at its local origin two frames later.
    events->CameraShake();
    world.Step(2);
    if (reduced) {
      EXPECT_EQ(camera->transform()->localPosition(), glm::vec3(0.0f));
    }
  }
}

// Needs no world: the setter alone keeps the range, turning 130 into 100 and -10 into 0.
TEST(PlayerStatsTest, CurrentHealthStaysWithinZeroAndMax) {
  PlayerStats stats;
  stats.Init();
  EXPECT_EQ(stats.curHealth(), 100);
  stats.curHealth(130);
  EXPECT_EQ(stats.curHealth(), 100);
  stats.curHealth(-10);
  EXPECT_EQ(stats.curHealth(), 0);
}

}  // namespace
}  // namespace fightertest
