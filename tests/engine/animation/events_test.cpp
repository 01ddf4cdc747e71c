/*
 * Checks when animation events fire and who receives them, by playing short clips and reading what
 * an EventJournal wrote down. Build registers the journal's operations and puts journal and
 * animator on one object; OneClip and Marked supply the usual controller and clip. Time moves only
 * through world.Step, so the frame length given to TestWorld decides which events fall into which
 * frame. The last test needs no world and looks at how a clip stores event arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "animation_fixtures.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/backends/headless/test_world.h"

using animtest::EventJournal;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::TestWorld;

namespace {

std::shared_ptr<AnimatorController> OneClip(std::shared_ptr<AnimationClip> clip) {
  auto c = std::make_shared<AnimatorController>("Events");
  // The only state on layer 0, so the clip plays from the first frame without a transition.
  c->AddState(0, {"Play", "", std::move(clip)});
  return c;
}

std::shared_ptr<AnimationClip> Marked(bool loop) {
  auto clip = std::make_shared<AnimationClip>("marked", loop);
  // Set explicitly because the last event is at 0.37; the passes of the looping clip must be 0.5 s
  // apart for the expected counts to hold.
  clip->length(0.5f);
  clip->Event(0.0f, "Start0");
  clip->Event(0.12f, "Hit");
  clip->Event(0.37f, "Mark");
  return clip;
}

// Plain pointers into the world's objects, valid only while that world lives.
struct Figure {
  Animator* animator = nullptr;
  EventJournal* journal = nullptr;
};

Figure Build(TestWorld& world, std::shared_ptr<const AnimatorController> controller) {
  Figure f;
  // Events are matched to methods by name, so the operations have to be known before the first
  // frame plays.
  world.engine().operations().Register<EventJournal>();
  world.Build([&](engine::Engine& e) {
    engine::GameObject* o = e.CreateObject("Figure");
    f.journal = o->AddComponent<EventJournal>();
    f.animator = o->AddComponent<Animator>(std::move(controller));
  });
  return f;
}

// Passes k*period + t (k >= 0) inside [0, total].
int Passes(double t, double period, double total) { return total < t ? 0 : int(std::floor((total - t) / period)) + 1; }

TEST(AnimationEventsTest, EachEventFiresOncePerPassWhateverTheFrameLength) {
  // From frames much shorter than the gaps between events up to 1/3 s, where one frame passes
  // several events.
  const float frameLengths[] = {1.0f / 60.0f, 0.05f, 0.1f, 0.25f, 1.0f / 3.0f};
  for (bool loop : {true, false}) {
    for (float frame : frameLengths) {
      SCOPED_TRACE(std::string(loop ? "looping" : "once") + ", frame " + std::to_string(frame));
      TestWorld world(1, frame);
      Figure f = Build(world, OneClip(Marked(loop)));
      // Rounded to whole frames, so the time played is not always 2.2 s: at 0.25 s it is 9 frames,
      // or 2.25 s. That is why total is read back from the world. With 2.25 s, Start0 and Hit are
      // due 5 times and Mark 4 times.
      const int frames = int(std::lround(2.2 / frame));
      world.Step(frames);
      const double total = world.time().time();
      if (loop) {
        EXPECT_EQ(f.journal->Count("Start0"), Passes(0.0, 0.5, total));
        EXPECT_EQ(f.journal->Count("Hit"), Passes(0.12, 0.5, total));
        EXPECT_EQ(f.journal->Count("Mark"), Passes(0.37, 0.5, total));
      } else {
        // A clip that does not loop is held at its end, so the rest of the 2.2 s adds nothing.
        EXPECT_EQ(f.journal->Count("Start0"), 1);
        EXPECT_EQ(f.journal->Count("Hit"), 1);
        EXPECT_EQ(f.journal->Count("Mark"), 1);
      }
    }
  }
}

TEST(AnimationEventsTest, ALongFrameFiresWhatItPassesInTimeOrder) {
  TestWorld world(1, 1.0f / 3.0f);
  Figure f = Build(world, OneClip(Marked(true)));
  world.Step();  // [0, 0.33]
  EXPECT_EQ(f.journal->lines, (std::vector<std::string>{"Start0", "Hit"}));
  world.Step();  // (0.33, 0.67]: the wrap at 0.5 included
  // By 0.67 s the clip has passed Mark at 0.37, then Start0 at 0.5 and Hit at 0.62 in its second
  // pass. The order follows time across the wrap, not position in the clip.
  EXPECT_EQ(f.journal->lines, (std::vector<std::string>{"Start0", "Hit", "Mark", "Start0", "Hit"}));
}

TEST(AnimationEventsTest, EnteringAStateFiresItsEventsAtZero) {
  auto c = std::make_shared<AnimatorController>("Reenter");
  c->AddTrigger("Again");
  c->AddState(0, {"Play", "", Marked(false)});
  engine::AnimatorTransition again{"Play", {engine::AnimatorCondition::Trigger("Again")}};
  // Play is already the current state, so without this the transition would not lead back into it.
  again.canTransitionToSelf = true;
  c->AddAnyStateTransition(0, again);
  TestWorld world;
  Figure f = Build(world, c);
  // Three frames are 0.05 s, short of Hit at 0.12. Start0 has fired once on entry and fires again
  // on re-entry, while Hit stays at 0.
  world.Step(3);
  f.animator->SetTrigger("Again");
  world.Step();
  EXPECT_EQ(f.journal->Count("Start0"), 2);
  EXPECT_EQ(f.journal->Count("Hit"), 0);
}

TEST(AnimationEventsTest, ArgumentsReachEveryBehaviourOfTheAnimatedObjectOnly) {
  auto clip = std::make_shared<AnimationClip>("step");
  // All events share one time inside the first 1/60 s frame, so the journal also shows that equal
  // times keep the order of adding.
  clip->Event(0.01f, "Footstep", 3);
  clip->Event(0.01f, "Shake", 0.25f);
  clip->Event(0.01f, "PlaySound", "Footstep");
  // Same event as above but with a std::string, to show that a literal and a string both arrive as
  // text.
  clip->Event(0.01f, "PlaySound", std::string("Damage"));
  // No component offers this name; the event is dropped without an error in the log.
  clip->Event(0.01f, "NobodyOffersThis");
  TestWorld world;
  EventJournal* first = nullptr;
  EventJournal* second = nullptr;
  EventJournal* child = nullptr;
  world.engine().operations().Register<EventJournal>();
  world.Build([&](engine::Engine& e) {
    engine::GameObject* o = e.CreateObject("Figure");
    first = o->AddComponent<EventJournal>();
    // Two journals on one object: each must get every event, whereas the one on the child object
    // gets none.
    second = o->AddComponent<EventJournal>();
    o->AddComponent<Animator>(OneClip(clip));
    child = e.CreateObject("Hand", o->transform())->AddComponent<EventJournal>();
  });
  world.Step();
  const std::vector<std::string> expected{"Footstep 3", "Shake 25", "PlaySound Footstep", "PlaySound Damage"};
  EXPECT_EQ(first->lines, expected);
  EXPECT_EQ(second->lines, expected);
  EXPECT_TRUE(child->lines.empty());
  EXPECT_FALSE(world.log().HasErrors());
}

TEST(AnimationEventsTest, AnEventThatSwitchesTheObjectOffEndsTheFrameForIt) {
  auto clip = std::make_shared<AnimationClip>("overlay");
  clip->Event(0.1f, "HideSelf");
  // Same time as HideSelf but added after it, so it is due only once the object is already off and
  // must not be delivered.
  clip->Event(0.1f, "Hit");
  TestWorld world;
  Figure f = Build(world, OneClip(clip));
  world.Step(10);
  EXPECT_EQ(f.journal->lines, (std::vector<std::string>{"HideSelf"}));
  f.animator->gameObject()->SetActive(true);
  // Switching on restarts the clip, so HideSelf comes round again after 0.1 s. Had it resumed
  // where it stopped, the second line would be Hit.
  world.Step(10);
  EXPECT_EQ(f.journal->lines, (std::vector<std::string>{"HideSelf", "HideSelf"})) << "plays again from the start";
}

TEST(AnimationEventsTest, TimeScaleZeroFiresNothing) {
  TestWorld world;
  Figure f = Build(world, OneClip(Marked(true)));
  world.Step();
  world.time().timeScale(0.0f);
  // 120 frames without time passing. Start0 fired in the first frame and must not repeat while the
  // clip stands still.
  world.Step(120);
  EXPECT_EQ(f.journal->lines, (std::vector<std::string>{"Start0"}));
  world.time().timeScale(1.0f);
  // Eleven frames of running time are about 0.18 s, past Hit at 0.12 but before Mark at 0.37.
  world.Step(10);
  EXPECT_EQ(f.journal->Count("Hit"), 1);
}

TEST(AnimationEventsTest, LayersOfWeightZeroFireNoEvents) {
  auto c = std::make_shared<AnimatorController>("Interface");
  c->AddLayer("Base");
  c->AddState(0, {"Idle"});
  const int hint = c->AddLayer("Hint", 0.0f);
  auto clip = std::make_shared<AnimationClip>("hint");
  clip->Event(0.05f, "Hit");
  c->AddState(hint, {"Show", "", clip});
  TestWorld world;
  Figure f = Build(world, c);
  // Ten frames are about 0.17 s. The weightless layer still advances and passes 0.05, but its
  // event is dropped, not saved for later.
  world.Step(10);
  EXPECT_EQ(f.journal->Count("Hit"), 0);
  f.animator->SetLayerWeight(hint, 1.0f);
  EXPECT_FLOAT_EQ(f.animator->GetLayerWeight(hint), 1.0f);
  world.Step(10);
  EXPECT_EQ(f.journal->Count("Hit"), 0) << "its time passed while it weighed nothing";
  // Off and on restarts every layer from its beginning, and since the weight of 1 is kept, Hit is
  // now passed while it counts.
  f.animator->gameObject()->SetActive(false);
  f.animator->gameObject()->SetActive(true);
  world.Step(10);
  EXPECT_EQ(f.journal->Count("Hit"), 1) << "restarted, weight kept";
}

}  // namespace

TEST(AnimationClipEvents, NumberLiteralsKeepTheirKind) {
  engine::AnimationClip clip("Numbers");
  // The literal 0 could also be read as a null pointer and 0.5 is a double; they have to end up as
  // int and float. std::get throws if the stored kind differs, so a wrong kind fails the test.
  clip.Event(0.0f, "Zero", 0).Event(0.1f, "Quarter", 0.25f).Event(0.2f, "Half", 0.5).Event(0.3f, "Text", "Footstep");
  ASSERT_EQ(clip.events().size(), 4u);
  EXPECT_EQ(std::get<int>(clip.events()[0].argument), 0);
  EXPECT_FLOAT_EQ(std::get<float>(clip.events()[1].argument), 0.25f);
  EXPECT_FLOAT_EQ(std::get<float>(clip.events()[2].argument), 0.5f);
  EXPECT_EQ(std::get<std::string>(clip.events()[3].argument), "Footstep");
}
