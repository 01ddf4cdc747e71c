#include <gtest/gtest.h>

#include <string>
#include <vector>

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
using physicstest::MakeBox;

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

// A kinematic wall at the origin and a body on its right walking into it, on the given layers;
// returns the walker.
GameObject* WallAndWalker(engine::Engine& e, int wallLayer, int walkerLayer) {
  GameObject* wall = MakeBody(e, "Wall", {0.0f, 0.0f});
  BodyOf(wall)->bodyType(engine::RigidbodyType2D::Kinematic);
  wall->layer(wallLayer);
  GameObject* walker = MakeBody(e, "Walker", {1.2f, 0.0f});
  walker->AddComponent<Walker>();
  walker->layer(walkerLayer);
  return walker;
}

}  // namespace

// A kinematic wall and a body walking into it from the right, both on layer 9.
class LayerSwitchesAtAWall : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Build([&](engine::Engine& en) {
      walker = WallAndWalker(en, 9, 9);
      heard = walker->AddComponent<ContactRecorder>();
    });
  }
  float x() const { return walker->transform()->position().x; }

  TestWorld world{1, kStep};
  engine::Engine& e = world.engine();
  GameObject* walker = nullptr;
  ContactRecorder* heard = nullptr;
};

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

TEST_F(LayerSwitchesAtAWall, TurningAPairOffLetsBodiesPassAndBackOnStopsThemAtTheNextStep) {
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
  world.Build([&](engine::Engine& e) { walker = WallAndWalker(e, 8, 9); });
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
  world.Build([&](engine::Engine& e) { walker = WallAndWalker(e, 8, 0); });
  Physics2D::IgnoreLayerCollision(world.engine(), 8, 9, true);
  world.Step(30);
  EXPECT_NEAR(walker->transform()->position().x, 1.0f, 0.03f);
  walker->layer(9);
  world.Step(30);
  EXPECT_LT(walker->transform()->position().x, 0.6f);
}

// Enemies flip their pair back and forth within a frame, and a query may come in between: only
// the value at the next step counts.
TEST_F(LayerSwitchesAtAWall, APairSwitchedOffAndBackOnBeforeTheNextStepKeepsItsContact) {
  world.Step(30);
  ASSERT_EQ(heard->Count("CollisionEnter"), 1);

  Physics2D::IgnoreLayerCollision(e, 9, 9, true);
  EXPECT_EQ(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {4.0f, 4.0f}, 0.0f).size(), 2u);
  Physics2D::IgnoreLayerCollision(e, 9, 9, false);
  world.Step(10);
  EXPECT_EQ(heard->Count("CollisionExit"), 0);
  EXPECT_EQ(heard->Count("CollisionEnter"), 1);
  EXPECT_NEAR(x(), 1.0f, 0.03f) << "still stopped by the wall";
}

TEST(LayerSwitches, SwitchingAPairOffEndsTheContactsOfThatPairOnly) {
  TestWorld world(1, kStep);
  std::vector<ContactRecorder*> heard;
  world.Build([&](engine::Engine& e) {
    MakeBox(e, "Ground", {0.0f, -0.5f}, {20.0f, 1.0f})->layer(0);
    // A row of boxes pressed together on the ground, as a crowd of enemies is.
    for (int i = 0; i < 4; ++i) {
      GameObject* box = MakeBody(e, "Box" + std::to_string(i), {float(i) * 0.95f, 0.5f}, 1.0f);
      box->layer(9);
      heard.push_back(box->AddComponent<ContactRecorder>());
    }
  });
  engine::Engine& e = world.engine();
  auto count = [&](const std::string& kind, bool ground) {
    int n = 0;
    for (const ContactRecorder* r : heard)
      for (const auto& note : r->notes) n += note.kind == kind && (note.other == "Ground") == ground;
    return n;
  };
  world.Step(30);
  ASSERT_EQ(count("CollisionEnter", true), 4);
  const int neighbours = count("CollisionEnter", false);
  ASSERT_EQ(neighbours, 6) << "three touching pairs, heard on both sides";

  Physics2D::IgnoreLayerCollision(e, 9, 9, true);
  world.Step();
  EXPECT_EQ(count("CollisionExit", false), neighbours);
  EXPECT_EQ(count("CollisionExit", true), 0) << "the ground still holds every box";
  world.Step(10);
  EXPECT_EQ(count("CollisionExit", false), neighbours);

  Physics2D::IgnoreLayerCollision(e, 9, 9, false);
  world.Step(2);
  EXPECT_EQ(count("CollisionEnter", false), 2 * neighbours) << "the pairs still touching meet again";
  EXPECT_EQ(count("CollisionEnter", true), 4);
}

