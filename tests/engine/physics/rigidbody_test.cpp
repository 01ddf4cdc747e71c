/*
 * Checks how a single Rigidbody2D responds to forces, gravity, velocities, mass and sleep. The
 * tests put one body in an empty world, push it or set its properties, advance by a known number
 * of 0.02 s steps and compare the result with values worked out by hand. Nothing else is in the
 * scene, so no contact can disturb the numbers.
 */
#include <gtest/gtest.h>

#include "physics_helpers.h"

using engine::ForceMode2D;
using engine::GameObject;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::TestWorld;
using physicstest::BodyOf;
using physicstest::kStep;
using physicstest::MakeBody;

// A force is spread over time and changes velocity by F * dt / m in a step, while an impulse
// changes it by J / m at once, whatever the step length.
TEST(Rigidbody2D, ForcesAndImpulsesChangeVelocityByTheExpectedAmountInOneStep) {
  struct Case {
    const char* name;
    ForceMode2D mode;
    glm::vec2 push;
    float mass;
    glm::vec2 expected;
  };
  // With dt = 0.02: 10 * 0.02 / 2 = 0.1, -2000 * 0.02 / 80 = -0.5 and 40 * 0.02 / 0.5 = 1.6. The
  // impulses leave out dt: 10 / 2 = 5 and 300 / 60 = 5.
  const Case cases[] = {
      {"force F*dt/m", ForceMode2D::Force, {10.0f, 0.0f}, 2.0f, {0.1f, 0.0f}},
      {"dash-sized force", ForceMode2D::Force, {-2000.0f, 0.0f}, 80.0f, {-0.5f, 0.0f}},
      {"vertical force", ForceMode2D::Force, {0.0f, 40.0f}, 0.5f, {0.0f, 1.6f}},
      {"impulse J/m", ForceMode2D::Impulse, {10.0f, 0.0f}, 2.0f, {5.0f, 0.0f}},
      {"jump impulse", ForceMode2D::Impulse, {0.0f, 300.0f}, 60.0f, {0.0f, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so no velocity carries over.
    TestWorld world(1, kStep);
    Rigidbody2D* rb = nullptr;
    world.Build([&](engine::Engine& e) {
      rb = BodyOf(MakeBody(e, "Body", {0.0f, 0.0f}));
      rb->mass(c.mass);
    });
    world.Step();
    rb->AddForce(c.push, c.mode);
    world.Step();
    EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-4f);
    // A continuous force acts for one step only; the velocity then stays.
    world.Step();
    EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-4f);
  }
}

TEST(Rigidbody2D, GravityScaleMultipliesTheFall) {
  for (float scale : {0.0f, 1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    TestWorld world(1, kStep);
    GameObject* body = nullptr;
    world.Build([&](engine::Engine& e) { body = MakeBody(e, "Body", {0.0f, 10.0f}, scale); });
    world.Step(10);
    // Ten steps last 0.2 s, which gives -1.962 at scale 1 and -3.924 at scale 2.
    EXPECT_NEAR(BodyOf(body)->velocity().y, -9.81f * scale * 10 * kStep, 1e-3f);
    if (scale == 0.0f) EXPECT_FLOAT_EQ(body->transform()->position().y, 10.0f);
    else EXPECT_LT(body->transform()->position().y, 10.0f);
  }
}

// Covers both directions of the exchange: velocity goes from code into the simulation, and the
// resulting pose comes back to the transform without touching its z.
TEST(Rigidbody2D, VelocityWrittenByCodeMovesTheBodyAndThePoseComesBackToTheTransform) {
  TestWorld world(1, kStep);
  GameObject* body = nullptr;
  world.Build([&](engine::Engine& e) {
    body = MakeBody(e, "Body", {0.0f, 0.0f});
    body->transform()->position({0.0f, 0.0f, 2.5f});
    BodyOf(body)->velocity({3.0f, -1.0f});  // before the body exists: kept and applied
  });
  world.Step(5);
  const glm::vec3 p = body->transform()->position();
  // 3 units/s over 5 steps of 0.02 s is 0.3; for y it is -0.1.
  EXPECT_NEAR(p.x, 3.0f * 5 * kStep, 1e-4f);
  EXPECT_NEAR(p.y, -1.0f * 5 * kStep, 1e-4f);
  EXPECT_FLOAT_EQ(p.z, 2.5f) << "depth is the scene's, not the physics'";
  EXPECT_FALSE(body->transform()->poseChanged()) << "a pose written by physics is not a move by code";
}

TEST(Rigidbody2D, AngularVelocityTurnsTheTransformUnlessRotationIsFrozen) {
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen);
    TestWorld world(1, kStep);
    GameObject* body = nullptr;
    world.Build([&](engine::Engine& e) {
      body = MakeBody(e, "Wheel", {0.0f, 0.0f});
      // Drag would slow the spin and spoil the exact angle expected below.
      BodyOf(body)->angularDrag(0.0f);
      BodyOf(body)->freezeRotation(frozen);
      BodyOf(body)->angularVelocity(90.0f);
    });
    world.Step(10);
    // 90 degrees per second for 0.2 s is 18 degrees. A frozen body ignores the angular velocity it
    // was given.
    EXPECT_NEAR(body->transform()->eulerAngles().z, frozen ? 0.0f : 18.0f, 1e-2f);
  }
}

