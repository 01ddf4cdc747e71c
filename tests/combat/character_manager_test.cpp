/*
 * Movement, dash cooldown, invulnerability and gravity scale of the fighter's manager are checked
 * here by pressing its buttons as method calls and stepping the world in 0.02 s frames. Presses
 * set state at once, while velocity and timers change as frames run, so most checks come after a
 * step. A small test of the camera rig needs no fighter at all. The last group adds gravity and a
 * ground object, and covers how a jumping attack disables the manager and which situations must
 * enable it again.
 */
#include "combat/camera_lock.h"
#include "fighter_fixture.h"
#include "support/game_world.h"

namespace fightertest {
namespace {

class CharacterManagerTest : public FighterFixture {
 protected:
  void SetUp() override {
    FighterFixture::SetUp();
    // The 4.0 given to the weapon is the walk speed the first test expects to find in speedX.
    BuildArena(MakeWeapon("LightSword_Common_1", TypeOfWeapon::LightSword, {}, 4.0f));
    world.Step();  // the weapon trigger takes the fighter from "DefaultState" to "Idle"
  }
};

TEST_F(CharacterManagerTest, TakesTheWeaponSpeedAndWalksFromIdle) {
  ASSERT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(characterManager->speedX, 4.0f);
  EXPECT_EQ(CharacterManager::Instance(), characterManager);
  // Asked twice because repeated calls must keep returning the same manager.
  EXPECT_EQ(CharacterManager::Instance(), characterManager);

  characterManager->WalkRight();
  world.Step();
  EXPECT_FLOAT_EQ(characterManager->speed, 4.0f);
  EXPECT_TRUE(characterManager->isRunning);
  EXPECT_FLOAT_EQ(rb->velocity().x, 4.0f);
  EXPECT_EQ(anim->GetInteger("RunningState"), 1);
  EXPECT_TRUE(CharacterManager::FacingRight());

  // StopMoving plays the release of the right button, so the left press starts from a standstill.
  characterManager->StopMoving();
  characterManager->WalkLeft();
  world.Step();
  EXPECT_FLOAT_EQ(rb->velocity().x, -4.0f);
  EXPECT_FALSE(CharacterManager::FacingRight());
  // Facing is carried by the sign of the x scale: -1 mirrors the fighter to the left.
  EXPECT_FLOAT_EQ(fighter->transform()->localScale().x, -1.0f);

  characterManager->StopMoving();
  world.Step();
  EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
  EXPECT_EQ(anim->GetInteger("RunningState"), 0);
  EXPECT_FALSE(characterManager->isRunning);
}

TEST_F(CharacterManagerTest, WalkButtonsOutsideIdleOnlyMarkTheButtonHeld) {
  struct Case {
    const char* name;
    void (*press)(CharacterManager&);
  };
  const Case cases[] = {{"WalkLeft", [](CharacterManager& m) { m.WalkLeft(); }},
                        {"WalkRight", [](CharacterManager& m) { m.WalkRight(); }}};
  for (const Case& c : cases) {
    // Clears the held mark left by the previous case, so isRunning can only be true through this
    // case's own press.
    characterManager->StopMoving();
    characterManager->Dash();
    world.Step();
    ASSERT_EQ(State(), "Dash") << c.name;
    c.press(*characterManager);
    EXPECT_FLOAT_EQ(characterManager->speed, 0.0f) << c.name;
    EXPECT_TRUE(characterManager->isRunning) << c.name;
    // One second outlasts the 0.5 s cooldown, so the Dash of the next case is accepted.
    world.StepSeconds(1.0);
  }
}

TEST_F(CharacterManagerTest, DashCooldownReadiness) {
  // 0.5 s cooldown, 0.02 s frames.
  characterManager->Dash();
  EXPECT_TRUE(characterManager->startDashCooldown);
  EXPECT_FLOAT_EQ(characterManager->invulnerableTime, 1.0f);
  world.Step();
  EXPECT_EQ(State(), "Dash");

  // Zeroing the timer makes a second grant visible: an accepted dash would lift it back to 1.
  characterManager->invulnerableTime = 0.0f;
  characterManager->Dash();  // within the cooldown: nothing
  EXPECT_FLOAT_EQ(characterManager->invulnerableTime, 0.0f);

  int frames = 0;
  // The limit of 100 turns a cooldown that never ends into a failed count instead of an endless
  // loop.
  while (characterManager->startDashCooldown && frames < 100) {
    world.Step();
    ++frames;
  }
  // 0.5 / 0.02 = 25 frames: one stepped right after the dash, then 24 counted by the loop.
  EXPECT_EQ(frames + 1, 25);  // 0.5 s of 0.02 s frames, the dash frame included
  // dashCooldown is the value that counts down; _dashCooldown keeps the full length it is refilled
  // from.
  EXPECT_FLOAT_EQ(characterManager->dashCooldown, characterManager->_dashCooldown);
  characterManager->Dash();  // the first frame after the cooldown is restored
  EXPECT_TRUE(characterManager->startDashCooldown);
  EXPECT_FLOAT_EQ(characterManager->invulnerableTime, 1.0f);
}

TEST_F(CharacterManagerTest, CooldownOfZeroOrBelowIsAlwaysReady) {
  for (float cooldown : {0.0f, -1.0f}) {
    // Both fields must change. With only dashCooldown set, the refill from _dashCooldown would
    // bring the old 0.5 s back after the first dash.
    characterManager->dashCooldown = characterManager->_dashCooldown = cooldown;
    for (int i = 0; i < 3; ++i) {
      characterManager->invulnerableTime = 0.0f;
      characterManager->Dash();
      EXPECT_FLOAT_EQ(characterManager->invulnerableTime, 1.0f) << cooldown << " press " << i;
      world.Step();
      EXPECT_FALSE(characterManager->startDashCooldown) << cooldown;
    }
  }
}

TEST_F(CharacterManagerTest, InvulnerabilityRunsOutJustBelowZeroAndStays) {
  characterManager->SetInvulnerableTime();
  // The 1 s of invulnerability takes about 50 frames to run out, so 60 leaves a small margin.
  ASSERT_TRUE(world.StepUntil([&] { return characterManager->invulnerableTime < 0.0f; }, 60));
  const float rest = characterManager->invulnerableTime;
  EXPECT_LT(rest, 0.0f);
  // The countdown stops once it is below zero, so the last subtraction started from zero or more
  // and can overshoot by one frame at most, 0.02 s.
  EXPECT_GT(rest, -kFrame - 1e-4f);
  world.Step(10);
  EXPECT_FLOAT_EQ(characterManager->invulnerableTime, rest);
}

TEST_F(CharacterManagerTest, DisabledManagerStandsStill) {
  characterManager->WalkRight();
  // Disabling comes after WalkRight, so a walk speed is already set and the zero velocity below
  // shows that nothing applies it. Dash still marks the cooldown because it is called directly,
  // but 30 frames, 0.6 s, take nothing off the 0.5 s.
  characterManager->enabled(false);
  characterManager->Dash();
  world.Step(30);
  EXPECT_TRUE(characterManager->startDashCooldown);
  EXPECT_FLOAT_EQ(characterManager->dashCooldown, 0.5f);
  EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
}

TEST_F(CharacterManagerTest, InstanceSearchesAgainAfterTheFighterIsGone) {
  // This first lookup gives Instance a manager to remember, which it must not hand out once the
  // fighter is destroyed.
  ASSERT_EQ(CharacterManager::Instance(), characterManager);
  world.engine().Destroy(fighter);
  // The requested destruction takes effect during this step.
  world.Step();
  EXPECT_EQ(CharacterManager::Instance(), nullptr);
}

TEST_F(CharacterManagerTest, GravityScaleFollowsVerticalVelocity) {
  struct Case {
    float vy;
    float scale;
  };
  // Falling is heavier than rest and rising is lighter, which gives a floaty ascent and a quick
  // drop.
  const Case cases[] = {{-1.0f, 2.5f}, {0.0f, 1.0f}, {1.0f, 0.5f}};
  for (const Case& c : cases) {
    rb->velocity({0.0f, c.vy});
    world.Step();
    EXPECT_FLOAT_EQ(rb->gravityScale(), c.scale) << c.vy;
  }
}

TEST(CameraLockTest, HoldsTheRigAtItsHeight) {
  GameWorld world;
  engine::GameObject* rig = nullptr;
  world.Build([&](engine::Engine& e) {
    rig = e.CreateObject("CameraRig");
    rig->AddComponent<CameraLock>();
    rig->transform()->position({3.0f, -7.0f, -10.0f});
  });
  // Only the height is forced: y goes from -7 to 2.09, while x and z keep the values they were
  // given.
  world.Step();
  EXPECT_EQ(rig->transform()->position(), glm::vec3(3.0f, 2.09f, -10.0f));
}

// The jumping attack with gravity: the fighter leaves the ground, then lands on "Ground".
class JumpLandingTest : public FighterFixture {
 protected:
  // The fighter with a one-step combo, settled on a "Ground" under gravity.
  void StandOnGround(engine::GameObject* weapon) {
    engine::PhysicsWorld::Of(world.engine()).gravity({0.0f, -9.81f});
    BuildArena(weapon);
    engine::GameObject* ground = world.engine().CreateObject("Ground");
    ground->tag("Ground");
    // A box 1 unit high centred at -1.5 has its top at y -1; the 0.3 s step below gives the
    // fighter time to come to rest on it.
    ground->transform()->position({0.0f, -1.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider2D>()->size({20.0f, 1.0f});
    world.StepSeconds(0.3);
  }
  engine::GameObject* Sword() {
    return MakeWeapon("LightSword_Common_1", TypeOfWeapon::LightSword, {Step(Swipe_::Up, "Slash1", 0, 0, true)});
  }
};

TEST_F(JumpLandingTest, LandingOnGroundGivesMovementBack) {
  StandOnGround(MakeWeapon("HeavySword_Common_1", TypeOfWeapon::HeavySword, {Step(Swipe_::Up, "Slash1", 0, 0, true)}));

  // Touching the ground while not in the air changes nothing.
  characterManager->enabled(false);
  // With inAir unset, ground contact must not enable a manager that was disabled for some other
  // reason.
  world.StepSeconds(0.2);
  EXPECT_FALSE(characterManager->enabled());
  characterManager->enabled(true);

  attack->currentCombo.stepForceY = 8.0f;
  // Called directly instead of through a swipe, with the lift written into currentCombo just
  // before. The manager is disabled and inAir set at once, before any frame runs.
  attack->ApplyAttackJumpForce();
  EXPECT_FALSE(characterManager->enabled());
  EXPECT_TRUE(attack->inAir);
  world.Step(3);
  EXPECT_GT(rb->velocity().y, 0.0f);
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
  ASSERT_TRUE(world.StepUntil([&] { return characterManager->enabled(); }, 200));
  EXPECT_FALSE(attack->inAir);
  // Rules out a manager enabled again near the top of the jump: the fighter has to be back down
  // near the ground.
  EXPECT_LT(fighter->transform()->position().y, 0.5f);
}

// An enemy's blow in the very frame of the jump stops the body before it leaves the ground: no
// landing ever comes, yet the fighter stands on the ground again and must get its movement back
// (with it frozen, a dash's invulnerability never ran out and no enemy struck again).
TEST_F(JumpLandingTest, AJumpStoppedBeforeLiftOffGivesMovementBack) {
  StandOnGround(Sword());
  Enemy* enemy = AddEnemy(3.0f);

  attack->currentCombo.stepForceY = 8.0f;
  attack->ApplyAttackJumpForce();
  player->DamagePlayer(10, enemy->gameObject(), false);
  // Confirms the premise: the blow has cancelled the lift within the same frame, before any step
  // could move the body.
  ASSERT_EQ(rb->velocity().y, 0.0f);
  ASSERT_TRUE(world.StepUntil([&] { return characterManager->enabled(); }, 50));
  EXPECT_FALSE(attack->inAir);

  // Shows that the restored manager really counts again: the dash grants 1 s, about 50 frames, and
  // 100 are allowed for it to run out.
  characterManager->Dash();
  ASSERT_TRUE(world.StepUntil([&] { return characterManager->invulnerableTime <= 0.0f; }, 100));
}

// A jumping step without lift leaves the fighter on the ground too.
TEST_F(JumpLandingTest, AJumpWithoutLiftGivesMovementBack) {
  StandOnGround(Sword());

  attack->currentCombo.stepForceY = 0.0f;
  attack->ApplyAttackJumpForce();
  ASSERT_TRUE(world.StepUntil([&] { return characterManager->enabled(); }, 50));
  EXPECT_FALSE(attack->inAir);
}

}  // namespace
}  // namespace fightertest
