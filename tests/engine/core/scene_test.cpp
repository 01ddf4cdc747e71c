/*
 * Checks scene changes, seeded random numbers and log capture in a headless world. Scenes are
 * registered as named builder functions, and their probes write the callbacks they receive to a
 * journal, so a test can count what ran. A scene change is asked for first and carried out by a
 * later Step, which is why the active name is read both before and after the step. The random and
 * log tests stand apart from the scenes.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "probe.h"

using engine::GameObject;
using engine::Ref;
using engine::TestWorld;
using enginetest::AddProbe;
using enginetest::Journal;

namespace {
// A class-wide handle, as the game keeps for its match master.
struct Master : engine::Behaviour {
  ENGINE_COMPONENT(Master)
 public:
  static inline Ref<Master> instance;
  void Awake() override { instance = this; }
  void GoTo(std::string scene) { engine().LoadScene(scene); }
};
}  // namespace

ENGINE_OPERATIONS(Master) { ops.Add("GoTo", &Master::GoTo); }

TEST(Scenes, ChangeAtTheEndOfTheFrameAndUnknownNamesStay) {
  TestWorld world;
  world.engine().operations().Register<Master>();
  Journal journal;
  world.engine().RegisterScene("First", [&](engine::Engine& e) {
    GameObject* o = e.CreateObject("Master");
    o->AddComponent<Master>();
    AddProbe(o, journal, "first");
  });
  world.engine().RegisterScene("Second", [&](engine::Engine& e) { AddProbe(e.CreateObject("Other"), journal, "second"); });
  ASSERT_TRUE(world.engine().OpenScene("First"));
  world.Step();
  // A second handle to the same component, kept to show that a Ref empties by itself when its
  // target goes: Master has no OnDestroy that would clear either one.
  Ref<Master> firstMaster = Master::instance;
  ASSERT_TRUE(firstMaster);

  Master::instance->CallOperation("GoTo", std::string("Nowhere"));
  world.Step();
  EXPECT_EQ(world.engine().activeSceneName(), "First");
  EXPECT_EQ(world.log().Count("Nowhere"), 1);
  EXPECT_EQ(world.log().Count("the scenes are: First, Second"), 1) << "the line says what there is";

  Master::instance->CallOperation("GoTo", std::string("Second"));
  EXPECT_EQ(world.engine().activeSceneName(), "First");
  world.Step();
  EXPECT_EQ(world.engine().activeSceneName(), "Second");
  EXPECT_EQ(journal.Count("first.OnDestroy"), 1);
  EXPECT_EQ(journal.Count("second.Awake"), 1);
  EXPECT_EQ(journal.Count("second.Start"), 0) << "the new scene starts with the next frame";
  EXPECT_FALSE(Master::instance) << "a class-wide handle reads as none once its scene is gone";
  EXPECT_FALSE(firstMaster);
  world.Step();
  EXPECT_EQ(journal.Count("second.Start"), 1);
}

TEST(Random, RangesAndSeeds) {
  // a and b share a seed and must agree on all 100 draws; c has to part from them at least once.
  engine::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.NextU64();
    EXPECT_EQ(x, b.NextU64());
    differs |= x != c.NextU64();
  }
  EXPECT_TRUE(differs);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer range is half open: Range(0, 3) gives 0, 1 or 2. Over 2000 draws both ends must
    // turn up.
    const int v = a.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3) << "the top is excluded";
    sawLow |= v == 0;
    sawHigh |= v == 2;
    const float f = a.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // A range of no width gives its bottom value.
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Log, CapturesLinesWithTheirLevel) {
  TestWorld world;
  world.log().Info("No spawn points referenced");
  world.log().Error("broken");
  EXPECT_TRUE(world.log().Contains("No spawn points referenced"));
  EXPECT_TRUE(world.log().HasErrors());
  EXPECT_EQ(world.log().Captured().front().level, engine::LogLevel::Info);
  // While the world lives, its log also captures what is written to the default log.
  engine::DefaultLog().Info("through the default log");
  EXPECT_TRUE(world.log().Contains("through the default log"));
}
