/*
 * Transforms are checked as a tree of local poses whose world poses are worked out through the
 * parents, together with the lookups that walk the same tree. Writes mark what they affect:
 * poseChanged flags for physics, notes for a TransformWatch, and world matrices that have to be
 * worked out again. The tests therefore mix writes, reads, reparenting, physics write-backs and
 * the frame sweep in different orders, and compare the results with positions worked out by hand
 * or with a matrix product built afresh. Where a test clears flags or takes notes between steps,
 * what follows shows the effect of the next write alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/backends/headless/test_world.h"

using engine::GameObject;
using engine::TestWorld;
using engine::Transform;

namespace {
// Compares by component with a small tolerance, since angles pass through float sines and cosines
// and seldom come out exact.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, WorldPoseComposesThroughParents) {
  TestWorld world;
  GameObject* parent = world.Create("Parent");
  GameObject* child = world.Create("Child", parent->transform());
  parent->transform()->position({2, 0, 0});
  parent->transform()->localEulerAngles({0, 0, 90});
  parent->transform()->localScale({2, 2, 1});
  child->transform()->localPosition({1, 0, 0});
  // The child's (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0), then moved by
  // the parent's (2, 0, 0) to (2, 2, 0).
  ExpectNear(child->transform()->position(), {2, 2, 0});
  ExpectNear(child->transform()->lossyScale(), {2, 2, 1});
  ExpectNear(child->transform()->eulerAngles(), {0, 0, 90});
  child->transform()->position({0, 0, 0});
  // Setting a world position runs the chain backwards: (0, 0, 0) less (2, 0, 0) is (-2, 0, 0),
  // turned back by 90 degrees (0, 2, 0), and halved by the scale (0, 1, 0).
  ExpectNear(child->transform()->localPosition(), {0, 1, 0});
  ExpectNear(parent->transform()->InverseTransformPoint(parent->transform()->TransformPoint({3, 4, 5})), {3, 4, 5});
}

TEST(Transform, EulerAnglesRoundTripInZThenXThenYOrder) {
  struct Case {
    glm::vec3 euler;
  };
  // At 270 degrees about x, turns about y and z fall together and many angle triples mean one
  // rotation. So the rotations are compared, not the angles.
  for (Case c : {Case{{0, 0, 45}}, Case{{30, 0, 0}}, Case{{0, 180, 0}}, Case{{10, 20, 30}}, Case{{270, 90, 0}}}) {
    const glm::quat q = Transform::EulerToQuat(c.euler);
    const glm::quat back = Transform::EulerToQuat(Transform::QuatToEuler(q));
    // q and -q are the same rotation, so a dot product of -1 is as good a match as 1.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
  // About y by 180: the x axis points the other way, as a mirrored sprite would.
  ExpectNear(Transform::EulerToQuat({0, 180, 0}) * glm::vec3(1, 0, 0), {-1, 0, 0});
  // -90 about x turns up into forward (the blood spray points into the screen's depth).
  ExpectNear(Transform::EulerToQuat({-90, 0, 0}) * glm::vec3(0, 1, 0), {0, 0, -1});
}

// Turns about z alone take a shorter way; the quaternion must be the general one bit for bit
// (zero signs included), or replays of recorded matches would drift.
TEST(Transform, TurnsAboutZAloneGiveTheGeneralQuaternionExactly) {
  auto general = [](const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts first, which gives the order z, x, y.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  };
  // The first seven have x and y equal to zero, some of them as -0.0f, which compares equal to
  // zero but can flip the sign of a zero in the product. The last two turn about y or x as well
  // and need the general way.
  for (const glm::vec3& euler : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 37.5f), glm::vec3(0, 0, -90), glm::vec3(0, 0, 180),
                                glm::vec3(0, 0, -0.0f), glm::vec3(-0.0f, 0, 45), glm::vec3(0, -0.0f, -45),
                                glm::vec3(0, 180, 30), glm::vec3(10, 0, 0)}) {
    const glm::quat fast = Transform::EulerToQuat(euler);
    const glm::quat slow = general(euler);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(fast[i], slow[i]) << euler.x << "," << euler.y << "," << euler.z << " [" << i << "]";
      // EXPECT_EQ takes 0.0f and -0.0f as equal, so the sign bits need a check of their own.
      EXPECT_EQ(std::signbit(fast[i]), std::signbit(slow[i])) << euler.x << "," << euler.y << "," << euler.z;
    }
  }
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
  TestWorld world;
  GameObject* a = world.Create("A");
  GameObject* b = world.Create("B");
  GameObject* item = world.Create("Item");
  a->transform()->position({5, 0, 0});
  b->transform()->position({0, 3, 0});
  item->transform()->position({1, 1, 0});
  item->transform()->SetParent(a->transform());
  ExpectNear(item->transform()->position(), {1, 1, 0});
  // The world position (1, 1, 0) less the parent's (5, 0, 0) leaves (-4, 1, 0).
  ExpectNear(item->transform()->localPosition(), {-4, 1, 0});
  item->transform()->SetParent(b->transform(), false);
  ExpectNear(item->transform()->localPosition(), {-4, 1, 0});
  // With false the local values stay and the item jumps: (0, 3, 0) plus (-4, 1, 0) is (-4, 4, 0).
  ExpectNear(item->transform()->position(), {-4, 4, 0});
  // No cycles.
  b->transform()->SetParent(item->transform());
  // The item already hangs under b, so putting b under the item would close a loop, and any walk
  // up the parents would never end. The call leaves b without a parent.
  EXPECT_EQ(b->transform()->parent(), nullptr);
}

// Physics reads poseChanged to know which bodies and colliders to move; a move must reach every
// descendant whatever the state of their world matrices, which are brought up to date lazily.
TEST(Transform, AMoveRaisesThePoseOfTheMovedTransformAndEveryDescendantOnly) {
  TestWorld world;
  GameObject* root = world.Create("Root");
  GameObject* arm = world.Create("Arm", root->transform());
  GameObject* hand = world.Create("Hand", arm->transform());
  arm->transform()->localPosition({1, 0, 0});
  hand->transform()->localPosition({1, 0, 0});
  Transform* all[] = {root->transform(), arm->transform(), hand->transform()};
  auto clearAll = [&] {
    for (Transform* t : all) t->ClearPoseChanged();
  };
  auto raised = [&] {
    return std::vector<bool>{all[0]->poseChanged(), all[1]->poseChanged(), all[2]->poseChanged()};
  };

  struct Case {
    int moved;
    std::vector<bool> raised;
  };
  for (const Case& c : {Case{0, {true, true, true}}, Case{1, {false, true, true}}, Case{2, {false, false, true}}}) {
    clearAll();
    // Adds to the present local position, so the write is a real change in each case. The three
    // cases together lift the hand by 3, one from each link, which gives the (2, 3, 0) read after
    // the loop.
    all[c.moved]->localPosition(all[c.moved]->localPosition() + glm::vec3(0, 1, 0));
    EXPECT_EQ(raised(), c.raised) << "moving " << c.moved;
  }

  // A second move before anything reads a world matrix: the hand's pose was cleared in between.
  ExpectNear(hand->transform()->position(), {2, 3, 0});
  clearAll();
  root->transform()->position({5, 0, 0});
  // The hand's matrix is still out of date from the move to x = 5 when its flag is cleared. A walk
  // that skipped children already out of date would miss the hand on the next move, and physics
  // would leave its collider behind.
  hand->transform()->ClearPoseChanged();
  root->transform()->position({7, 0, 0});
  EXPECT_TRUE(hand->transform()->poseChanged());
  // x is 7 + 1 + 1. y is 0 for the root, which was just placed at y = 0, plus 1 each for arm and
  // hand.
  ExpectNear(hand->transform()->position(), {9, 2, 0});
  arm->transform()->localEulerAngles({0, 0, 90});
  // The arm sits at (8, 1, 0), and its turn takes the hand's local (1, 1, 0) to (-1, 1, 0), so the
  // hand lands at (7, 2, 0).
  ExpectNear(hand->transform()->position(), {7, 2, 0});

  // Reparenting moves the pose too.
  clearAll();
  hand->transform()->SetParent(root->transform());
  EXPECT_EQ(raised(), (std::vector<bool>{false, false, true}));
}

TEST(Transform, APoseWrittenBackByPhysicsRaisesOnlyTheDescendants) {
  TestWorld world;
  GameObject* body = world.Create("Body");
  GameObject* sensor = world.Create("Sensor", body->transform());
  sensor->transform()->localPosition({0, 1, 0});
  body->transform()->ClearPoseChanged();
  sensor->transform()->ClearPoseChanged();

  body->transform()->SetWorldPoseFromPhysics({3, 0, 0}, Transform::EulerToQuat({0, 0, 90}));
  // The new pose came from physics, so the body's flag stays down and the pose is not handed back
  // as if the game had moved it. The sensor was carried along and has to be told.
  EXPECT_FALSE(body->transform()->poseChanged());
  EXPECT_TRUE(sensor->transform()->poseChanged());
  // The local (0, 1, 0) turned by 90 degrees is (-1, 0, 0), and the body is at x = 3.
  ExpectNear(sensor->transform()->position(), {2, 0, 0});
  ExpectNear(body->transform()->localEulerAngles(), {0, 0, 90});

  // glm's constructor takes w first, so this is the identity rotation.
  const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
  body->transform()->SetWorldPoseFromPhysics({4, 0, 0}, upright);
  ExpectNear(sensor->transform()->position(), {4, 1, 0});
  sensor->transform()->ClearPoseChanged();
  body->transform()->SetWorldPoseFromPhysics({4, 0, 0}, upright);
  EXPECT_FALSE(sensor->transform()->poseChanged()) << "the same pose again moves nothing";
  EXPECT_FALSE(body->transform()->poseChanged());
}

TEST(Transform, ChildrenAreOrderedAndFoundByPath) {
  TestWorld world;
  GameObject* body = world.Create("Body");
  GameObject* armL = world.Create("ArmL", body->transform());
  GameObject* armR = world.Create("ArmR", body->transform());
  GameObject* forearm = world.Create("ForearmR", armR->transform());
  EXPECT_EQ(body->transform()->GetChild(0), armL->transform());
  // Sibling indices count from 0 in the order of creation until a sibling is moved; moving one
  // shifts the others, as ArmL shows below.
  EXPECT_EQ(armR->transform()->GetSiblingIndex(), 1);
  armR->transform()->SetAsFirstSibling();
  EXPECT_EQ(body->transform()->GetChild(0), armR->transform());
  EXPECT_EQ(armL->transform()->GetSiblingIndex(), 1);
  armR->transform()->SetAsLastSibling();
  EXPECT_EQ(armR->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(body->transform()->Find("ArmR/ForearmR"), forearm->transform());
  // A path is matched name by name downwards, and one missing step makes the whole result null.
  EXPECT_EQ(body->transform()->Find("ArmR/Nothing"), nullptr);
  EXPECT_EQ(body->transform()->childCount(), 2);
  // An index past the last child gives null, so callers can test the result.
  EXPECT_EQ(body->transform()->GetChild(5), nullptr);
}

namespace {
struct Marker : engine::Behaviour {
  ENGINE_COMPONENT(Marker)
 public:
  // Tells the tests which object a found component came from.
  int value = 0;
};
struct OtherMarker : engine::Behaviour {
  ENGINE_COMPONENT(OtherMarker)
};
}  // namespace

TEST(Lookups, ComponentsOnParentsChildrenAndInTheScene) {
  TestWorld world;
  GameObject *root = nullptr, *mid = nullptr, *leaf = nullptr, *off = nullptr;
  world.Build([&](engine::Engine& e) {
    root = e.CreateObject("Root");
    root->tag("Character");
    root->AddComponent<Marker>()->value = 1;
    mid = e.CreateObject("Mid", root->transform());
    // Made before Leaf, so it is Mid's first child. That is why the search that includes inactive
    // objects finds 3 before it gets to 2.
    off = e.CreateObject("Off", mid->transform());
    off->AddComponent<Marker>()->value = 3;
    off->AddComponent<OtherMarker>();
    off->SetActive(false);
    leaf = e.CreateObject("Leaf", mid->transform());
    leaf->AddComponent<Marker>()->value = 2;
  });
  EXPECT_EQ(leaf->GetComponentInParent<Marker>()->value, 2) << "the object itself first";
  EXPECT_EQ(mid->GetComponentInParent<Marker>()->value, 1);
  EXPECT_EQ(mid->GetComponentInChildren<Marker>()->value, 2) << "switched-off children are skipped";
  EXPECT_EQ(mid->GetComponentInChildren<Marker>(true)->value, 3);
  // Root's own marker counts too: 1 and 2 are active, and 3 joins only when inactive ones are
  // asked for.
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 3u);
  EXPECT_EQ(mid->GetComponentInChildren<OtherMarker>(), nullptr);
  EXPECT_EQ(world.engine().FindWithTag("Character"), root);
  EXPECT_EQ(world.engine().FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(world.engine().FindObjectOfType<OtherMarker>(), nullptr);
  EXPECT_NE(world.engine().FindObjectOfType<OtherMarker>(true), nullptr);
  EXPECT_EQ(world.engine().FindObjectsOfType<Marker>().size(), 2u);
  EXPECT_EQ(world.engine().FindObjectsOfType<Marker>(true).size(), 3u);
  // Switching off the root hides its tag from the lookup, though nothing was destroyed.
  root->SetActive(false);
  EXPECT_EQ(world.engine().FindWithTag("Character"), nullptr) << "only active objects";
}

// World matrices are computed when read, from the chain as it stands then: every read after any
// write, at any depth, must see the write, with no reads in between to bring anything up to date.
TEST(Transform, WorldMatricesFollowEveryWriteUpTheChainWhenRead) {
  TestWorld world;
  GameObject* root = world.Create("Root");
  GameObject* arm = world.Create("Arm", root->transform());
  GameObject* hand = world.Create("Hand", arm->transform());
  GameObject* other = world.Create("Other");
  arm->transform()->localPosition({1, 0, 0});
  hand->transform()->localPosition({1, 0, 0});
  ExpectNear(hand->transform()->position(), {2, 0, 0});

  // `hand` is the world position expected after the write. The cases run on one tree and build on
  // each other, so their order matters.
  struct Case {
    const char* what;
    std::function<void()> write;
    glm::vec3 hand;
  };
  const Case cases[] = {
      {"root moved", [&] { root->transform()->position({3, 0, 0}); }, {5, 0, 0}},
      {"root moved twice", [&] { root->transform()->position({4, 0, 0}); root->transform()->Translate({1, 0, 0}); },
       {7, 0, 0}},
      {"middle turned", [&] { arm->transform()->localEulerAngles({0, 0, 90}); }, {6, 1, 0}},
      {"root scaled", [&] { root->transform()->localScale({2, 2, 1}); }, {7, 2, 0}},
      {"root turned about y", [&] { root->transform()->localEulerAngles({0, 180, 0}); }, {3, 2, 0}},
      {"reparented, world pose kept", [&] { hand->transform()->SetParent(other->transform()); }, {3, 2, 0}},
      {"new parent moved", [&] { other->transform()->position({0, -2, 0}); }, {3, 0, 0}},
      {"reparented, local pose kept", [&] { hand->transform()->SetParent(arm->transform(), false); }, {7, 6, 0}},
      {"moved by physics", [&] { root->transform()->SetWorldPoseFromPhysics({0, 0, 0}, glm::quat(1, 0, 0, 0)); },
       {-2, 6, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.write();
    // Root scaled, for example: the arm's (1, 0, 0) becomes (2, 0, 0), the hand's turned (0, 1, 0)
    // becomes (0, 2, 0), and with the root at x = 5 the hand is at (7, 2, 0). After the half turn
    // about y the x part flips, which gives (3, 2, 0).
    ExpectNear(hand->transform()->position(), c.hand);
    ExpectNear(hand->transform()->TransformPoint({0, 0, 0}), c.hand);
    ExpectNear(root->transform()->InverseTransformPoint(hand->transform()->position()),
               glm::vec3(glm::inverse(root->transform()->localToWorldMatrix()) * glm::vec4(c.hand, 1.0f)));
  }
}

namespace {
// Records what a watch hears.
class RecordingWatch : public engine::TransformWatch {
 public:
  std::vector<std::string> moved, gone;
  void TransformMoved(Transform& t) override { moved.push_back(t.gameObject()->name()); }
  void TransformGone(Transform& t) override { gone.push_back(t.gameObject()->name()); }
  // Both halves are needed between steps: emptying the list forgets what was heard, and clearing
  // the notes lets the same transforms be reported again.
  void Take(const std::vector<Transform*>& all) {
    moved.clear();
    for (Transform* t : all) t->ClearMoveNoted();
  }
};
}  // namespace

// Physics watches the transforms of its bodies and colliders and hears of the moves that concern
// them: of the watched one, or of an ancestor (which moves it), once until it takes the note.
TEST(Transform, AWatchHearsOfMovesAtOrAboveAWatchedTransformOnce) {
  TestWorld world;
  GameObject* root = world.Create("Root");
  GameObject* body = world.Create("Body", root->transform());
  GameObject* bone = world.Create("Bone", body->transform());
  GameObject* stranger = world.Create("Stranger");
  RecordingWatch watch;
  // Only the body is watched, which leaves the root above it, the bone below it and the stranger
  // outside.
  body->transform()->Watch(watch);
  const std::vector<Transform*> all{root->transform(), body->transform(), bone->transform(), stranger->transform()};
  using Strings = std::vector<std::string>;

  root->transform()->position({1, 0, 0});
  root->transform()->position({2, 0, 0});
  body->transform()->localScale({2, 2, 1});
  bone->transform()->localEulerAngles({0, 0, 30});  // below the watched one: moves nothing watched
  stranger->transform()->position({1, 1, 0});
  // The root's second move adds nothing because its first note still stands.
  EXPECT_EQ(watch.moved, (Strings{"Root", "Body"}));
  watch.Take(all);

  root->transform()->position({3, 0, 0});
  EXPECT_EQ(watch.moved, (Strings{"Root"})) << "heard again once the note was taken";
  watch.Take(all);

  body->layer(5);
  EXPECT_EQ(watch.moved, (Strings{"Body"})) << "a new layer counts";
  watch.Take(all);

  // Physics writing the watched one back is its own doing; its watched descendants move with it.
  body->transform()->SetWorldPoseFromPhysics({1, 1, 0}, glm::quat(1, 0, 0, 0));
  // A write-back reported to physics would make it move its own body again after each step.
  EXPECT_TRUE(watch.moved.empty());
  bone->transform()->Watch(watch);
  body->transform()->SetWorldPoseFromPhysics({2, 1, 0}, glm::quat(1, 0, 0, 0));
  // The watched bone is carried by the body, so the write-back counts now. The report names the
  // body, which was written, and not the bone.
  EXPECT_EQ(watch.moved, (Strings{"Body"}));
  watch.Take(all);
  bone->transform()->Unwatch();

  // Moved under the stranger: the old parent no longer concerns the watch, the new one does.
  body->transform()->SetParent(stranger->transform());
  EXPECT_EQ(watch.moved, (Strings{"Body"}));
  watch.Take(all);
  root->transform()->position({0, 0, 0});
  stranger->transform()->position({0, 0, 0});
  EXPECT_EQ(watch.moved, (Strings{"Stranger"}));
  // holdsWatched has to follow the body to its new parent. Left on the root, it would go on
  // reporting moves that touch nothing watched.
  EXPECT_FALSE(root->transform()->holdsWatched());
  EXPECT_TRUE(stranger->transform()->holdsWatched());

  // A noted transform that goes says so; once unwatched nothing is heard.
  GameObject* spare = world.Create("Spare");
  spare->transform()->Watch(watch);
  spare->transform()->position({1, 0, 0});
  world.engine().Destroy(spare);
  // The destruction is carried out by the step, and by then the spare still has the note from its
  // move.
  world.Step();
  EXPECT_EQ(watch.gone, (Strings{"Spare"}));
  watch.Take({root->transform(), body->transform(), bone->transform(), stranger->transform()});
  body->transform()->Unwatch();
  stranger->transform()->position({1, 0, 0});
  body->transform()->position({1, 0, 0});
  EXPECT_TRUE(watch.moved.empty());
  // Unwatching the last watched transform below the stranger takes its mark away too.
  EXPECT_FALSE(stranger->transform()->holdsWatched());
}

namespace {
// The world matrix of a transform as the product of its chain's local poses, built afresh.
glm::mat4 ChainProduct(const Transform* t) {
  glm::mat4 m(1.0f);
  // Goes from the transform up to its root and puts each parent on the left, so the hand's result
  // is Root * Arm * Hand. Within one pose the scale acts first, then the rotation, then the
  // translation. A null transform gives the identity.
  for (; t; t = t->parent())
    m = glm::scale(glm::translate(glm::mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()),
                   t->localScale()) *
        m;
  return m;
}
void ExpectMatrixNear(const glm::mat4& a, const glm::mat4& b) {
  // glm indexes a matrix by column first, then by row.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
}
}  // namespace

// World matrices are brought up to date for the whole store once a frame (before the draw); any
// write after that sweep, anywhere up the chain, must still be seen by the next read, and a
// destroyed transform's place in the store must not leak its matrix into the one that takes it.
TEST(Transform, WorldMatricesStayRightForEveryWriteAfterTheFrameSweep) {
  TestWorld world;
  GameObject* root = world.Create("Root");
  GameObject* arm = world.Create("Arm", root->transform());
  GameObject* hand = world.Create("Hand", arm->transform());
  GameObject* blade = world.Create("Blade", hand->transform());
  GameObject* other = world.Create("Other");
  GameObject* doomed = world.Create("Doomed");
  GameObject* doomedChild = world.Create("DoomedChild", doomed->transform());
  root->transform()->position({1, 2, 0});
  arm->transform()->localPosition({1, 0, 0});
  hand->transform()->localPosition({0, 1, 0});
  blade->transform()->localPosition({0.5f, 0, 0});
  other->transform()->position({-3, 0, 0});
  // A pose unlike the others, so that a matrix left behind in its place would show up at once in
  // whichever transform takes that place.
  doomed->transform()->position({40, 40, 0});
  doomed->transform()->localEulerAngles({0, 0, 30});
  doomedChild->transform()->localPosition({2, 0, 0});
  // The objects whose matrices are compared. expectAll holds this list by reference, so objects
  // that a case adds are checked from then on. The doomed pair stays out because it is destroyed
  // on the way.
  std::vector<GameObject*> live = {root, arm, hand, blade, other};
  auto expectAll = [&] {
    for (GameObject* o : live) {
      SCOPED_TRACE(o->name());
      ExpectMatrixNear(o->transform()->localToWorldMatrix(), ChainProduct(o->transform()));
    }
  };

  // Cases share the tree and leave their changes for the next one.
  struct Case {
    const char* what;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"root moved", [&] { root->transform()->position({3, -1, 0}); }},
      {"middle turned and scaled",
       [&] {
         arm->transform()->localEulerAngles({0, 0, 45});
         arm->transform()->localScale({2, 1, 1});
       }},
      {"read between two writes",
       [&] {
         (void)blade->transform()->localToWorldMatrix();
         // The blade was just read and is up to date. This write to its parent must mark it out of
         // date again, or the read that follows would return the old matrix.
         hand->transform()->localPosition({0, 2, 0});
         (void)blade->transform()->localToWorldMatrix();
         root->transform()->localEulerAngles({0, 180, 0});
       }},
      {"reparented, world pose kept", [&] { hand->transform()->SetParent(other->transform()); }},
      {"new parent moved by physics",
       [&] { other->transform()->SetWorldPoseFromPhysics({0, 5, 0}, Transform::EulerToQuat({0, 0, 90})); }},
      {"reparented, local pose kept", [&] { hand->transform()->SetParent(arm->transform(), false); }},
      {"destroyed, its places taken",
       [&] {
         world.engine().Destroy(doomed);
         // The step carries out the destruction, so the objects made next can take the freed
         // places.
         world.Step();
         GameObject* fresh = world.Create("Fresh", root->transform());
         GameObject* freshChild = world.Create("FreshChild", fresh->transform());
         // Only the child's pose is written. Fresh keeps the pose it was made with, so an old
         // matrix in its place would not be covered up by a write.
         freshChild->transform()->localPosition({0, -1, 0});
         live.push_back(fresh);
         live.push_back(freshChild);
       }},
      {"copied", [&] { live.push_back(world.engine().Instantiate(arm, other->transform())); }},
      {"made under a moved parent, nothing written", [&] { live.push_back(world.Create("Late", other->transform())); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sweep comes first so that the write falls on matrices that are all up to date. The check
    // after the write then tests reading on demand, and the one after the second sweep tests the
    // sweep itself.
    Transform::RefreshWorldMatrices();
    expectAll();
    c.write();
    expectAll();
    Transform::RefreshWorldMatrices();
    expectAll();
  }
}
