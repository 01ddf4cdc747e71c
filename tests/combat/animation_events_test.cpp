/*
 * Animation event callbacks are invoked here directly, in place of the clips that would fire them,
 * and their effect is read from the fighter's flags, velocity, scale and the camera. The fixture
 * builds a daggers arena and gives the handler a particle object before the first step. The
 * fighter tests follow attack movement, the finished mark, and the push that ApplyDashForce opens
 * and closes before MoveAfterDash tidies up. The shake tests follow repeated ticks until a
 * separate stop puts the camera back, with one run at a finer frame time and one through a pause.
 */
#include <cmath>

#include "fighter_fixture.h"

namespace fightertest {
namespace {

class AnimationEventsTest : public FighterFixture {
 protected:
  void SetUp() override {
    FighterFixture::SetUp();
    BuildArena(MakeWeapon("Daggers_Common_1", TypeOfWeapon::Daggers, {}, 3.0f));
    dashParticles = world.engine().CreateObject("DashParticles", body->transform());
    events->DashParticles = dashParticles;
    world.Step();
  }
  engine::GameObject* dashParticles = nullptr;
};

TEST_F(AnimationEventsTest, AttackMovementOpensOnlyOnOne) {
  // The second 1 reopens the flag so that 2 is shown closing it, not merely finding it closed; -1
  // then arrives with it already closed.
  const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {1, true}, {2, false}, {-1, false}};
  for (auto [value, open] : cases) {
    EXPECT_TRUE(events->CallOperation("AttackMovement", value));
    EXPECT_EQ(attack->applyAttackStepForce, open) << value;
  }
}

TEST_F(AnimationEventsTest, StartAndFinishMarks) {
  events->AnimIsFinished();
  EXPECT_TRUE(events->animationIsFinished);
  events->AnimIsStarted();
  EXPECT_FALSE(events->animationIsFinished);
}

TEST_F(AnimationEventsTest, DashPushAndItsEnd) {
  dashParticles->SetActive(false);  // as the handler's Start leaves it
  events->ApplyDashForce(1);
  EXPECT_TRUE(characterManager->applyDashForce);
  EXPECT_TRUE(dashParticles->activeSelf());
  world.Step();
  // One 0.02 s frame of the 2000 push on a 1 kg body gives 2000 * 0.02 = 40 units per second.
  EXPECT_NEAR(rb->velocity().x, 2000.0f * kFrame, 1e-2);

  events->ApplyDashForce(0);
  EXPECT_FALSE(characterManager->applyDashForce);
  EXPECT_TRUE(dashParticles->activeSelf());  // until MoveAfterDash

  events->MoveAfterDash();  // no walk button held: speed and facing stay
  EXPECT_FALSE(dashParticles->activeSelf());
  EXPECT_EQ(characterManager->speed, 0.0f);
  EXPECT_TRUE(CharacterManager::FacingRight());
}

TEST_F(AnimationEventsTest, EvasionEndsFacingBackAndResumesTheHeldWalk) {
  // Argument 2 opens the evasion push instead of the dash push that 1 opens, but lights the same
  // particles; 0 closes either one.
  events->ApplyDashForce(2);
  EXPECT_TRUE(attack->applyEvasionStepForce);
  EXPECT_TRUE(dashParticles->activeSelf());
  events->ApplyDashForce(0);
  EXPECT_FALSE(attack->applyEvasionStepForce);

  characterManager->isRunning = true;  // the walk-right button is still held
  characterManager->speed = 3.0f;
  // The turn after an evasion mirrors the x scale to -1 and flips the held walk with it, so speed
  // 3 becomes -3 and the fighter walks the way it faces.
  events->MoveAfterDash();
  EXPECT_FALSE(CharacterManager::FacingRight());
  EXPECT_FLOAT_EQ(fighter->transform()->localScale().x, -1.0f);
  EXPECT_FLOAT_EQ(characterManager->speed, -3.0f);

  // The first call used up the evasion's turn. Were it still pending, this call would flip the
  // fighter back to the right.
  events->MoveAfterDash();  // a dash ending: no turn
  EXPECT_FALSE(CharacterManager::FacingRight());
}

TEST_F(AnimationEventsTest, CameraShakeReturnsToRest) {
  engine::Transform* cam = camera->transform();
  events->CameraShake();  // 0.1 for 0.1 s
  EXPECT_TRUE(shake->IsInvoking("BeginShake"));
  glm::vec3 last = cam->localPosition();
  bool moved = false;
  // Four frames of 0.02 s cover 0.08 s, so the whole loop runs before the 0.1 s shake ends.
  for (int frame = 0; frame < 4; ++frame) {
    world.Step();
    const glm::vec3 now = cam->localPosition();
    // Two ticks of 0.01 s fit in a 0.02 s frame, each at most 0.1 per axis.
    EXPECT_LE(std::abs(now.x - last.x), 0.2f + 1e-5f);
    EXPECT_LE(std::abs(now.y - last.y), 0.2f + 1e-5f);
    EXPECT_EQ(now.z, 0.0f);
    moved = moved || now != glm::vec3(0.0f);
    last = now;
  }
  EXPECT_TRUE(moved);
  // Six frames in all make 0.12 s, past the stop; the five after that would show a late tick
  // moving the camera again.
  world.Step(2);
  EXPECT_EQ(cam->localPosition(), glm::vec3(0.0f));
  EXPECT_FALSE(shake->IsInvoking("BeginShake"));
  world.Step(5);
  EXPECT_EQ(cam->localPosition(), glm::vec3(0.0f));
}

TEST_F(AnimationEventsTest, ShakeTicksEveryHundredthOfASecondUntilItsLength) {
  // Half the tick interval per frame means at most one tick in a frame, so the rhythm can be read
  // frame by frame and the bound below is 0.1 instead of 0.2.
  world.runner().frameTime(0.005f);
  engine::Transform* cam = camera->transform();
  shake->Shake(0.1f, 0.1f);
  std::string ticks;
  glm::vec3 last = cam->localPosition();
  for (int frame = 1; frame <= 19; ++frame) {
    world.Step();
    const glm::vec3 now = cam->localPosition();
    ticks += now != last ? 'x' : '.';
    EXPECT_LE(std::abs(now.x - last.x), 0.1f + 1e-5f) << frame;
    EXPECT_LE(std::abs(now.y - last.y), 0.1f + 1e-5f) << frame;
    last = now;
  }
  // At once, then at 0.01, 0.02 ... s: every second frame of 0.005 s.
  EXPECT_EQ(ticks, "xx.x.x.x.x.x.x.x.x.");
  world.Step();  // 0.1 s: the last tick, then the stop
  EXPECT_EQ(cam->localPosition(), glm::vec3(0.0f));
  EXPECT_FALSE(shake->IsInvoking("BeginShake"));
}

TEST_F(AnimationEventsTest, ZeroShakeOnlyPutsTheCameraBack) {
  engine::Transform* cam = camera->transform();
  // An offset set by hand makes both halves visible: ticks of zero strength leave it alone at 0.1
  // s, and the stop at 0.2 s clears it by 0.22 s.
  cam->localPosition({0.3f, 0.0f, 0.0f});
  shake->Shake(0.0f, 0.2f);
  world.StepSeconds(0.1);
  EXPECT_EQ(cam->localPosition(), glm::vec3(0.3f, 0.0f, 0.0f));
  world.StepSeconds(0.12);
  EXPECT_EQ(cam->localPosition(), glm::vec3(0.0f));
}

TEST_F(AnimationEventsTest, ShakeStandsStillWhileTheGameIsPaused) {
  engine::Transform* cam = camera->transform();
  shake->Shake(0.1f, 0.1f);
  world.Step();
  world.time().timeScale(0.0f);
  const glm::vec3 frozen = cam->localPosition();
  world.Step(30);
  EXPECT_EQ(cam->localPosition(), frozen);
  // The stop is still pending after 30 paused frames, so a pause delays the end of the shake and
  // does not cancel it.
  EXPECT_TRUE(shake->IsInvoking("StopShake"));
  world.time().timeScale(1.0f);
  world.StepSeconds(0.12);
  EXPECT_EQ(cam->localPosition(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace fightertest
