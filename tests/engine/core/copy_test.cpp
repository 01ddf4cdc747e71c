/*
 * Checks what Instantiate makes of a whole object tree. The fixture builds a template, Sword with
 * child Hilt and grandchild Gem, and hangs behaviours on it whose handles point both into the tree
 * and out of it. The tests then copy the tree, from the template or from a live copy, and compare
 * where the handles lead. Scene lifetime matters as well: the template outlives a scene change,
 * while the outside object does not.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "probe.h"

using engine::GameObject;
using engine::Ref;
using engine::TestWorld;
using engine::Transform;

namespace {

// Holds handles of every kind so a copy's remapping can be checked.
class Wiring : public engine::Behaviour {
  ENGINE_COMPONENT(Wiring)
 public:
  int hitPoints = 3;
  std::string label = "blade";
  Ref<GameObject> inside;       // a child of the copied tree
  Ref<Transform> insideTransform;
  Ref<Wiring> sibling;          // a behaviour elsewhere in the tree
  Ref<GameObject> outside;      // an object outside the tree
  std::vector<Ref<GameObject>> list;
  Ref<GameObject> self;
  // Stays empty on a behaviour whose Awake has not run, which is how the test shows that the
  // template itself was not created.
  Ref<GameObject> seenAwake;
  void Awake() override { seenAwake = gameObject(); }
};

}  // namespace

class CopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Belongs to the scene, while the Sword tree below is a template kept apart from it, so a
    // scene change removes one and not the other.
    world.Build([&](engine::Engine& e) { outside = e.CreateObject("Outside"); });
    root = world.engine().CreateTemplate("Sword");
    root->tag("Weapon");
    root->layer(8);
    child = world.engine().CreateObject("Hilt", root->transform());
    // The local offset should survive copying: with the copy placed at x = 3 the Hilt ends up at 3
    // + 0.5 = 3.5.
    child->transform()->localPosition({0.5f, 0.0f, 0.0f});
    grandchild = world.engine().CreateObject("Gem", child->transform());
    // Switched off so that the copy has an active flag other than the usual one to carry over.
    grandchild->SetActive(false);
    rootWiring = root->AddComponent<Wiring>();
    childWiring = child->AddComponent<Wiring>();
    rootWiring->inside = grandchild;
    rootWiring->insideTransform = child->transform();
    rootWiring->sibling = childWiring;
    rootWiring->outside = outside;
    // One handle of each sort in the same list, so every element has to be judged by itself.
    rootWiring->list = {Ref<GameObject>(child), Ref<GameObject>(outside)};
    rootWiring->self = root;
    // Differs from the default of 3, so a freshly constructed behaviour cannot pass for a copied
    // one.
    rootWiring->hitPoints = 7;
  }
  TestWorld world;
  GameObject* outside = nullptr;
  GameObject* root = nullptr;
  GameObject* child = nullptr;
  GameObject* grandchild = nullptr;
  Wiring* rootWiring = nullptr;
  Wiring* childWiring = nullptr;
};

TEST_F(CopyTest, HandlesInsideTheTreePointIntoTheCopyAndOutwardOnesStay) {
  // glm's quaternion constructor takes w first, so this is the identity rotation.
  GameObject* copy = world.engine().Instantiate(root, {3.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  auto* w = copy->GetComponent<Wiring>();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w, rootWiring);
  GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
  GameObject* copyGem = copyChild->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(w->inside.get(), copyGem);
  EXPECT_EQ(w->insideTransform.get(), copyChild->transform());
  EXPECT_EQ(w->sibling.get(), copyChild->GetComponent<Wiring>());
  EXPECT_EQ(w->outside.get(), outside);
  ASSERT_EQ(w->list.size(), 2u);
  EXPECT_EQ(w->list[0].get(), copyChild);
  EXPECT_EQ(w->list[1].get(), outside);
  EXPECT_EQ(w->self.get(), copy);
  EXPECT_EQ(w->seenAwake.get(), copy) << "created at once, in the copy";
  // Values, names, tags, layers and active flags come along; the pose is the one asked for.
  EXPECT_EQ(w->hitPoints, 7);
  EXPECT_EQ(copy->name(), "Sword");
  EXPECT_EQ(copy->tag(), "Weapon");
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_FALSE(copyGem->activeSelf());
  EXPECT_FLOAT_EQ(copy->transform()->position().x, 3.0f);
  EXPECT_FLOAT_EQ(copyChild->transform()->position().x, 3.5f);
  // The template is untouched and never created.
  EXPECT_EQ(rootWiring->inside.get(), grandchild);
  EXPECT_EQ(rootWiring->seenAwake.get(), nullptr);
  EXPECT_TRUE(root->isTemplate());
  EXPECT_FALSE(copy->isTemplate());
}

TEST_F(CopyTest, CopiesTakeTheTemplatesCurrentValues) {
  // Changed after SetUp, so the copy must read the template as it stands when Instantiate is
  // called.
  rootWiring->label = "changed at run time";
  GameObject* copy = world.engine().Instantiate(root);
  EXPECT_EQ(copy->GetComponent<Wiring>()->label, "changed at run time");
}

TEST_F(CopyTest, LiveObjectsCopyTooAndCopiesUnderAParentKeepTheirLocalPose) {
  // A live copy that now serves as the original for the second one, in place of the template.
  GameObject* first = world.engine().Instantiate(root);
  GameObject* holder = world.Create("Hand");
  holder->transform()->position({10.0f, 0.0f, 0.0f});
  GameObject* second = world.engine().Instantiate(first, holder->transform());
  EXPECT_EQ(second->transform()->parent(), holder->transform());
  // The root's local position is the origin, so under a parent at x = 10 it lands at 10.
  EXPECT_FLOAT_EQ(second->transform()->position().x, 10.0f);
  auto* w = second->GetComponent<Wiring>();
  // Must lead to the second copy, not back to the first or to the template.
  EXPECT_EQ(w->self.get(), second);
  EXPECT_EQ(w->outside.get(), outside);
  // Walks up from the Gem through the Hilt to the root, which shows that the handle landed in the
  // second copy's own tree.
  EXPECT_EQ(w->inside->transform()->parent()->parent(), second->transform());
}

TEST_F(CopyTest, TemplatesOutliveSceneChanges) {
  world.Build([](engine::Engine&) {}, "Other");
  // Sword, Hilt and Gem are all still stored after the scene was replaced.
  EXPECT_EQ(world.engine().templateStore().objects().size(), 3u);
  GameObject* copy = world.engine().Instantiate(root);
  // A handle whose object has gone gives null in the copy too, instead of a dangling pointer.
  EXPECT_EQ(copy->GetComponent<Wiring>()->outside.get(), nullptr) << "its scene has gone";
}

TEST(Copy, EmptyOriginalLogsAndGivesNothing) {
  TestWorld world;
  EXPECT_EQ(world.engine().Instantiate(nullptr), nullptr);
  // A null original is reported in one log line and returns null, so callers have to check the
  // result.
  EXPECT_EQ(world.log().Count("Instantiate"), 1);
}