TEST(Rigidbody2D, KinematicBodiesIgnoreForcesAndGravityButKeepTheirVelocity) {
  TestWorld world(1, kStep);
  Rigidbody2D* rb = nullptr;
  world.Build([&](engine::Engine& e) {
    // Gravity scale 1 rather than the helper's default of 0, so that a fall would show if the
    // kinematic type did not rule it out.
    rb = BodyOf(MakeBody(e, "Platform", {0.0f, 0.0f}, 1.0f));
    rb->bodyType(RigidbodyType2D::Kinematic);
    rb->velocity({1.0f, 0.0f});
  });
  world.Step();
  rb->AddForce({0.0f, 500.0f});
  rb->AddForce({0.0f, 500.0f}, ForceMode2D::Impulse);
  world.Step(4);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
  // One step before the pushes and four after them make 5 steps at 1 unit/s, so 0.1.
  EXPECT_NEAR(rb->position().x, 5 * kStep, 1e-4f);
}

TEST(Rigidbody2D, NonPositiveMassIsRefusedWithALogLine) {
  TestWorld world(1, kStep);
  Rigidbody2D* rb = nullptr;
  world.Build([&](engine::Engine& e) { rb = BodyOf(MakeBody(e, "Body", {0.0f, 0.0f})); });
  rb->mass(4.0f);
  // Zero and negative values are both rejected: the last valid mass stays and each attempt is
  // logged, hence the count of 2.
  rb->mass(0.0f);
  rb->mass(-1.0f);
  EXPECT_FLOAT_EQ(rb->mass(), 4.0f);
  EXPECT_EQ(world.log().Count("mass must be above 0"), 2);
  // 8 / 4 = 2, read without a step because an impulse changes the velocity immediately. A mass of
  // 0 or -1 would have shown here.
  rb->AddForce({8.0f, 0.0f}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f) << "the kept mass still counts";
}

// The body has no gravity and no velocity, so it is at rest from the start. After the first wait
// no step is taken: the awake state must change as soon as each call returns.
TEST(Rigidbody2D, SleepsAtRestAndWakesWhenPushed) {
  TestWorld world(1, kStep);
  Rigidbody2D* rb = nullptr;
  world.Build([&](engine::Engine& e) { rb = BodyOf(MakeBody(e, "Body", {0.0f, 0.0f})); });
  world.Step(40);  // Box2D puts a body to sleep after half a second at rest
  EXPECT_FALSE(rb->IsAwake());
  // Even a small force must wake the body, since a sleeping one is not simulated and the push
  // would have no effect.
  rb->AddForce({1.0f, 0.0f});
  EXPECT_TRUE(rb->IsAwake());
  rb->Sleep();
  EXPECT_FALSE(rb->IsAwake());
  rb->WakeUp();
  EXPECT_TRUE(rb->IsAwake());
}
