/*
 * Checks which behaviours hear a contact, when they hear it and what they are told. Tests build a
 * small scene, step it, and read the notes that ContactRecorder components kept. Two small
 * behaviours act from inside a contact handler, one destroying its own object and one adding a
 * component, to show that delivery copes with both. Positions and speeds are chosen so that a
 * known number of steps brings shapes together or apart.
 */
#include <gtest/gtest.h>

#include "physics_helpers.h"

using engine::GameObject;
using engine::Ref;
using engine::Rigidbody2D;
using engine::TestWorld;
using physicstest::BodyOf;
using physicstest::ContactRecorder;
using physicstest::kStep;
using physicstest::MakeBody;
using physicstest::MakeBox;

namespace {

// Picks itself up the way a coin does: a "Character" touching its trigger destroys the coin's root.
class Pickup : public engine::Behaviour {
  ENGINE_COMPONENT(Pickup)
 public:
  int* picked = nullptr;  // outlives the coin
  void OnTriggerEnter2D(const engine::Contact2D& contact) override {
    if (contact.tag != "Character") return;
    ++*picked;
    // Destroys the parent, not just this child, so the coin's body goes along with its trigger.
    // The component must therefore sit on a child object.
    engine().Destroy(transform()->parent()->gameObject());
  }
};

}  // namespace

class ContactsTest : public ::testing::Test {
 protected:
  // One step advances 0.02 of time, as the distances in the tests show: 20 steps at speed 5 cover
  // 2 units.
  TestWorld world{1, kStep};
};

TEST_F(ContactsTest, CollisionsReachTheCollidersObjectAndTheBodysObjectWithTheOtherTag) {
  GameObject* fighter = nullptr;
  GameObject* feet = nullptr;
  GameObject* ground = nullptr;
  ContactRecorder* onBody = nullptr;
  ContactRecorder* onFeet = nullptr;
  ContactRecorder* onGround = nullptr;
  ContactRecorder* switchedOff = nullptr;
  world.Build([&](engine::Engine& e) {
    ground = MakeBox(e, "Ground", {0.0f, -0.5f}, {20.0f, 1.0f});
    ground->tag("Ground");
    onGround = ground->AddComponent<ContactRecorder>();
    fighter = e.CreateObject("Fighter");
    fighter->tag("Character");
    fighter->transform()->position({0.0f, 1.0f, 0.0f});
    // The body has no collider of its own; its shape comes from the child "Feet" below.
    fighter->AddComponent<Rigidbody2D>()->mass(60.0f);
    onBody = fighter->AddComponent<ContactRecorder>();
    // Sits on the same object as onBody, so being disabled is the one thing that can keep it from
    // hearing the contact.
    switchedOff = fighter->AddComponent<ContactRecorder>();
    switchedOff->enabled(false);
    feet = e.CreateObject("Feet", fighter->transform());
    feet->transform()->localPosition({0.0f, -0.25f, 0.0f});
    feet->AddComponent<engine::BoxCollider2D>()->size({0.5f, 0.5f});
    onFeet = feet->AddComponent<ContactRecorder>();
  });
  world.Step(60);

  // One note after 60 steps: a contact that goes on resting is not reported again.
  ASSERT_EQ(onFeet->notes.size(), 1u);
  EXPECT_EQ(onFeet->notes[0].kind, "CollisionEnter");
  EXPECT_EQ(onFeet->notes[0].other, "Ground");
  EXPECT_EQ(onFeet->notes[0].tag, "Ground");
  EXPECT_EQ(onFeet->notes[0].own, "Feet");
  ASSERT_EQ(onBody->notes.size(), 1u) << "the body's object hears its child collider's contact too";
  EXPECT_EQ(onBody->notes[0].tag, "Ground");
  EXPECT_EQ(onBody->notes[0].own, "Feet");
  ASSERT_EQ(onGround->notes.size(), 1u);
  EXPECT_EQ(onGround->notes[0].other, "Feet");
  EXPECT_TRUE(switchedOff->notes.empty()) << "a disabled behaviour hears nothing";
  // The fighter rests on the ground by its feet: the child collider belongs to the parent's body.
  EXPECT_EQ(feet->GetComponent<engine::Collider2D>()->attachedRigidbody(), BodyOf(fighter));
  // The ground's top is at -0.5 + 0.5 = 0. The feet reach 0.25 + 0.25 = 0.5 below the fighter's
  // origin, so it comes to rest at y = 0.5.
  EXPECT_NEAR(fighter->transform()->position().y, 0.5f, 0.03f);

  // An impulse of mass times 300 changes the speed by 300, so three steps are plenty to lift the
  // feet off the ground.
  BodyOf(fighter)->AddForce({0.0f, 60.0f * 300.0f}, engine::ForceMode2D::Impulse);
  world.Step(3);
  EXPECT_EQ(onFeet->Count("CollisionExit"), 1);
  EXPECT_EQ(onBody->Count("CollisionExit"), 1);
  EXPECT_EQ(onGround->Count("CollisionExit"), 1);
}

