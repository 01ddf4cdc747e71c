/*
 * Checks that look-ups by tag give the right objects in the right order while tags change, objects
 * are copied or destroyed, and the scene is replaced. The first test retags three objects step by
 * step and compares names after each step. The second follows a template through its copies, a
 * destruction at the end of a frame and a change of scene. Results are compared as ordered lists,
 * so a wrong order fails as well as a wrong set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/test_world.h"

using engine::GameObject;
using engine::TestWorld;
using Strings = std::vector<std::string>;

namespace {
// Turns objects into names, so that a failed comparison prints something readable instead of
// addresses.
Strings Names(const std::vector<GameObject*>& objects) {
  Strings out;
  for (const GameObject* o : objects) out.push_back(o->name());
  return out;
}
}  // namespace

// Look-ups by tag read an index the scene keeps as objects gain and lose tags, are copied and
// destroyed; they answer as a scan of the scene in creation order would.
TEST(TagIndex, FollowsTagChangesInCreationOrder) {
  TestWorld world;
  engine::Engine& e = world.engine();
  GameObject* a = world.Create("A");
  GameObject* b = world.Create("B");
  GameObject* c = world.Create("C", b->transform());
  c->tag("Enemy");
  a->tag("Enemy");  // tagged later, created first: still found first
  EXPECT_EQ(e.FindWithTag("Enemy"), a);
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Enemy")), (Strings{"A", "C"}));

  struct Case {
    const char* what;
    GameObject* object;
    std::string tag;
    Strings enemies;
    Strings players;
  };
  // The cases build on each other and must run in this order. A starts as Enemy with C; retagged
  // as Player it leaves C alone there. B then joins the enemies ahead of C, having been created
  // before it, and leaves again with the default tag.
  const Case cases[] = {
      {"the same tag again", a, "Enemy", {"A", "C"}, {}},
      {"retagged", a, "Player", {"C"}, {"A"}},
      {"tagged in between", b, "Enemy", {"B", "C"}, {"A"}},
      {"back to the default", b, std::string(GameObject::kDefaultTag), {"C"}, {"A"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.object->tag(k.tag);
    EXPECT_EQ(Names(e.FindGameObjectsWithTag("Enemy")), k.enemies);
    EXPECT_EQ(Names(e.FindGameObjectsWithTag("Player")), k.players);
  }
  EXPECT_EQ(Names(e.FindGameObjectsWithTag("Untagged")), (Strings{"B"})) << "the default tag is found too";
  EXPECT_EQ(e.FindWithTag("Nobody"), nullptr);

  // Switched off (itself or through a parent): kept, but not found.
  b->SetActive(false);
  // C is the one Enemy left and sits under B, so switching off the parent is enough to hide it.
  // Switching B on again brings C back without setting its tag anew.
  EXPECT_EQ(e.FindWithTag("Enemy"), nullptr);
  b->SetActive(true);
  EXPECT_EQ(e.FindWithTag("Enemy"), c);
}

TEST(TagIndex, CopiesDestructionAndSceneChanges) {
  TestWorld world;
  engine::Engine& e = world.engine();
  GameObject* fighter = e.CreateTemplate("Fighter");
  fighter->tag("Enemy");
  e.CreateObject("Weapon", fighter->transform())->tag("Weapon");
  EXPECT_EQ(e.FindWithTag("Enemy"), nullptr) << "templates are not in the scene";

  GameObject* first = e.Instantiate(fighter);
  GameObject* second = e.Instantiate(fighter);
  EXPECT_EQ(e.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{first, second}));
  EXPECT_EQ(e.FindGameObjectsWithTag("Weapon").size(), 2u) << "the copied children keep their tags";

  e.Destroy(first);
  EXPECT_EQ(e.FindWithTag("Enemy"), first) << "destruction waits for the end of the frame";
  world.Step();
  EXPECT_EQ(e.FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{second}));
  EXPECT_EQ(e.FindGameObjectsWithTag("Weapon").size(), 1u);

  // Building the next scene takes the old copies out of the index, but the template outlives the
  // change: it can still be instantiated below, and the new copy is found by its tag.
  world.Build([](engine::Engine& en) { en.CreateObject("Newcomer")->tag("Player"); }, "Next");
  EXPECT_EQ(e.FindWithTag("Enemy"), nullptr);
  ASSERT_NE(e.FindWithTag("Player"), nullptr);
  EXPECT_EQ(e.FindWithTag("Player")->name(), "Newcomer");
  EXPECT_EQ(e.Instantiate(fighter)->tag(), "Enemy");
  EXPECT_NE(e.FindWithTag("Enemy"), nullptr);
}
