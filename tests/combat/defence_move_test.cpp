/*
 * Defence moves are tested through the player's press and release wrappers, with the weapon type
 * choosing the move: a katana parries, daggers evade, and the two swords block. Parry and evasion
 * look for enemies in a box around the attack point and end in a blow, in a cooldown, or in
 * nothing when no enemy is there. The tests read the outcome from enemy health, the AttackSystem
 * timers and flags, and the manager's invulnerability. Walking and a running attack are covered as
 * the states that prevent a move from working.
 */
#include "fighter_fixture.h"

namespace fightertest {
namespace {

class DefenceMoveTest : public FighterFixture {
 protected:
  void Arena(TypeOfWeapon type, const std::string& name) {
    BuildArena(MakeWeapon(name, type));
    world.Step();
    attack->attackRangeX = 6.0f;  // x from -2 to 4 and y from -3 to 3 around AttackPos at (1, 0)
    attack->attackRangeY = 6.0f;
  }
};

TEST_F(DefenceMoveTest, FailuresStartTheCooldownOnlyWithEnemiesInReach) {
  struct Case {
    TypeOfWeapon type;
    const char* name;
    // Pointers to members let one loop check the parry fields for the katana and the evasion
    // fields for the daggers.
    float AttackSystem::*timer;
    bool AttackSystem::*flag;
    float cooldown;
  };
  const Case cases[] = {
      {TypeOfWeapon::Katana, "Katana_Common_1", &AttackSystem::parryTimer, &AttackSystem::parryCooldown, 3.0f},
      {TypeOfWeapon::Daggers, "Daggers_Common_1", &AttackSystem::evasionTimer, &AttackSystem::evasionCooldown, 1.5f}};
  for (const Case& c : cases) {
    // The arena is rebuilt for each weapon, and the first check of a pass again expects nobody in
    // reach, so no enemy may carry over from the pass before.
    Arena(c.type, c.name);
    player->DefenceMoveWrapper();  // nobody in reach: nothing, no cooldown
    EXPECT_FALSE(attack->*c.flag) << c.name;
    EXPECT_EQ(attack->*c.timer, 0.0f) << c.name;

    // Placed inside the box, so it is found by position but must not be counted in amtOfEnemies.
    AddStrayCollider(1.0f);  // not an enemy: still nobody in reach
    player->DefenceMoveWrapper();
    EXPECT_FALSE(attack->*c.flag) << c.name;
    EXPECT_EQ(attack->amtOfEnemies, 0) << c.name;

    Enemy* guarded = AddEnemy(1.2f, true, false);
    player->DefenceMoveWrapper();  // no parryable enemy: the cooldown starts
    EXPECT_TRUE(attack->*c.flag) << c.name;
    EXPECT_FLOAT_EQ(attack->*c.timer, c.cooldown) << c.name;
    EXPECT_EQ(guarded->stats.curHealth(), 1000) << c.name;
    // A failed move must not grant the full second of invulnerability that a successful evasion
    // gives.
    EXPECT_LT(characterManager->invulnerableTime, 1.0f) << c.name;

    Enemy* open = AddEnemy(2.4f, true, true);
    // After this second the timer has fallen to about 2 for the katana and 0.5 for the daggers, so
    // finding 3 and 1.5 again proves the restart.
    world.StepSeconds(1.0);
    player->DefenceMoveWrapper();  // parryable, but the cooldown runs: it restarts from full
    EXPECT_FLOAT_EQ(attack->*c.timer, c.cooldown) << c.name;
    EXPECT_EQ(open->stats.curHealth(), 1000) << c.name;
  }
}

TEST_F(DefenceMoveTest, ASuccessfulParryHitsTheParriedEnemyOnly) {
  Arena(TypeOfWeapon::Katana, "Katana_Common_1");
  Enemy* guarded = AddEnemy(1.2f, true, false);
  Enemy* open = AddEnemy(2.4f, true, true);
  player->DefenceMoveWrapper();
  EXPECT_EQ(attack->parryTimer, 0.0f);  // a successful move costs no cooldown
  EXPECT_FALSE(attack->parryCooldown);
  EXPECT_EQ(open->stats.curHealth(), 900);
  EXPECT_EQ(guarded->stats.curHealth(), 1000);
  // Both enemies in the box are counted, although only the parryable one is hit and loses 100.
  EXPECT_EQ(attack->amtOfEnemies, 2);
  EXPECT_FALSE(attack->isBlocking);
}

TEST_F(DefenceMoveTest, EvasionHitsEveryoneAndPushesBy1600WithFourEnemies) {
  Arena(TypeOfWeapon::Daggers, "Daggers_Common_1");
  Enemy* enemies[] = {AddEnemy(1.2f, true, true), AddEnemy(2.4f, false), AddEnemy(1.2f, true), AddEnemy(2.4f, true)};
  // These two are raised to y 2.5, still inside the box that ends at 3, so that they do not share
  // a spot with the first pair.
  enemies[2]->transform()->position({1.2f, 2.5f, 0.0f});
  enemies[3]->transform()->position({2.4f, 2.5f, 0.0f});

  player->DefenceMoveWrapper();
  EXPECT_EQ(attack->amtOfEnemies, 4);
  EXPECT_FLOAT_EQ(characterManager->invulnerableTime, 1.0f);
  EXPECT_FALSE(attack->evasionCooldown);
  // Only the first enemy is parryable, yet all four lose 50: one opening is enough for the evasion
  // to strike everyone in reach.
  for (Enemy* e : enemies) EXPECT_EQ(e->stats.curHealth(), 950);

  // The evasion clip's events open and close the push; the fighter weighs 1 kg.
  events->ApplyDashForce(2);
  EXPECT_TRUE(attack->applyEvasionStepForce);
  world.Step();
  // 1600 * 0.02 s on 1 kg gives 32 units per second after one frame.
  EXPECT_NEAR(rb->velocity().x, 1600.0f * kFrame, 1e-2);
  events->ApplyDashForce(0);
  EXPECT_FALSE(attack->applyEvasionStepForce);
  world.Step();
  EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4);  // the walk speed (0) is written back every step
}

TEST_F(DefenceMoveTest, ParryDuringAnAttackFails) {
  BuildArena(MakeWeapon("Katana_Rare_1", TypeOfWeapon::Katana,
                        {Step(AttackCharacteristics::AttackSwipe::Up, "Slash1", 0, 0, true)}));
  world.Step();
  attack->attackRangeX = 6.0f;
  // Parryable, in reach and with no cooldown running, so the attack in progress is what makes the
  // parry fail.
  Enemy* open = AddEnemy(1.2f, true, true);
  SwipeUp();
  world.Step(3);
  ASSERT_EQ(State(), "Slash1");
  player->DefenceMoveWrapper();
  EXPECT_TRUE(attack->parryCooldown);
  EXPECT_EQ(open->stats.curHealth(), 1000);  // no parry blow; the slash has not reached its hit frame
}

TEST_F(DefenceMoveTest, BlockHoldsUntilReleaseAndNothingStartsWhileWalking) {
  struct Case {
    TypeOfWeapon type;
    const char* name;
    bool blocks;
  };
  const Case cases[] = {{TypeOfWeapon::LightSword, "LightSword_Common_2", true},
                        {TypeOfWeapon::HeavySword, "HeavySword_Common_2", true},
                        {TypeOfWeapon::Katana, "Katana_Common_2", false},
                        {TypeOfWeapon::Daggers, "Daggers_Common_2", false}};
  for (const Case& c : cases) {
    Arena(c.type, c.name);
    player->DefenceMoveWrapper();
    world.Step();
    EXPECT_EQ(attack->isBlocking, c.blocks) << c.name;
    EXPECT_EQ(State(), c.blocks ? "Block" : "Idle") << c.name;
    player->ResetDefenceMoveWrapper();
    world.Step();
    EXPECT_FALSE(attack->isBlocking) << c.name;
    EXPECT_EQ(anim->GetInteger("BlockState"), 0) << c.name;

    // Standing still, a press with this unparryable enemy in reach would start the cooldown for
    // katana and daggers; while walking it must not.
    AddEnemy(1.2f, true, false);
    characterManager->WalkRight();
    player->DefenceMoveWrapper();
    EXPECT_FALSE(attack->isBlocking) << c.name;
    EXPECT_FALSE(attack->parryCooldown || attack->evasionCooldown) << c.name;
    // Set by hand because no block can begin while the fighter walks.
    attack->isBlocking = true;
    player->ResetDefenceMoveWrapper();  // the release still lowers the block
    EXPECT_FALSE(attack->isBlocking) << c.name;
  }
}

}  // namespace
}  // namespace fightertest