TEST_F(ContactsTest, ATriggerFiresOnceOnEnteringWithTheOtherTagAndOnceOnLeaving) {
  GameObject* runner = nullptr;
  ContactRecorder* onTrigger = nullptr;
  ContactRecorder* onRunner = nullptr;
  world.Build([&](engine::Engine& e) {
    GameObject* zone = MakeBox(e, "Zone", {0.0f, 0.0f}, {1.0f, 1.0f});
    zone->GetComponent<engine::BoxCollider2D>()->isTrigger(true);
    onTrigger = zone->AddComponent<ContactRecorder>();
    runner = MakeBody(e, "Runner", {-2.0f, 0.0f}, 0.0f, {0.5f, 0.5f});
    runner->tag("Character");
    BodyOf(runner)->velocity({5.0f, 0.0f});
    onRunner = runner->AddComponent<ContactRecorder>();
  });
  world.Step(20);  // from x = -2 to x = 0: inside the zone
  ASSERT_EQ(onTrigger->notes.size(), 1u);
  EXPECT_EQ(onTrigger->notes[0].kind, "TriggerEnter");
  EXPECT_EQ(onTrigger->notes[0].tag, "Character");
  EXPECT_EQ(onTrigger->notes[0].other, "Runner");
  ASSERT_EQ(onRunner->notes.size(), 1u) << "both sides of a trigger contact hear it";
  EXPECT_EQ(onRunner->notes[0].kind, "TriggerEnter");
  // The zone was given no tag, so the runner reads the default one.
  EXPECT_EQ(onRunner->notes[0].tag, "Untagged");
  EXPECT_NEAR(BodyOf(runner)->velocity().x, 5.0f, 1e-5f) << "a trigger does not push";
  // Another 2 units take the runner to x = 2, well past the zone's right edge at 0.5.
  world.Step(20);
  EXPECT_EQ(onTrigger->Count("TriggerEnter"), 1);
  EXPECT_EQ(onTrigger->Count("TriggerExit"), 1);
}

TEST_F(ContactsTest, AHandlerThatDestroysItsObjectIsSafeAndTheBodyIsGone) {
  GameObject* coin = nullptr;
  int picked = 0;
  GameObject* enemy = nullptr;
  GameObject* player = nullptr;
  world.Build([&](engine::Engine& e) {
    // Coin: a body at rest, a trigger child that does the picking up.
    coin = e.CreateObject("Coin");
    coin->AddComponent<Rigidbody2D>()->gravityScale(0.0f);
    GameObject* child = e.CreateObject("CoinTrigger", coin->transform());
    auto* trigger = child->AddComponent<engine::CircleCollider2D>();
    trigger->radius(0.3f);
    trigger->isTrigger(true);
    child->AddComponent<Pickup>()->picked = &picked;
    enemy = MakeBody(e, "Enemy", {0.0f, 3.0f}, 0.0f, {0.5f, 0.5f});
    enemy->tag("Enemy");
    // In the 60 steps below the enemy falls 6 units, from y = 3 to y = -3, straight through the
    // coin at the origin.
    BodyOf(enemy)->velocity({0.0f, -5.0f});
    player = MakeBody(e, "Player", {-3.0f, 0.0f}, 0.0f, {0.5f, 0.5f});
    player->tag("Character");
  });
  auto& physics = engine::PhysicsWorld::Of(world.engine());
  // Counted after the scene is built, so the coin's body is included and its removal shows as one
  // fewer.
  const int bodies = physics.bodyCount();
  world.Step(60);
  EXPECT_EQ(picked, 0) << "an enemy passing through leaves the coin in place";
  // Taken while the coin is alive; it turns false once the object is destroyed, which the raw
  // pointer could not tell.
  Ref<GameObject> coinRef(coin);
  // The player stood still until now, so the enemy met the coin alone. 40 steps take the player 4
  // units, from x = -3 to x = 1, across the coin.
  BodyOf(player)->velocity({5.0f, 0.0f});
  world.Step(40);
  EXPECT_EQ(picked, 1);
  EXPECT_FALSE(coinRef);
  EXPECT_EQ(physics.bodyCount(), bodies - 1);
  // The player is still within this circle, so the names are checked rather than expecting no
  // hits.
  for (const std::string& name : physicstest::Names(physics.OverlapCircleAll({0.0f, 0.0f}, 2.0f)))
    EXPECT_NE(name, "CoinTrigger");
}

