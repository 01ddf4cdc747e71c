/*
 * Exercises the spatial queries: box and circle overlaps and raycasts. The tests place colliders
 * at known spots, query them through Physics2D and compare names, since results come back in
 * creation order. Many queries run with no step after a change, because a query has to bring the
 * physics world up to date with the scene before it looks.
 */
#include <gtest/gtest.h>

#include <functional>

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

// World and engine reference are renewed for each test; `world` has to be declared first because
// `e` is taken from it.
class QueriesTest : public ::testing::Test {
 protected:
  TestWorld world{1, physicstest::kStep};
  engine::Engine& e = world.engine();
};

// Mixes dynamic bodies and plain static colliders, so the order of results cannot depend on which
// kind of body holds the collider.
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
    // E3 overlaps Wall and Deco. As a trigger it is not pushed out of them during the step, and it
    // must still be reported by queries.
    en.Find("E3")->GetComponent<engine::Collider2D>()->isTrigger(true);
  });
  world.Step();
  // The query covers x from -3 to 3, which takes in all five boxes, so only the mask decides what
  // is returned.
  const Strings enemies = Names(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {6.0f, 2.0f}, 0.0f, LayerBit(9)));
  EXPECT_EQ(enemies, (Strings{"E1", "E2", "E3"})) << "triggers count";
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {6.0f, 2.0f}, 0.0f, LayerBit(9))), enemies);
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {6.0f, 2.0f}, 0.0f, LayerBit(8) | LayerBit(10))),
            (Strings{"Wall", "Deco"}));
  EXPECT_EQ(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {6.0f, 2.0f}, 0.0f).size(), 5u);
  // An empty mask selects no layer and so finds nothing, unlike leaving the argument out, which
  // finds all five.
  EXPECT_TRUE(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {6.0f, 2.0f}, 0.0f, 0u).empty());
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {2.0f, 0.0f}, {0.2f, 0.2f}, 0.0f, LayerBit(9))), (Strings{"E1"}));
}

// A broad phase compares enlarged axis-aligned bounds, so its candidates may not touch the query
// at all. These cases sit close to the limit and pass only if the exact shapes are tested
// afterwards.
TEST_F(QueriesTest, OnlyRealOverlapsCountNotTheFattenedBroadPhaseBoxes) {
  struct Case {
    const char* name;
    glm::vec2 target;      // a 0.2 x 0.2 box
    glm::vec2 querySize;   // query centred at the origin
    // In degrees.
    float queryAngle;
    bool found;
  };
  // The upright query reaches x = 0.5, and the targets' near edges are at 0.55 and 0.45. Turned by
  // 45 degrees, its corner reaches 0.707 on the axis, past the edge at 0.6. The last target's
  // nearest corner is (0.52, 0.52): inside the turned box's bounds, but outside the box, whose
  // side runs along x + y = 0.707.
  const Case cases[] = {
      {"gap of 5 cm", {0.65f, 0.0f}, {1.0f, 1.0f}, 0.0f, false},
      {"overlapping by 5 cm", {0.55f, 0.0f}, {1.0f, 1.0f}, 0.0f, true},
      {"reached only by the turned corner", {0.7f, 0.0f}, {1.0f, 1.0f}, 45.0f, true},
      {"beside the turned box", {0.62f, 0.62f}, {1.0f, 1.0f}, 45.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each Build starts a new scene; if earlier targets stayed, the turned query would count more
    // than one.
    world.Build([&](engine::Engine& en) { MakeBox(en, "Target", c.target, {0.2f, 0.2f}); });
    EXPECT_EQ(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, c.querySize, c.queryAngle).size(), c.found ? 1u : 0u);
  }
}

// Far's nearest corner lies inside the square around the circle but outside the circle, so a test
// against bounds alone would wrongly report it.
TEST_F(QueriesTest, OverlapCircleAllTestsTheRoundShape) {
  world.Build([&](engine::Engine& en) {
    MakeBox(en, "Near", {0.8f, 0.8f}, {0.2f, 0.2f});  // nearest corner 0.99 from the centre
    MakeBox(en, "Far", {-0.9f, 0.9f}, {0.2f, 0.2f});  // nearest corner 1.13 away
    GameObject* coin = en.CreateObject("Coin");
    coin->transform()->position({0.0f, -1.2f, 0.0f});
    // The coin's top is at -1.2 + 0.25 = -0.95, just within the radius of 1.
    coin->AddComponent<engine::CircleCollider2D>()->radius(0.25f);
  });
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll(e, {0.0f, 0.0f}, 1.0f)), (Strings{"Near", "Coin"}));
}

TEST_F(QueriesTest, QueriesSeeObjectsMadeAndMovedThisFrameButNotSwitchedOffOnes) {
  GameObject* box = nullptr;
  world.Build([&](engine::Engine& en) { box = MakeBody(en, "Box", {0.0f, 0.0f}); });
  // Made outside Build and queried with no step in between.
  GameObject* late = MakeBox(e, "Late", {5.0f, 0.0f});
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {5.0f, 0.0f}, {1.0f, 1.0f}, 0.0f)), (Strings{"Late"}));
  box->transform()->position({-5.0f, 0.0f, 0.0f});
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {-5.0f, 0.0f}, {1.0f, 1.0f}, 0.0f)), (Strings{"Box"}));
  EXPECT_TRUE(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f).empty());
  late->SetActive(false);
  // Two ways of switching off are covered: the whole object for Late, only the collider component
  // for Box.
  box->GetComponent<engine::Collider2D>()->enabled(false);
  EXPECT_TRUE(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {20.0f, 20.0f}, 0.0f).empty());
  late->SetActive(true);
  // Box stays out of the result because its collider is still disabled.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {20.0f, 20.0f}, 0.0f)), (Strings{"Late"}));
}

