#include <gtest/gtest.h>

#include "engine/physics/physics_2d.h"
#include "physics_helpers.h"

using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::TestWorld;
using physicstest::BodyOf;
using physicstest::ContactRecorder;
using physicstest::kStep;
using physicstest::MakeBody;

namespace {

// Drives its body left at a steady speed every physics step, as a walking fighter does.
class Walker : public engine::Behaviour {
  ENGINE_COMPONENT(Walker)
 public:
  float speed = -1.0f;
  void FixedUpdate() override {
    auto* rb = GetComponent<Rigidbody2D>();
    rb->velocity({speed, rb->velocity().y});
  }
};

}  // namespace

TEST(LayerSwitches, AreSymmetricAndOutOfRangeLayersAreRefused) {
  TestWorld world;
  engine::Engine& e = world.engine();
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(e, 8, 9));
  Physics2D::IgnoreLayerCollision(e, 8, 9);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(e, 9, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(e, 9, 9));
  Physics2D::IgnoreLayerCollision(e, 9, 32);
  Physics2D::IgnoreLayerCollision(e, -1, 9);
  EXPECT_EQ(world.log().Count("layers must be 0-31"), 2);
  world.Build([](engine::Engine&) {}, "Another");
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(e, 8, 9)) << "the switches outlive the scene";
}

TEST(LayerSwitches, TurningAPairOffLetsBodiesPassAndBackOnStopsThemAtTheNextStep) {
  TestWorld world(1, kStep);
  GameObject* wall = nullptr;
  GameObject* walker = nullptr;
  ContactRecorder* heard = nullptr;
  world.Build([&](engine::Engine& e) {
    wall = MakeBody(e, "Wall", {0.0f, 0.0f});
    BodyOf(wall)->bodyType(engine::RigidbodyType2D::Kinematic);
    walker = MakeBody(e, "Walker", {1.2f, 0.0f});
    walker->AddComponent<Walker>();
    heard = walker->AddComponent<ContactRecorder>();
    wall->layer(9);
    walker->layer(9);
  });
  engine::Engine& e = world.engine();
  auto x = [&] { return walker->transform()->position().x; };

  world.Step(30);
  EXPECT_NEAR(x(), 1.0f, 0.03f) << "stopped by the wall";
  ASSERT_EQ(heard->Count("CollisionEnter"), 1);

  // Enemies write the switch every frame; only a change matters.
  Physics2D::IgnoreLayerCollision(e, 9, 9, true);
  float before = x();
  world.Step();
  EXPECT_EQ(heard->Count("CollisionExit"), 1) << "the existing contact ended at the next step";
  EXPECT_NEAR(x(), before - kStep, 1e-4f) << "moving freely at once";
  for (int i = 0; i < 40; ++i) {
    Physics2D::IgnoreLayerCollision(e, 9, 9, true);
    world.Step();
  }
  EXPECT_LT(x(), 0.5f) << "inside the wall";
  EXPECT_EQ(heard->Count("CollisionEnter"), 1);

  Physics2D::IgnoreLayerCollision(e, 9, 9, false);
  before = x();
  world.Step();
  EXPECT_EQ(heard->Count("CollisionEnter"), 2) << "the overlapping pair collides again at the next step";
  EXPECT_GT(x(), before - kStep + 1e-3f) << "no longer moving freely";
}

TEST(LayerSwitches, OtherLayerPairsKeepColliding) {
  TestWorld world(1, kStep);
  GameObject* walker = nullptr;
  world.Build([&](engine::Engine& e) {
    GameObject* wall = MakeBody(e, "Wall", {0.0f, 0.0f});
    BodyOf(wall)->bodyType(engine::RigidbodyType2D::Kinematic);
    wall->layer(8);
    walker = MakeBody(e, "Walker", {1.2f, 0.0f});
    walker->AddComponent<Walker>();
    walker->layer(9);
  });
  Physics2D::IgnoreLayerCollision(world.engine(), 9, 9, true);
  Physics2D::IgnoreLayerCollision(world.engine(), 8, 10, true);
  world.Step(30);
  EXPECT_NEAR(walker->transform()->position().x, 1.0f, 0.03f);
  Physics2D::IgnoreLayerCollision(world.engine(), 8, 9, true);
  world.Step(30);
  EXPECT_LT(walker->transform()->position().x, 0.6f);
}

TEST(LayerSwitches, AnObjectMovedToAnIgnoredLayerStopsColliding) {
  TestWorld world(1, kStep);
  GameObject* walker = nullptr;
  world.Build([&](engine::Engine& e) {
    GameObject* wall = MakeBody(e, "Wall", {0.0f, 0.0f});
    BodyOf(wall)->bodyType(engine::RigidbodyType2D::Kinematic);
    wall->layer(8);
    walker = MakeBody(e, "Walker", {1.2f, 0.0f});
    walker->AddComponent<Walker>();
  });
  Physics2D::IgnoreLayerCollision(world.engine(), 8, 9, true);
  world.Step(30);
  EXPECT_NEAR(walker->transform()->position().x, 1.0f, 0.03f);
  walker->layer(9);
  world.Step(30);
  EXPECT_LT(walker->transform()->position().x, 0.6f);
}
