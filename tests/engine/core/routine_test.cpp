/*
 * Covers work that engine behaviours spread over frames: coroutines, calls scheduled by name, and
 * the clock that drives both. Ticker counts everything that runs on it, and each test starts
 * routines or schedules, steps the world with a fixed frame time and compares the counts. Calls by
 * name need the class registered with that engine first, which the fixture does before building
 * its scene. The last tests check that values held by a waiting routine are released and that
 * registration counts per engine.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"

using engine::GameObject;
using engine::Routine;
using engine::TestWorld;

namespace {

class Ticker : public engine::Behaviour {
  ENGINE_COMPONENT(Ticker)
 public:
  int ticks = 0;
  int shots = 0;
  int frameSteps = 0;
  int fixedSteps = 0;
  int updates = 0;
  // Game times at which a wait ended, so tests can check both how often and when.
  std::vector<double> resumedAt;

  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedSteps; }
  void Tick() { ++ticks; }
  void Shot() { ++shots; }

  Routine EveryHalfSecond() {
    while (true) {
      co_await engine::WaitForSeconds(0.5);
      resumedAt.push_back(time().time());
    }
  }
  // Counts before it waits, so the first step falls inside StartCoroutine. After the last count it
  // needs one more frame to leave the loop and finish.
  Routine CountFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frameSteps;
      co_await engine::NextFrame();
    }
  }
  // The flag is read through the pointer at each check, so it has to outlive the routine.
  Routine WaitFor(bool* flag) {
    co_await engine::WaitUntil([flag] { return *flag; });
    resumedAt.push_back(time().time());
  }
};

}  // namespace

ENGINE_OPERATIONS(Ticker) {
  ops.Add("Tick", &Ticker::Tick);
  ops.Add("Shot", &Ticker::Shot);
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.engine().operations().Register<Ticker>();
    world.Build([&](engine::Engine& e) {
      object = e.CreateObject("Ticker");
      ticker = object->AddComponent<Ticker>();
    });
    // Gets the first frame over with, so that tests begin with a Ticker already created and
    // started.
    world.Step();
  }
  // Frames last 0.1 s, so half a second is five steps.
  TestWorld world{1, 0.1f};
  GameObject* object = nullptr;
  Ticker* ticker = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
  ticker->StartCoroutine(ticker->CountFrames(3));
  EXPECT_EQ(ticker->frameSteps, 1);
  world.Step();
  EXPECT_EQ(ticker->frameSteps, 2);
  world.Step(5);
  // The third count comes in the first of these frames and the routine ends in the next; the spare
  // frames show that it does not go on.
  EXPECT_EQ(ticker->frameSteps, 3);
  EXPECT_EQ(world.engine().routineCount(), 0u) << "a finished routine is dropped";
}

TEST_F(RoutineTest, WaitsScaledSeconds) {
  ticker->StartCoroutine(ticker->EveryHalfSecond());
  // Ten frames make one second, room for two waits of half a second.
  world.Step(10);
  ASSERT_EQ(ticker->resumedAt.size(), 2u);
  // Earlier minus later, hence the negative value.
  EXPECT_NEAR(ticker->resumedAt[0] - ticker->resumedAt[1], -0.5, 1e-6);
}

TEST_F(RoutineTest, WaitsUntilAConditionHolds) {
  bool ready = false;
  ticker->StartCoroutine(ticker->WaitFor(&ready));
  world.Step(3);
  EXPECT_TRUE(ticker->resumedAt.empty());
  ready = true;
  world.Step();
  EXPECT_EQ(ticker->resumedAt.size(), 1u);
}

TEST_F(RoutineTest, EndsWhenTheObjectIsSwitchedOffOrDestroyed) {
  ticker->StartCoroutine(ticker->CountFrames(100));
  world.Step(2);
  // Off and on again with no frame between, so the routine has to be ended by the switch itself
  // and not by a later look at the object.
  object->SetActive(false);
  object->SetActive(true);
  const int steps = ticker->frameSteps;
  world.Step(3);
  EXPECT_EQ(ticker->frameSteps, steps) << "switching off ended it for good";

  ticker->StartCoroutine(ticker->CountFrames(100));
  world.engine().Destroy(object);
  world.Step();
  EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheBehaviourAloneKeepsItsRoutines) {
  ticker->StartCoroutine(ticker->CountFrames(100));
  ticker->enabled(false);
  world.Step(2);
  // One count on starting and one for each of the two frames: unlike switching off the object,
  // disabling the behaviour does not end its routines.
  EXPECT_EQ(ticker->frameSteps, 3);
}

TEST_F(RoutineTest, CannotStartOnASwitchedOffObject) {
  object->SetActive(false);
  ticker->StartCoroutine(ticker->CountFrames(3));
  // Not even the part before the first wait ran: calling CountFrames makes the routine, and
  // StartCoroutine is what sets it going.
  EXPECT_EQ(ticker->frameSteps, 0);
  EXPECT_EQ(world.log().Count("Coroutine couldn't be started"), 1);
}

TEST_F(RoutineTest, StopCoroutineByIdStopsOnlyThatOne) {
  auto first = ticker->StartCoroutine(ticker->CountFrames(100));
  ticker->StartCoroutine(ticker->EveryHalfSecond());
  ticker->StopCoroutine(first);
  world.Step(5);
  // The count from starting is all that the stopped routine leaves, while the other one still
  // resumes after 0.5 s.
  EXPECT_EQ(ticker->frameSteps, 1);
  EXPECT_EQ(ticker->resumedAt.size(), 1u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesRoutinesSchedulesAndPhysicsButNotFrameUpdates) {
  ticker->StartCoroutine(ticker->CountFrames(100));
  ticker->StartCoroutine(ticker->EveryHalfSecond());
  ticker->InvokeRepeating("Tick", 0.0f, 0.1f);
  ticker->Invoke("Shot", 0.3f);
  world.time().timeScale(0.0f);
  // Taken after the routines are started, since CountFrames has already counted once by then.
  const int frames = ticker->frameSteps, fixed = ticker->fixedSteps, updates = ticker->updates;
  world.Step(20);
  EXPECT_EQ(ticker->frameSteps, frames);
  EXPECT_TRUE(ticker->resumedAt.empty());
  EXPECT_EQ(ticker->ticks, 0);
  EXPECT_EQ(ticker->shots, 0);
  EXPECT_EQ(ticker->fixedSteps, fixed);
  // Update goes on with a deltaTime of zero, so code that must stand still in a pause has to scale
  // by it.
  EXPECT_EQ(ticker->updates, updates + 20);
  EXPECT_EQ(world.time().deltaTime(), 0.0f);
  EXPECT_NEAR(world.time().unscaledDeltaTime(), 0.1f, 1e-6) << "unscaled time keeps running";

  world.time().timeScale(1.0f);
  // Five frames of 0.1 s pass the 0.3 s delay of Shot, which had not run down during the freeze.
  world.Step(5);
  EXPECT_GT(ticker->frameSteps, frames);
  EXPECT_EQ(ticker->shots, 1);
  EXPECT_GT(ticker->ticks, 0);
}

TEST(Scheduling, RepeatingEveryHundredthCatchesUpAcrossSixtiethFrames) {
  // Runs at 0, 0.01, ... as game time passes; frames come every 1/60 s, and each frame runs
  // every interval that has passed since the last.
  struct Case {
    int frames;
    int expected;
  };
  // One frame reaches 0.0167 s and runs 0 and 0.01, so 2. Three reach 0.05 s, and the run due at
  // that very moment counts too, so 6. Sixty reach 1 s: 100 intervals and the run at 0 make 101.
  for (Case c : {Case{0, 0}, Case{1, 2}, Case{3, 6}, Case{60, 101}}) {
    TestWorld fresh(1, 1.0f / 60.0f);
    fresh.engine().operations().Register<Ticker>();
    Ticker* t = nullptr;
    fresh.Build([&](engine::Engine& e) { t = e.CreateObject("Ticker")->AddComponent<Ticker>(); });
    fresh.Step();
    t->InvokeRepeating("Tick", 0.0f, 0.01f);
    fresh.Step(c.frames);
    EXPECT_EQ(t->ticks, c.expected) << c.frames << " frames";
  }
}

TEST(Scheduling, OnceAfterADelayCancelAndQuery) {
  TestWorld world(1, 0.1f);
  world.engine().operations().Register<Ticker>();
  Ticker* ticker = nullptr;
  world.Build([&](engine::Engine& e) { ticker = e.CreateObject("Ticker")->AddComponent<Ticker>(); });
  world.Step();
  // Due between frames: two steps reach 0.2 s and are too early, the third reaches 0.3 s and runs
  // it.
  ticker->Invoke("Shot", 0.25f);
  EXPECT_TRUE(ticker->IsInvoking("Shot"));
  world.Step(2);
  EXPECT_EQ(ticker->shots, 0);
  world.Step();
  EXPECT_EQ(ticker->shots, 1);
  EXPECT_FALSE(ticker->IsInvoking("Shot"));

  ticker->InvokeRepeating("Tick", 0.0f, 0.1f);
  // A second schedule of the same name stands beside the first instead of replacing it, so one
  // frame gives 2 * 2 = 4 ticks.
  ticker->InvokeRepeating("Tick", 0.0f, 0.1f);
  world.Step();
  EXPECT_EQ(ticker->ticks, 4) << "each ran at once and again when 0.1 s had passed";
  ticker->CancelInvoke("Tick");
  world.Step(3);
  EXPECT_EQ(ticker->ticks, 4) << "cancelling by name cancels every schedule of that name";
}

TEST(Scheduling, UnknownOperationLogsAndChangesNothing) {
  TestWorld world(1, 0.1f);
  world.engine().operations().Register<Ticker>();
  Ticker* ticker = nullptr;
  world.Build([&](engine::Engine& e) { ticker = e.CreateObject("Ticker")->AddComponent<Ticker>(); });
  world.Step();
  ticker->Invoke("NoSuchThing", 0.0f);
  ticker->InvokeRepeating("tick", 0.0f, 0.1f);  // names are case-sensitive
  world.Step(3);
  // One line for each refused call. The repeating one does not log again at every interval.
  EXPECT_EQ(world.log().Count("couldn't be called"), 2);
  EXPECT_EQ(ticker->ticks, 0);
  EXPECT_FALSE(ticker->IsInvoking("NoSuchThing"));
  // The result tells whether an operation of that name was found and run.
  EXPECT_FALSE(ticker->CallOperation("NoSuchThing"));
  EXPECT_TRUE(ticker->CallOperation("Tick"));
  EXPECT_EQ(ticker->ticks, 1);
}

TEST(Time, FixedStepsFollowScaledTimeAndFrameTimeIsCapped) {
  TestWorld world(1, 1.0f / 60.0f);
  Ticker* ticker = nullptr;
  float deltaInFixed = -1.0f;
  struct Reader : engine::Behaviour {
    ENGINE_COMPONENT(Reader)
   public:
    float* out = nullptr;
    // Records the deltaTime seen inside a fixed step, which should be the step length and not the
    // frame time.
    void FixedUpdate() override { *out = time().deltaTime(); }
  };
  world.Build([&](engine::Engine& e) {
    GameObject* o = e.CreateObject("Ticker");
    ticker = o->AddComponent<Ticker>();
    o->AddComponent<Reader>()->out = &deltaInFixed;
  });
  world.Step(60);
  EXPECT_EQ(ticker->fixedSteps, 50) << "one second of 0.02 s steps";
  EXPECT_FLOAT_EQ(deltaInFixed, 0.02f);
  EXPECT_NEAR(world.time().deltaTime(), 1.0f / 60.0f, 1e-7) << "outside a step the frame time";

  world.time().timeScale(0.5f);
  ticker->fixedSteps = 0;
  world.Step(60);
  // Sixty frames at half speed make 0.5 s of game time, and 0.5 / 0.02 = 25 steps.
  EXPECT_EQ(ticker->fixedSteps, 25);

  world.time().timeScale(1.0f);
  // A frame of two seconds, well above the cap.
  world.runner().frameTime(2.0f);
  const double before = world.time().time();
  world.Step();
  EXPECT_NEAR(world.time().time() - before, 1.0 / 3.0, 1e-6) << "a long frame counts a third of a second";
}

namespace {
// Waits on a condition that holds a shared value, the way game routines hold handles.
class Holder : public engine::Behaviour {
  ENGINE_COMPONENT(Holder)
 public:
  bool resumed = false;
  engine::Routine WaitWhileShared(std::shared_ptr<int> value) {
    // The test, the parameter and this lambda each hold a reference, which makes at least three.
    // The condition therefore stays false and the routine waits until its object is destroyed.
    auto released = [value] { return value.use_count() <= 2; };
    co_await engine::WaitUntil(released);
    resumed = true;
  }
};
}  // namespace

TEST(Routines, ConditionsHoldingValuesReleaseThemExactlyOnce) {
  TestWorld world;
  Holder* holder = nullptr;
  world.Build([&](engine::Engine& e) { holder = e.CreateObject("Holder")->AddComponent<Holder>(); });
  world.Step();
  auto value = std::make_shared<int>(1);
  holder->StartCoroutine(holder->WaitWhileShared(value));
  world.Step(3);
  EXPECT_GE(value.use_count(), 2) << "the routine still holds it";
  world.engine().Destroy(holder->gameObject());
  world.Step();
  // Only the test's own reference is left. A lost release would show as a higher count.
  EXPECT_EQ(value.use_count(), 1) << "released once, when the routine ended with its object";
}

TEST(OperationsByName, AClassOffersItsOperationsOnlyToTheEnginesThatRegisteredIt) {
  TestWorld registered(1, 0.1f);
  TestWorld bare(1, 0.1f);
  registered.engine().operations().Register<Ticker>();
  // Registering the same class again is allowed and must not make an operation run twice.
  registered.engine().operations().Register<Ticker>();  // again: nothing changes
  Ticker* known = nullptr;
  Ticker* unknown = nullptr;
  registered.Build([&](engine::Engine& e) { known = e.CreateObject("Ticker")->AddComponent<Ticker>(); });
  bare.Build([&](engine::Engine& e) { unknown = e.CreateObject("Ticker")->AddComponent<Ticker>(); });

  EXPECT_TRUE(registered.engine().operations().IsRegistered(typeid(Ticker)));
  EXPECT_FALSE(bare.engine().operations().IsRegistered(typeid(Ticker)));
  EXPECT_TRUE(known->CallOperation("Tick"));
  EXPECT_EQ(known->ticks, 1) << "registered twice, the operation still runs once";
  EXPECT_FALSE(unknown->CallOperation("Tick"));
  EXPECT_EQ(unknown->ticks, 0);

  // Without registration the call is refused with a log line that names both class and operation,
  // and the next frame runs nothing.
  unknown->Invoke("Shot", 0.0f);
  bare.Step();
  EXPECT_EQ(unknown->shots, 0);
  EXPECT_TRUE(bare.log().Contains("Trying to Invoke method: Ticker.Shot couldn't be called."));
}