// Adds a recorder to its own object on its first contact: the newcomer hears only what follows.
class Recruiter : public engine::Behaviour {
  ENGINE_COMPONENT(Recruiter)
 public:
  ContactRecorder* recruit = nullptr;
  void OnCollisionEnter2D(const engine::Contact2D&) override {
    // The guard keeps later contacts from adding a second recorder. This runs while the object's
    // behaviours are being told of the contact, so the list of components grows in the middle of a
    // delivery.
    if (!recruit) recruit = gameObject()->AddComponent<ContactRecorder>();
  }
};

TEST_F(ContactsTest, ABehaviourAddedWhileAContactIsDeliveredHearsTheContactsAfterIt) {
  GameObject* faller = nullptr;
  Recruiter* recruiter = nullptr;
  ContactRecorder* after = nullptr;
  world.Build([&](engine::Engine& e) {
    MakeBox(e, "Ground", {0.0f, -0.5f}, {20.0f, 1.0f});
    faller = MakeBody(e, "Faller", {0.0f, 1.0f}, 1.0f, {0.5f, 0.5f});
    recruiter = faller->AddComponent<Recruiter>();
    // Added after the recruiter, so it is still waiting for the contact when the recruiter adds
    // its newcomer. It must be neither skipped nor told twice.
    after = faller->AddComponent<ContactRecorder>();
  });
  world.Step(60);
  ASSERT_NE(recruiter->recruit, nullptr);
  EXPECT_TRUE(recruiter->recruit->notes.empty()) << "added during the delivery of that very contact";
  EXPECT_EQ(after->Count("CollisionEnter"), 1) << "a behaviour after the one adding still hears it";
  // Throws the faller upwards so the contact ends; this is the first event the newcomer can hear,
  // and both recorders must get it once.
  BodyOf(faller)->velocity({0.0f, 10.0f});
  world.Step(10);
  EXPECT_EQ(recruiter->recruit->Count("CollisionExit"), 1);
  EXPECT_EQ(after->Count("CollisionExit"), 1);
}

// A contact can end outside a step, when game code removes a collider: the other side hears it
// after the next step, by which time the removed object is gone and its handle reads none.
TEST_F(ContactsTest, AContactEndedByARemovedObjectIsHeardAfterTheNextStep) {
  GameObject* box = nullptr;
  ContactRecorder* onGround = nullptr;
  world.Build([&](engine::Engine& e) {
    GameObject* ground = MakeBox(e, "Ground", {0.0f, -0.5f}, {20.0f, 1.0f});
    onGround = ground->AddComponent<ContactRecorder>();
    box = MakeBody(e, "Box", {0.0f, 0.5f}, 1.0f);
    box->tag("Crate");
  });
  world.Step(30);
  ASSERT_EQ(onGround->Count("CollisionEnter"), 1);
  // Destruction is deferred: the box still takes part in the next step, so no exit is heard there,
  // and the step after it delivers the exit.
  world.engine().Destroy(box);
  world.Step();  // the box goes at the end of this frame
  EXPECT_EQ(onGround->Count("CollisionExit"), 0);
  world.Step();
  ASSERT_EQ(onGround->Count("CollisionExit"), 1);
  EXPECT_EQ(onGround->notes.back().other, "") << "the box is gone";
  EXPECT_EQ(onGround->notes.back().tag, "Crate") << "as it was when the contact ended";
}
