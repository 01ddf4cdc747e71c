#include <gtest/gtest.h>

#include "engine/physics/physics_2d.h"
#include "physics_helpers.h"

using engine::GameObject;
using engine::LayerBit;
using engine::Physics2D;
using engine::TestWorld;
using physicstest::MakeBody;
using physicstest::MakeBox;
using physicstest::Names;
using Strings = std::vector<std::string>;

class QueriesTest : public ::testing::Test {
 protected:
  TestWorld world{1, physicstest::kStep};
  engine::Engine& e = world.engine();
};

TEST_F(QueriesTest, OverlapBoxAllRespectsTheMaskAndKeepsCreationOrder) {
  world.Build([&](engine::Engine& en) {
    // Created in an order unrelated to position, layer or address.
    const struct {
      const char* name;
      float x;
      int layer;
      bool body;
    } boxes[] = {{"E1", 2.0f, 9, true}, {"Wall", 0.0f, 8, false}, {"E2", -2.0f, 9, true},
                 {"Deco", 1.0f, 10, false}, {"E3", 0.5f, 9, true}};
    for (const auto& b : boxes) {
      GameObject* o = b.body ? MakeBody(en, b.name, {b.x, 0.0f}) : MakeBox(en, b.name, {b.x, 0.0f});
      o->layer(b.layer);
    }
    en.Find("E3")->GetComponent<engine::Collider2D>()->isTrigger(true);
  });
  world.Step();
  const Strings enemies = Names(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {6.0f, 2.0f}, 0.0f, LayerBit(9)));
  EXPECT_EQ(enemies, (Strings{"E1", "E2", "E3"})) << "triggers count";
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {6.0f, 2.0f}, 0.0f, LayerBit(9))), enemies);
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {6.0f, 2.0f}, 0.0f, LayerBit(8) | LayerBit(10))),
            (Strings{"Wall", "Deco"}));
  EXPECT_EQ(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {6.0f, 2.0f}, 0.0f).size(), 5u);
  EXPECT_TRUE(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {6.0f, 2.0f}, 0.0f, 0u).empty());
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {2.0f, 0.0f}, {0.2f, 0.2f}, 0.0f, LayerBit(9))), (Strings{"E1"}));
}

TEST_F(QueriesTest, OnlyRealOverlapsCountNotTheFattenedBroadPhaseBoxes) {
  struct Case {
    const char* name;
    glm::vec2 target;      // a 0.2 x 0.2 box
    glm::vec2 querySize;   // query centred at the origin
    float queryAngle;
    bool found;
  };
  const Case cases[] = {
      {"gap of 5 cm", {0.65f, 0.0f}, {1.0f, 1.0f}, 0.0f, false},
      {"overlapping by 5 cm", {0.55f, 0.0f}, {1.0f, 1.0f}, 0.0f, true},
      {"reached only by the turned corner", {0.7f, 0.0f}, {1.0f, 1.0f}, 45.0f, true},
      {"beside the turned box", {0.62f, 0.62f}, {1.0f, 1.0f}, 45.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.Build([&](engine::Engine& en) { MakeBox(en, "Target", c.target, {0.2f, 0.2f}); });
    EXPECT_EQ(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, c.querySize, c.queryAngle).size(), c.found ? 1u : 0u);
  }
}

TEST_F(QueriesTest, OverlapCircleAllTestsTheRoundShape) {
  world.Build([&](engine::Engine& en) {
    MakeBox(en, "Near", {0.8f, 0.8f}, {0.2f, 0.2f});  // nearest corner 0.99 from the centre
    MakeBox(en, "Far", {-0.9f, 0.9f}, {0.2f, 0.2f});  // nearest corner 1.13 away
    GameObject* coin = en.CreateObject("Coin");
    coin->transform()->position({0.0f, -1.2f, 0.0f});
    coin->AddComponent<engine::CircleCollider2D>()->radius(0.25f);
  });
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll(e, {0.0f, 0.0f}, 1.0f)), (Strings{"Near", "Coin"}));
}

TEST_F(QueriesTest, QueriesSeeObjectsMadeAndMovedThisFrameButNotSwitchedOffOnes) {
  GameObject* box = nullptr;
  world.Build([&](engine::Engine& en) { box = MakeBody(en, "Box", {0.0f, 0.0f}); });
  GameObject* late = MakeBox(e, "Late", {5.0f, 0.0f});
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {5.0f, 0.0f}, {1.0f, 1.0f}, 0.0f)), (Strings{"Late"}));
  box->transform()->position({-5.0f, 0.0f, 0.0f});
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {-5.0f, 0.0f}, {1.0f, 1.0f}, 0.0f)), (Strings{"Box"}));
  EXPECT_TRUE(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f).empty());
  late->SetActive(false);
  box->GetComponent<engine::Collider2D>()->enabled(false);
  EXPECT_TRUE(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {20.0f, 20.0f}, 0.0f).empty());
  late->SetActive(true);
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {20.0f, 20.0f}, 0.0f)), (Strings{"Late"}));
}

TEST_F(QueriesTest, RaycastFindsTheNearestColliderOnTheMask) {
  world.Build([&](engine::Engine& en) {
    MakeBox(en, "Far", {3.0f, 0.0f})->layer(9);
    MakeBox(en, "Near", {0.0f, 0.0f})->layer(8);
  });
  engine::RaycastHit2D hit = Physics2D::Raycast(e, {-5.0f, 0.0f}, {2.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  EXPECT_NEAR(hit.point.x, -0.5f, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  hit = Physics2D::Raycast(e, {-5.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, LayerBit(9));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
  EXPECT_FALSE(Physics2D::Raycast(e, {-5.0f, 0.0f}, {1.0f, 0.0f}, 3.0f));
  EXPECT_FALSE(Physics2D::Raycast(e, {-5.0f, 0.0f}, {0.0f, 0.0f}, 10.0f));
}