// A pair switched off keeps its contacts, disabled and unheard, for the world's kept steps, so that
// flipping it back soon finds no pairs anew; after them its contacts end, and back on it finds
// them again. Behaviours hear the same begins and ends either way.
TEST_F(LayerSwitchesAtAWall, APairSwitchedOffKeepsItsContactsForTheKeptStepsOnly) {
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(e);
  physics.keptSteps(3);
  world.Step(30);
  ASSERT_EQ(heard->Count("CollisionEnter"), 1);

  for (int round = 0; round < 2; ++round) {
    Physics2D::IgnoreLayerCollision(e, 9, 9, true);
    const float before = x();
    world.Step(2);
    EXPECT_EQ(heard->Count("CollisionExit"), 1 + round) << round;
    EXPECT_EQ(physics.contactCount(), 1) << "kept while off: " << round;
    EXPECT_NEAR(x(), before - 2 * kStep, 1e-4f) << "yet not touching: " << round;
    Physics2D::IgnoreLayerCollision(e, 9, 9, false);
    world.Step();
    EXPECT_EQ(heard->Count("CollisionEnter"), 2 + round) << "the touching pair meets again: " << round;
    world.Step(20);
    EXPECT_NEAR(x(), 1.0f, 0.03f) << "pushed back out: " << round;
  }

  Physics2D::IgnoreLayerCollision(e, 9, 9, true);
  world.Step(3);
  EXPECT_EQ(physics.contactCount(), 1) << "kept for its three steps";
  world.Step();
  EXPECT_EQ(physics.contactCount(), 0) << "ended after them";
  world.Step(2);
  EXPECT_EQ(heard->Count("CollisionExit"), 3) << "its end was heard once, when switched off";
  Physics2D::IgnoreLayerCollision(e, 9, 9, false);
  world.Step();
  EXPECT_EQ(physics.contactCount(), 1) << "found anew";
  EXPECT_EQ(heard->Count("CollisionEnter"), 4);
  EXPECT_EQ(heard->Count("CollisionExit"), 3);

  // Without kept steps a pair switched off loses its contacts at the next step; shortening the
  // kept steps ends those kept longer at once.
  physics.keptSteps(0);
  Physics2D::IgnoreLayerCollision(e, 9, 9, true);
  world.Step();
  EXPECT_EQ(physics.contactCount(), 0);
  Physics2D::IgnoreLayerCollision(e, 9, 9, false);
  world.Step(20);
  physics.keptSteps(50);
  Physics2D::IgnoreLayerCollision(e, 9, 9, true);
  world.Step(5);
  ASSERT_EQ(physics.contactCount(), 1);
  physics.keptSteps(0);
  world.Step();
  EXPECT_EQ(physics.contactCount(), 0);
  EXPECT_EQ(heard->Count("CollisionExit"), 5);
}

// A collider moved onto a layer whose kept pair is off ends its contact and passes; moved back it
// meets the wall again.
TEST(LayerSwitches, AnObjectMovedOntoAKeptPairThatIsOffStopsBeingHeard) {
  TestWorld world(1, kStep);
  GameObject* walker = nullptr;
  ContactRecorder* heard = nullptr;
  world.Build([&](engine::Engine& e) {
    walker = WallAndWalker(e, 8, 9);
    heard = walker->AddComponent<ContactRecorder>();
  });
  engine::Engine& e = world.engine();
  Physics2D::IgnoreLayerCollision(e, 8, 10, true);
  world.Step();
  Physics2D::IgnoreLayerCollision(e, 8, 10, false);
  world.Step();
  Physics2D::IgnoreLayerCollision(e, 8, 10, true);
  world.Step(30);
  ASSERT_EQ(heard->Count("CollisionEnter"), 1);

  walker->layer(10);
  world.Step();
  EXPECT_EQ(heard->Count("CollisionExit"), 1);
  world.Step(30);
  EXPECT_LT(walker->transform()->position().x, 0.6f) << "through the wall";
  EXPECT_EQ(heard->Count("CollisionEnter"), 1);

  walker->layer(9);
  world.Step();
  EXPECT_EQ(heard->Count("CollisionEnter"), 2);
  EXPECT_EQ(heard->Count("CollisionExit"), 1);
}
