/*
 * Pins down when the engine calls a behaviour: Awake, OnEnable, Start, the updates, OnDisable and
 * OnDestroy. Probes write each call into a journal owned by the test, the world is stepped frame
 * by frame, and the checks compare positions and counts of the journal's lines. Scenes are set up
 * inside Build, where nothing is created until the callback is done, so fields may be filled in
 * after AddComponent. Some checks come before the next Step on purpose, to separate what happens
 * at once from what waits for a frame.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "probe.h"

using engine::GameObject;
using engine::Ref;
using engine::TestWorld;
using enginetest::AddProbe;
using enginetest::Journal;
using enginetest::Probe;

namespace {

// Looks up its neighbour when created; finding it proves every object existed before any Awake.
class Seeker : public engine::Behaviour {
  ENGINE_COMPONENT(Seeker)
 public:
  Journal* journal = nullptr;
  bool foundLater = false;
  void Awake() override {
    foundLater = engine().Find("Later") != nullptr;
    journal->lines.push_back("Seeker.Awake");
  }
  void Start() override { journal->lines.push_back("Seeker.Start"); }
};

// Spawns a copy of a template during its frame update, once.
class Spawner : public engine::Behaviour {
  ENGINE_COMPONENT(Spawner)
 public:
  Ref<GameObject> original;
  Ref<GameObject> spawned;
  Journal* journal = nullptr;
  void Update() override {
    // The handle doubles as the once-only flag: while the copy is alive, later frames return here.
    if (spawned || !original) return;
    spawned = engine().Instantiate(original.get());
    // Written after Instantiate returns, so a copy.Awake line ahead of it proves that Awake ran
    // inside that call.
    journal->lines.push_back("spawned");
  }
};

}  // namespace

TEST(Lifecycle, EveryBehaviourOfANewSceneIsCreatedBeforeAnyStarts) {
  TestWorld world;
  Journal journal;
  Seeker* seeker = nullptr;
  world.Build([&](engine::Engine& e) {
    GameObject* a = e.CreateObject("A");
    seeker = a->AddComponent<Seeker>();
    // Setting this after AddComponent works because Awake waits until the scene is built; Seeker's
    // Awake uses the pointer without a check.
    seeker->journal = &journal;
    AddProbe(a, journal, "a");
    // Added after the Seeker on purpose: if objects were created one by one as they are added, its
    // Awake could not find this one.
    GameObject* later = e.CreateObject("Later");
    AddProbe(later, journal, "later");
    EXPECT_TRUE(journal.lines.empty()) << "nothing is created while the scene is built";
  });
  EXPECT_TRUE(seeker->foundLater);
  world.Step();
  const int lastAwake = std::max({journal.IndexOf("Seeker.Awake"), journal.IndexOf("a.Awake"), journal.IndexOf("later.Awake")});
  // IndexOf gives -1 for a missing line, so the smallest index also tells whether all three Start
  // calls took place.
  const int firstStart = std::min({journal.IndexOf("Seeker.Start"), journal.IndexOf("a.Start"), journal.IndexOf("later.Start")});
  ASSERT_GE(lastAwake, 0);
  ASSERT_GE(firstStart, 0);
  EXPECT_LT(lastAwake, firstStart);
  EXPECT_LT(journal.IndexOf("a.Awake"), journal.IndexOf("a.OnEnable"));
  EXPECT_LT(journal.IndexOf("a.Start"), journal.IndexOf("a.Update"));
  EXPECT_LT(journal.IndexOf("a.Update"), journal.IndexOf("a.LateUpdate"));
}

TEST(Lifecycle, SpawnedObjectStartsBeforeItsFirstFrameUpdate) {
  TestWorld world;
  Journal journal;
  Spawner* spawner = nullptr;
  GameObject* original = world.engine().CreateTemplate("Copyable");
  // The copy takes over the journal pointer and the id, so its lines appear under "copy". The
  // template would write under the same name, which is why the counts below can expose it.
  AddProbe(original, journal, "copy");
  world.Build([&](engine::Engine& e) {
    spawner = e.CreateObject("Spawner")->AddComponent<Spawner>();
    spawner->original = original;
    spawner->journal = &journal;
  });
  world.Step();
  ASSERT_TRUE(spawner->spawned);
  // Created at once, inside the frame that spawned it, but no frame update in that frame.
  ASSERT_GE(journal.IndexOf("copy.Awake"), 0);
  // Awake was recorded before Spawner's Update got its copy back, so the new object is ready for
  // use as soon as Instantiate returns.
  EXPECT_LT(journal.IndexOf("copy.Awake"), journal.IndexOf("spawned"));
  EXPECT_EQ(journal.Count("copy.Update"), 0);
  EXPECT_EQ(journal.Count("copy.Start"), 0);
  // The copy's first full frame, in which Start comes ahead of Update.
  world.Step();
  EXPECT_EQ(journal.Count("copy.Start"), 1);
  EXPECT_LT(journal.IndexOf("copy.Start"), journal.IndexOf("copy.Update"));
  EXPECT_EQ(journal.Count("copy.Awake"), 1) << "the template itself is never created";
}

TEST(Lifecycle, CreationWaitsForFirstActivationAndStartWaitsForEnabled) {
  TestWorld world;
  Journal journal;
  GameObject* hidden = nullptr;
  Probe* disabled = nullptr;
  world.Build([&](engine::Engine& e) {
    hidden = e.CreateObject("Hidden");
    hidden->SetActive(false);
    AddProbe(hidden, journal, "hidden");
    GameObject* shown = e.CreateObject("Shown");
    disabled = AddProbe(shown, journal, "disabled");
    disabled->enabled(false);
  });
  world.Step(3);
  EXPECT_EQ(journal.Count("hidden.Awake"), 0);
  EXPECT_EQ(journal.Count("disabled.Awake"), 1) << "created although switched off";
  EXPECT_EQ(journal.Count("disabled.OnEnable"), 0);
  EXPECT_EQ(journal.Count("disabled.Start"), 0);
  EXPECT_EQ(journal.Count("disabled.Update"), 0);

  // No frame runs before the next checks: switching on calls Awake and OnEnable at once, while
  // Start waits for the following step.
  hidden->SetActive(true);
  disabled->enabled(true);
  EXPECT_EQ(journal.Count("hidden.Awake"), 1);
  EXPECT_EQ(journal.Count("hidden.OnEnable"), 1);
  EXPECT_EQ(journal.Count("disabled.OnEnable"), 1);
  world.Step();
  EXPECT_EQ(journal.Count("hidden.Start"), 1);
  EXPECT_EQ(journal.Count("disabled.Start"), 1);

  hidden->SetActive(false);
  EXPECT_EQ(journal.Count("hidden.OnDisable"), 1);
  // Remembered as it stands, because the step above may already have given the probe an update.
  const int updates = journal.Count("hidden.Update");
  world.Step(2);
  EXPECT_EQ(journal.Count("hidden.Update"), updates) << "a switched-off object's behaviours get no call";
  hidden->SetActive(true);
  world.Step();
  EXPECT_EQ(journal.Count("hidden.Awake"), 1) << "created only once";
  EXPECT_EQ(journal.Count("hidden.Start"), 1) << "first-frame call only once";
  // Once at creation and once on being switched back on, unlike Awake and Start, which do not
  // repeat.
  EXPECT_EQ(journal.Count("hidden.OnEnable"), 2);
}

TEST(Lifecycle, ParentSwitchOffReachesChildren) {
  TestWorld world;
  Journal journal;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  world.Build([&](engine::Engine& e) {
    parent = e.CreateObject("Parent");
    child = e.CreateObject("Child", parent->transform());
    AddProbe(child, journal, "child");
  });
  world.Step();
  parent->SetActive(false);
  // The child's own flag is untouched; activeInHierarchy also takes the parent into account.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(journal.Count("child.OnDisable"), 1);
  // Moving the child out from under the switched-off parent switches it back on.
  child->transform()->SetParent(nullptr);
  EXPECT_TRUE(child->activeInHierarchy());
  // The first OnEnable came at creation, the second from SetParent itself, with no step in
  // between.
  EXPECT_EQ(journal.Count("child.OnEnable"), 2);
}

TEST(Lifecycle, DestroyedObjectLivesUntilTheEndOfTheFrame) {
  TestWorld world;
  Journal journal;
  GameObject* doomed = nullptr;
  GameObject* child = nullptr;
  world.Build([&](engine::Engine& e) {
    doomed = e.CreateObject("Doomed");
    child = e.CreateObject("Child", doomed->transform());
    AddProbe(doomed, journal, "doomed");
    AddProbe(child, journal, "child");
  });
  world.Step();
  // Handles turn empty when their target is destroyed. The raw pointers doomed and child must not
  // be followed after that, so the checks below use the handles.
  Ref<GameObject> handle = doomed;
  Ref<GameObject> childHandle = child;
  Ref<Probe> probeHandle = doomed->GetComponent<Probe>();

  // Asked for from a behaviour mid-frame: still there for the rest of the frame.
  struct Asker : engine::Behaviour {
    ENGINE_COMPONENT(Asker)
   public:
    Ref<GameObject> target;
    bool liveAfterAsking = false;
    void Update() override {
      // The handle is empty once the target is gone, so a later Update does not ask again.
      if (!target) return;
      engine().Destroy(target.get());
      liveAfterAsking = bool(target) && target->GetComponent<Probe>() != nullptr;
    }
  };
  auto* asker = world.Create("Asker")->AddComponent<Asker>();
  asker->target = doomed;
  world.Step();
  EXPECT_TRUE(asker->liveAfterAsking);
  EXPECT_FALSE(handle);
  // A handle to a destroyed object compares equal to nullptr, as well as being false in a
  // condition.
  EXPECT_TRUE(handle == nullptr);
  EXPECT_FALSE(childHandle) << "children go with their parent";
  EXPECT_FALSE(probeHandle);
  EXPECT_EQ(journal.Count("doomed.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("child.OnDestroy"), 1);
  EXPECT_LT(journal.IndexOf("doomed.OnDisable"), journal.IndexOf("doomed.OnDestroy"));
  EXPECT_EQ(world.engine().Find("Doomed"), nullptr);
}

TEST(Lifecycle, SingleComponentIsRemovedAtTheEndOfTheFrame) {
  TestWorld world;
  Journal journal;
  GameObject* object = nullptr;
  Probe* first = nullptr;
  world.Build([&](engine::Engine& e) {
    object = e.CreateObject("Holder");
    first = AddProbe(object, journal, "first");
    AddProbe(object, journal, "second");
  });
  world.Step();
  // Destroying a component leaves its object alone, so only this handle should turn empty and
  // object stays usable.
  Ref<Probe> handle = first;
  world.engine().Destroy(first);
  EXPECT_EQ(object->GetComponent<Probe>(), first) << "still there until the end of the frame";
  world.Step();
  EXPECT_FALSE(handle);
  ASSERT_NE(object->GetComponent<Probe>(), nullptr);
  // GetComponent finds the first match, so the second probe comes forward once the first has been
  // removed.
  EXPECT_EQ(object->GetComponent<Probe>()->id, "second");
  EXPECT_EQ(journal.Count("first.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("second.OnDestroy"), 0);
}

TEST(Lifecycle, DelayedDestructionFollowsGameTime) {
  // Frames of 0.1 s: four steps reach 0.4 s and leave the object alive, the fifth reaches 0.5 s
  // and removes it.
  TestWorld world(1, 0.1f);
  GameObject* object = nullptr;
  world.Build([&](engine::Engine& e) { object = e.CreateObject("Short-lived"); });
  Ref<GameObject> handle = object;
  world.engine().Destroy(object, 0.5f);
  world.Step(4);
  EXPECT_TRUE(handle);
  world.Step(1);
  EXPECT_FALSE(handle);
}

TEST(Lifecycle, FocusAndPauseReachActiveBehaviours) {
  TestWorld world;
  Journal journal;
  world.Build([&](engine::Engine& e) {
    AddProbe(e.CreateObject("On"), journal, "on");
    GameObject* off = e.CreateObject("Off");
    AddProbe(off, journal, "off");
    off->SetActive(false);
  });
  world.Step();
  // Posting only queues the notice; the behaviours hear of it in the next step.
  world.engine().PostApplicationFocus(false);
  world.engine().PostApplicationPause(true);
  EXPECT_EQ(journal.Count("on.Unfocus"), 0) << "delivered with the next frame";
  world.Step();
  EXPECT_EQ(journal.Count("on.Unfocus"), 1);
  EXPECT_EQ(journal.Count("on.Pause"), 1);
  EXPECT_EQ(journal.Count("off.Unfocus"), 0);
  // Pause must not be the journal's last line: the frame's own updates are expected after it.
  EXPECT_LT(journal.IndexOf("on.Pause"), int(journal.lines.size()) - 1);
}

namespace {
// Adds nothing to Probe but a type of its own, so an execution order can be set for it without
// moving plain probes.
class EarlyBird : public Probe {
  ENGINE_COMPONENT(EarlyBird)
};
}  // namespace

TEST(Lifecycle, ExecutionOrderPutsAClassFirst) {
  TestWorld world;
  // A lower number goes earlier. It is set before the scene is built so that Awake follows it as
  // well.
  world.engine().SetExecutionOrder(typeid(EarlyBird), -100);
  Journal journal;
  world.Build([&](engine::Engine& e) {
    AddProbe(e.CreateObject("Plain"), journal, "plain");
    // Created after Plain, so creation order alone would put it second. AddProbe makes plain
    // probes, hence the fields are set by hand here.
    auto* early = e.CreateObject("Early")->AddComponent<EarlyBird>();
    early->journal = &journal;
    early->id = "early";
  });
  world.Step();
  EXPECT_LT(journal.IndexOf("early.Awake"), journal.IndexOf("plain.Awake"));
  EXPECT_LT(journal.IndexOf("early.Start"), journal.IndexOf("plain.Start"));
  EXPECT_LT(journal.IndexOf("early.Update"), journal.IndexOf("plain.Update"));
}
