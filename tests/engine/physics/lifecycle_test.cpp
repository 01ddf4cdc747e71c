/*
 * Ties the life of physics bodies to the life of the game objects that own them: creation,
 * copying, moving, switching off, rescaling, reparenting and destruction. The tests build a scene
 * in a headless world, let it run, change it from code and step again, so that the change reaches
 * the simulation. The outcome is read back through body counts, overlap queries, transforms and
 * the notes kept by a ContactRecorder. Steps last 0.02 s, and the expected positions are worked
 * out from that.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_2d.h"
#include "physics_helpers.h"

using engine::GameObject;
using engine::Physics2D;
using engine::Ref;
using engine::Rigidbody2D;
using engine::TestWorld;
using physicstest::BodyOf;
using physicstest::ContactRecorder;
using physicstest::kStep;
using physicstest::MakeBody;
using physicstest::MakeBox;
using physicstest::Names;
using Strings = std::vector<std::string>;

// GoogleTest constructs a new fixture for each test, so bodies and contacts cannot leak from one
// test into the next.
class BodyLifecycleTest : public ::testing::Test {
 protected:
  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(world.engine()); }
  TestWorld world{1, kStep};
  // Bound from `world`, so it must stay declared after it: members are initialised in declaration
  // order.
  engine::Engine& e = world.engine();
};

// The three steps first carry the body to x = 0.06. After the teleport a single step at 1 unit/s
// adds 0.02, so x = 5.02 shows both that the old position was dropped and that the velocity
// survived.
TEST_F(BodyLifecycleTest, ATransformMovedByCodeTeleportsTheBodyKeepingItsVelocity) {
  GameObject* box = nullptr;
  world.Build([&](engine::Engine& en) { box = MakeBody(en, "Box", {0.0f, 0.0f}); });
  BodyOf(box)->velocity({1.0f, 0.0f});
  world.Step(3);
  box->transform()->position({5.0f, 3.0f, 0.0f});
  box->transform()->eulerAngles({0.0f, 0.0f, 30.0f});
  world.Step();
  EXPECT_NEAR(BodyOf(box)->position().x, 5.0f + kStep, 1e-4f);
  EXPECT_NEAR(BodyOf(box)->position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(BodyOf(box)->rotation(), 30.0f, 1e-3f);
  EXPECT_NEAR(BodyOf(box)->velocity().x, 1.0f, 1e-5f);
  EXPECT_NEAR(box->transform()->position().x, 5.0f + kStep, 1e-4f);
}

TEST_F(BodyLifecycleTest, ADestroyedObjectsBodyIsGone) {
  GameObject* box = nullptr;
  GameObject* ground = nullptr;
  world.Build([&](engine::Engine& en) {
    ground = MakeBox(en, "Ground", {0.0f, -1.0f}, {10.0f, 1.0f});
    box = MakeBody(en, "Box", {0.0f, 0.0f}, 1.0f);
  });
  world.Step(30);
  // Two bodies for one Rigidbody2D: the ground has none, yet its collider is held by a static body
  // that is counted too.
  const int bodies = physics().bodyCount();
  ASSERT_EQ(bodies, 2);
  e.Destroy(box);
  // The query spans y from -0.25 to 0.25 and the ground's top is at -0.5, so the single hit can
  // only be the box. Destroy takes effect at the end of the frame, which is why the box is still
  // found here and gone after the next step.
  EXPECT_EQ(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f).size(), 1u) << "there until the frame ends";
  world.Step();
  EXPECT_EQ(physics().bodyCount(), 1);
  EXPECT_TRUE(Physics2D::OverlapBoxAll(e, {0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f).empty());
  // Only the collider component is destroyed; the ground object itself stays.
  e.Destroy(ground->GetComponent<engine::Collider2D>());
  world.Step();
  EXPECT_EQ(physics().bodyCount(), 0) << "a static collider's own body goes with it";
}

TEST_F(BodyLifecycleTest, EachCopyOfATemplateGetsABodyOfItsOwn) {
  // The template is set up before the scene is built and is only a source for copies. Both copies
  // below must bring their own body with the template's mass and gravity scale.
  GameObject* original = e.CreateTemplate("Enemy");
  original->AddComponent<Rigidbody2D>()->gravityScale(0.0f);
  original->GetComponent<Rigidbody2D>()->mass(70.0f);
  original->AddComponent<engine::BoxCollider2D>()->size({0.6f, 1.8f});
  world.Build([](engine::Engine&) {});
  EXPECT_EQ(physics().bodyCount(), 0) << "templates have no body";

  GameObject* a = e.Instantiate(original, {-3.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  GameObject* b = e.Instantiate(original, {3.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  // Counted without a step in between: the bodies of new copies are already visible to the count.
  EXPECT_EQ(physics().bodyCount(), 2);
  EXPECT_TRUE(BodyOf(a)->simulated());
  EXPECT_FLOAT_EQ(BodyOf(b)->mass(), 70.0f);
  BodyOf(a)->velocity({0.0f, 2.0f});
  world.Step(5);
  // 5 steps of 0.02 s at 2 units/s give 0.2. The second copy must not move, which shows that the
  // two do not share a body.
  EXPECT_NEAR(a->transform()->position().y, 0.2f, 1e-4f);
  EXPECT_NEAR(b->transform()->position().y, 0.0f, 1e-6f);
  EXPECT_NEAR(b->transform()->position().x, 3.0f, 1e-6f) << "placed where asked before its body was made";

  // A live object copied mid-flight: its own body, the same velocity.
  GameObject* c = e.Instantiate(a);
  EXPECT_EQ(physics().bodyCount(), 3);
  EXPECT_NEAR(BodyOf(c)->velocity().y, 2.0f, 1e-5f);
  // The copy starts at the pose its source has reached, not at the template's, so both are found
  // at y = 0.2. Copies keep the plain name of their source.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll(e, {-3.0f, 0.2f}, {0.1f, 0.1f}, 0.0f)), (Strings{"Enemy", "Enemy"}));
  e.Destroy(a);
  world.Step();
  EXPECT_EQ(physics().bodyCount(), 2);
  // Destroying the source must leave the copy's body and its velocity untouched.
  EXPECT_NEAR(BodyOf(c)->velocity().y, 2.0f, 1e-5f);
}

// Switching an object off keeps its Rigidbody2D but takes the body out of the simulation.
// Switching it on again must pick up the transform as code left it, and the next landing must be
// reported as a new contact.
TEST_F(BodyLifecycleTest, DeactivatingAnObjectDisablesItsBodyUntilItIsBackOn) {
  GameObject* box = nullptr;
  ContactRecorder* heard = nullptr;
  world.Build([&](engine::Engine& en) {
    MakeBox(en, "Ground", {0.0f, -1.0f}, {10.0f, 1.0f});
    box = MakeBody(en, "Box", {0.0f, 0.0f}, 1.0f);
    heard = box->AddComponent<ContactRecorder>();
  });
  world.Step(30);
  ASSERT_EQ(heard->Count("CollisionEnter"), 1);
  box->SetActive(false);
  EXPECT_FALSE(BodyOf(box)->simulated());
  // Moved while inactive, so this pose has to reach the body on reactivation.
  box->transform()->position({0.0f, 2.0f, 0.0f});
  world.Step(10);
  EXPECT_FLOAT_EQ(box->transform()->position().y, 2.0f) << "an inactive body does not fall";
  EXPECT_TRUE(Physics2D::OverlapBoxAll(e, {0.0f, 2.0f}, {1.0f, 1.0f}, 0.0f).empty());
  box->SetActive(true);
  world.Step(5);
  EXPECT_LT(box->transform()->position().y, 2.0f) << "falling again from where code put it";
  // A fall of 2 units under normal gravity takes about 0.64 s, or 32 steps, so 65 steps in all
  // leave ample time to land.
  world.Step(60);
  // One enter for the first resting contact and one for the landing after reactivation.
  EXPECT_EQ(heard->Count("CollisionEnter"), 2);
}

// Collider shapes are computed from local size and offset times the world scale, including its
// sign. The test checks the scaled sizes, then mirrors the fighter by negating its x scale, and
// finally makes sure that reshaping did not break the contact with the ground.
TEST_F(BodyLifecycleTest, ColliderSizeFollowsTheLossyScaleAndAFlipMirrorsTheOffset) {
  GameObject* fighter = nullptr;
  GameObject* blade = nullptr;
  ContactRecorder* heard = nullptr;
  world.Build([&](engine::Engine& en) {
    MakeBox(en, "Ground", {0.0f, -0.5f}, {20.0f, 1.0f});
    fighter = en.CreateObject("Fighter");
    fighter->transform()->position({0.0f, 1.0f, 0.0f});
    fighter->transform()->localScale({2.0f, 2.0f, 1.0f});
    auto* body = fighter->AddComponent<engine::BoxCollider2D>();
    body->size({0.5f, 0.5f});  // 1 x 1 in the world
    body->offset({0.05f, 0.0f});  // off-centre: turning round reshapes it while it touches the ground
    fighter->AddComponent<Rigidbody2D>()->freezeRotation(true);
    heard = fighter->AddComponent<ContactRecorder>();
    blade = en.CreateObject("Blade", fighter->transform());
    auto* box = blade->AddComponent<engine::BoxCollider2D>();
    box->size({0.2f, 0.1f});
    box->offset({0.5f, 0.0f});  // 1 unit to the front once scaled
    box->isTrigger(true);
    // A layer of its own lets the queries below pick out the blade without hitting the fighter or
    // the ground.
    blade->layer(8);
  });
  world.Step(60);
  // The ground's top is at y = 0 and the scaled box is 1 unit high, so its centre settles near
  // 0.5.
  EXPECT_NEAR(fighter->transform()->position().y, 0.5f, 0.03f) << "half of the scaled height above ground";
  EXPECT_EQ(blade->GetComponent<engine::Collider2D>()->attachedRigidbody(), BodyOf(fighter))
      << "added after the collider, the body still carries it";
  const engine::LayerMask blades = engine::LayerBit(8);
  // A point at the fighter's height on x = 0, taken before the flip and reused after it. The
  // scaled blade covers x from 0.8 to 1.2, and from -1.2 to -0.8 once mirrored, so probes at 1 and
  // -1 tell the two sides apart.
  const glm::vec2 y{0.0f, fighter->transform()->position().y};
  EXPECT_EQ(Physics2D::OverlapBoxAll(e, y + glm::vec2(1.0f, 0.0f), {0.05f, 0.05f}, 0.0f, blades).size(), 1u);
  EXPECT_TRUE(Physics2D::OverlapBoxAll(e, y + glm::vec2(-1.0f, 0.0f), {0.05f, 0.05f}, 0.0f, blades).empty());

  fighter->transform()->localScale({-2.0f, 2.0f, 1.0f});
  world.Step();
  EXPECT_TRUE(Physics2D::OverlapBoxAll(e, y + glm::vec2(1.0f, 0.0f), {0.05f, 0.05f}, 0.0f, blades).empty());
  EXPECT_EQ(Physics2D::OverlapBoxAll(e, y + glm::vec2(-1.0f, 0.0f), {0.05f, 0.05f}, 0.0f, blades).size(), 1u);
  // Further steps give a lost or repeated contact time to show up in the counts.
  world.Step(10);
  EXPECT_EQ(heard->Count("CollisionEnter"), 1) << "turning round keeps the fighter's ground contact";
  EXPECT_EQ(heard->Count("CollisionExit"), 0);
}

// A collider belongs to the nearest arrangement of rigidbodies at the moment: the crate's while it
// is a child, none once detached, its own when it gets one, and none again when that is destroyed.
// A step follows each change before the owner is read.
TEST_F(BodyLifecycleTest, ACollidersBodyFollowsTheRigidbodiesAroundIt) {
  GameObject* crate = nullptr;
  GameObject* lid = nullptr;
  world.Build([&](engine::Engine& en) {
    crate = MakeBody(en, "Crate", {0.0f, 0.0f});
    lid = MakeBox(en, "Lid", {0.0f, 0.0f}, {1.0f, 0.2f});
    lid->transform()->SetParent(crate->transform());
    // Set after SetParent, so it is relative to the crate. The lid's underside is at 0.6 - 0.1 =
    // 0.5, exactly on the crate's top.
    lid->transform()->localPosition({0.0f, 0.6f, 0.0f});
  });
  auto* lidCollider = lid->GetComponent<engine::Collider2D>();
  world.Step();
  EXPECT_EQ(lidCollider->attachedRigidbody(), BodyOf(crate));
  BodyOf(crate)->velocity({1.0f, 0.0f});
  world.Step(10);
  EXPECT_TRUE(lidCollider->OverlapPoint({0.2f, 0.6f})) << "carried along by the crate's body";

  lid->transform()->SetParent(nullptr);
  world.Step();
  EXPECT_EQ(lidCollider->attachedRigidbody(), nullptr) << "static on its own once off the crate";
  BodyOf(crate)->velocity({0.0f, 0.0f});

  lid->AddComponent<Rigidbody2D>()->gravityScale(0.0f);
  world.Step();
  ASSERT_NE(lidCollider->attachedRigidbody(), nullptr);
  EXPECT_EQ(lidCollider->attachedRigidbody()->gameObject(), lid);
  // Removes the component alone; the collider must survive and carry on as a static one.
  e.Destroy(lid->GetComponent<Rigidbody2D>());
  world.Step(2);
  EXPECT_EQ(lidCollider->attachedRigidbody(), nullptr);
  EXPECT_TRUE(lidCollider->simulated());
}

// A body at rest has its pose written back unchanged step after step, which moves nothing; its
// child collider must still follow once the body moves, as must a collider whose plain parent
// object is moved by code.
TEST_F(BodyLifecycleTest, ChildCollidersFollowTheirParentsMovesAfterRestingStill) {
  GameObject* sled = nullptr;
  GameObject* holder = nullptr;
  ContactRecorder* onSensor = nullptr;
  ContactRecorder* onZone = nullptr;
  world.Build([&](engine::Engine& en) {
    // The sled's sensor passes over this static post, while the zone is later dropped on the ball.
    // Both triggers are children of objects that have no collider themselves.
    MakeBox(en, "Post", {0.0f, 0.0f}, {0.5f, 0.5f});
    sled = en.CreateObject("Sled");
    sled->transform()->position({-3.0f, 0.0f, 0.0f});
    sled->AddComponent<Rigidbody2D>()->gravityScale(0.0f);
    GameObject* sensor = en.CreateObject("Sensor", sled->transform());
    sensor->transform()->localPosition({0.0f, 0.5f, 0.0f});
    auto* trigger = sensor->AddComponent<engine::BoxCollider2D>();
    trigger->size({0.5f, 1.5f});
    trigger->isTrigger(true);
    onSensor = sensor->AddComponent<ContactRecorder>();

    // With no gravity the ball hangs at y = 5 and waits for the zone.
    MakeBody(en, "Ball", {0.0f, 5.0f}, 0.0f, {0.5f, 0.5f});
    holder = en.CreateObject("Holder");
    holder->transform()->position({-5.0f, 5.0f, 0.0f});
    GameObject* zone = en.CreateObject("Zone", holder->transform());
    zone->AddComponent<engine::BoxCollider2D>()->isTrigger(true);
    onZone = zone->AddComponent<ContactRecorder>();
  });
  world.Step(10);  // still, and not yet asleep
  EXPECT_TRUE(onSensor->notes.empty());
  EXPECT_TRUE(onZone->notes.empty());

  BodyOf(sled)->velocity({5.0f, 0.0f});
  holder->transform()->position({0.0f, 5.0f, 0.0f});
  // In 0.8 s at 5 units/s the sled travels 4 units, from x = -3 to 1. The sensor overlaps the post
  // while the sled is between about -0.5 and 0.5, so it has both entered and left by then.
  world.Step(40);
  ASSERT_EQ(onSensor->Count("TriggerEnter"), 1);
  EXPECT_EQ(onSensor->notes[0].other, "Post");
  EXPECT_EQ(onSensor->Count("TriggerExit"), 1) << "and out again on the far side";
  ASSERT_EQ(onZone->Count("TriggerEnter"), 1);
  EXPECT_EQ(onZone->notes[0].other, "Ball");
  EXPECT_EQ(Names(physics().OverlapBoxAll({0.0f, 5.0f}, {0.1f, 0.1f}, 0.0f)), (Strings{"Ball", "Zone"}));
}