// Far is created first, so finding Near shows that distance decides and not creation order.
TEST_F(QueriesTest, RaycastFindsTheNearestColliderOnTheMask) {
  world.Build([&](engine::Engine& en) {
    MakeBox(en, "Far", {3.0f, 0.0f})->layer(9);
    MakeBox(en, "Near", {0.0f, 0.0f})->layer(8);
  });
  // The direction has length 2, yet the distance is expected in world units: from -5 to the box's
  // face at -0.5 is 4.5. The direction is therefore normalised before use.
  engine::RaycastHit2D hit = Physics2D::Raycast(e, {-5.0f, 0.0f}, {2.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  EXPECT_NEAR(hit.point.x, -0.5f, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  hit = Physics2D::Raycast(e, {-5.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, LayerBit(9));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
  // A range of 3 ends at x = -2, short of the first box.
  EXPECT_FALSE(Physics2D::Raycast(e, {-5.0f, 0.0f}, {1.0f, 0.0f}, 3.0f));
  // A zero direction cannot be normalised and must give no hit.
  EXPECT_FALSE(Physics2D::Raycast(e, {-5.0f, 0.0f}, {0.0f, 0.0f}, 10.0f));
}

// A sync before a query brings up to date only what moved or changed since the last one: every
// kind of change made by code between two queries must still be seen by the second.
TEST_F(QueriesTest, AQueryAfterAnyChangeByCodeSeesIt) {
  GameObject *body = nullptr, *child = nullptr, *wall = nullptr, *holder = nullptr, *part = nullptr;
  world.Build([&](engine::Engine& en) {
    body = MakeBody(en, "Body", {0.0f, 0.0f});
    child = en.CreateObject("Sensor", body->transform());
    child->transform()->localPosition({0.0f, 3.0f, 0.0f});
    child->AddComponent<engine::BoxCollider2D>()->size({0.5f, 0.5f});
    wall = MakeBox(en, "Wall", {10.0f, 0.0f});
    holder = en.CreateObject("Holder");
    part = MakeBox(en, "Part", {0.0f, 0.0f}, glm::vec2(0.5f));
    part->transform()->SetParent(holder->transform());
    // Moved after the parenting, so Part is carried along to x = 20.
    holder->transform()->position({20.0f, 0.0f, 0.0f});
  });
  world.Step();
  auto at = [&](glm::vec2 centre, float size = 0.4f) {
    return Names(Physics2D::OverlapBoxAll(e, centre, {size, size}, 0.0f));
  };
  ASSERT_EQ(at({20.0f, 0.0f}), (Strings{"Part"}));
  ASSERT_EQ(at({0.0f, 3.0f}), (Strings{"Sensor"}));

  // One change and the place where its effect must show; an empty `found` means that nothing may
  // be there.
  struct Case {
    const char* what;
    std::function<void()> change;
    glm::vec2 centre;
    Strings found;
  };
  // The cases build on each other and must keep this order. The wall, moved to 12 and made 6 wide,
  // covers 9 to 15 and so contains 14.5; scaled by 0.1 it shrinks to 11.7 to 12.3 and leaves that
  // spot empty. Reparenting keeps the world position, so Part sits 35 units to the right of the
  // body at -5, and is found at 30 again when the body rises to y = 10.
  const Case cases[] = {
      {"a static collider moved", [&] { wall->transform()->position({12.0f, 0.0f, 0.0f}); }, {12.0f, 0.0f}, {"Wall"}},
      {"a body moved", [&] { body->transform()->position({-5.0f, 0.0f, 0.0f}); }, {-5.0f, 0.0f}, {"Body"}},
      {"its child collider came along", [] {}, {-5.0f, 3.0f}, {"Sensor"}},
      {"the child moved on its own", [&] { child->transform()->localPosition({2.0f, 0.0f, 0.0f}); }, {-3.0f, 0.0f},
       {"Sensor"}},
      {"the parent of a static collider moved", [&] { holder->transform()->position({30.0f, 0.0f, 0.0f}); },
       {30.0f, 0.0f}, {"Part"}},
      {"a static collider resized", [&] { wall->GetComponent<engine::BoxCollider2D>()->size({6.0f, 1.0f}); },
       {14.5f, 0.0f}, {"Wall"}},
      {"a static collider scaled", [&] { wall->transform()->localScale({0.1f, 1.0f, 1.0f}); }, {14.5f, 0.0f}, {}},
      {"switched off", [&] { part->SetActive(false); }, {30.0f, 0.0f}, {}},
      {"switched on again", [&] { part->SetActive(true); }, {30.0f, 0.0f}, {"Part"}},
      {"reparented under the body", [&] { part->transform()->SetParent(body->transform()); }, {30.0f, 0.0f},
       {"Part"}},
      {"and carried by it", [&] { body->transform()->position({-5.0f, 10.0f, 0.0f}); }, {-5.0f + 35.0f, 10.0f},
       {"Part"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No step between change and query: the query alone has to notice the change.
    c.change();
    EXPECT_EQ(at(c.centre), c.found);
  }
  // The moved body and its compound collider step from where code put them.
  world.Step();
  EXPECT_NEAR(body->transform()->position().x, -5.0f, 1e-3f);
  EXPECT_EQ(at({30.0f, 10.0f}), (Strings{"Part"}));
}
