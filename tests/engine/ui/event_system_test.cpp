/*
 * Plays scripted touches and mouse presses through a small UI world, one frame at a time, and
 * checks which widget hears them and when. A test builds widgets on the fixture's canvas, queues
 * presses, holds, drags and releases on w.script, and then steps w.world to play them. Steps
 * queued in a row take successive frames, while Together lays a second finger's steps over them
 * from a given frame offset. Listeners and probes append to vectors, so the expected values fix
 * both the order and the number of calls. The second fixture adds controls that own a pointer and
 * watches what is left for gesture code.
 */
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/pointer_bindings.h"
#include "ui_test_world.h"

using engine::GameObject;
using engine::ScriptedInput;
using engine::testing::UiTestWorld;
namespace ui = engine::ui;

namespace {

// Records the operations the widgets call on it, by name.
class MenuProbe : public engine::Behaviour {
  ENGINE_COMPONENT(MenuProbe)

 public:
  void Pause() { calls.push_back("Pause"); }
  // This method and the next log a short word, not the name they are bound under: a test that
  // binds "DefenceMoveWrapper" expects "Down".
  void DefenceMoveWrapper() { calls.push_back("Down"); }
  void ResetDefenceMoveWrapper() { calls.push_back("Up"); }
  void SetMenu(std::string menu) { calls.push_back("SetMenu " + menu); }
  std::vector<std::string> calls;
};

// A scroll view stand-in: takes drags and records them.
class DragProbe : public engine::Component, public ui::PointerHandler {
  ENGINE_COMPONENT(DragProbe)

 public:
  // Marks the probe as a taker of drags, so a press that starts on a child button can pass to it
  // once the pointer has moved far enough.
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const ui::PointerEventData& d) override { log.push_back("begin " + Coord(d)); }
  void OnDrag(const ui::PointerEventData& d) override { log.push_back("drag " + Coord(d)); }
  void OnEndDrag(const ui::PointerEventData& d) override { log.push_back("end " + Coord(d)); }
  std::vector<std::string> log;

 private:
  // Logs x alone, cut to whole pixels: a pointer at (945, 540) gives "945", so a change in y does
  // not show.
  static std::string Coord(const ui::PointerEventData& d) { return std::to_string(int(d.position.x)); }
};

}  // namespace

// The strings are the names that AddOperation is given in the tests and must match them exactly.
// "Resume" has to stay absent, because the bindings test expects it to be unknown.
ENGINE_OPERATIONS(MenuProbe) {
  ops.Add("Pause", &MenuProbe::Pause);
  ops.Add("DefenceMoveWrapper", &MenuProbe::DefenceMoveWrapper);
  ops.Add("ResetDefenceMoveWrapper", &MenuProbe::ResetDefenceMoveWrapper);
  ops.Add("SetMenu", &MenuProbe::SetMenu);
}

namespace {

// gtest builds a new fixture for each test, so the world, its log, the queued script and the
// recorded clicks start afresh.
class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Puts the probe's named operations into the engine's table before a test binds to them by
    // string.
    w.engine().operations().Register<MenuProbe>();
    canvas = w.Canvas();
    probe = w.engine().CreateObject("Probe")->AddComponent<MenuProbe>();
  }
  // A button that writes its name into `clicks` when clicked; screen centre + `centre`.
  ui::Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size = {200, 100}) {
    GameObject* o = w.ImageObject(name, parent, centre, size);
    auto* button = o->AddComponent<ui::Button>();
    // The name is captured by value: the parameter is a reference that may be gone by the time a
    // click runs the listener.
    button->onClick().AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  // Turns an offset from the centre of the 1920 x 1080 screen into screen pixels, so pointers use
  // the same numbers as the widget layout: (20, 0) becomes (980, 540).
  static glm::vec2 Screen(glm::vec2 fromCentre) { return glm::vec2(960, 540) + fromCentre; }

  UiTestWorld w;
  GameObject* canvas = nullptr;
  MenuProbe* probe = nullptr;
  std::vector<std::string> clicks;
};

// Covers sibling order, canvas order, child over parent, and an image that lets pointers through.
// Back spans x -100 to 100 and Front -50 to 150, so they overlap between -50 and 100.
TEST_F(EventSystemTest, ClickGoesToTheTopmostRaycastTarget) {
  ui::Button* back = MakeButton("Back", canvas, {0, 0});
  MakeButton("Front", canvas, {50, 0});  // a later sibling, drawn over Back
  GameObject* overlay = w.Canvas("Overlay", 5);
  w.ImageObject("Top", overlay, {-300, 0}, {100, 100});
  GameObject* decoration = w.ImageObject("Decoration", overlay, {-300, 200}, {100, 100});
  decoration->GetComponent<ui::Image>()->raycastTarget(false);
  MakeButton("Under", canvas, {-300, 0});
  MakeButton("UnderDecoration", canvas, {-300, 200});
  MakeButton("Child", back->gameObject(), {-60, 0}, {40, 40});

  struct Case {
    glm::vec2 at;
    std::vector<std::string> expected;
  };
  // At 20 both buttons lie under the pointer and Front wins; at -90 there is only Back; at -60 the
  // child lies over its parent. At (-300, 0) the plain image Top takes the press and has no click
  // to give, so Under stays silent, while Decoration, no raycast target, lets the press reach
  // UnderDecoration.
  for (const Case& c : {Case{{20, 0}, {"Front"}}, Case{{-90, 0}, {"Back"}}, Case{{-60, 0}, {"Child"}},
                        Case{{-300, 0}, {}}, Case{{-300, 200}, {"UnderDecoration"}}, Case{{600, 0}, {}}}) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    clicks.clear();
    w.script->Press(0, Screen(c.at));
    w.script->Release(0);
    // The press takes one frame and the release the next, so two steps play the whole click and
    // leave the script empty for the next case.
    w.world.Step(2);
    EXPECT_EQ(clicks, c.expected);
  }
}

TEST_F(EventSystemTest, PressAndReleaseArriveOnTheFramesTheyHappen) {
  GameObject* defence = w.ImageObject("DefenceButton", canvas, {0, 0}, {200, 200});
  auto* bindings = defence->AddComponent<ui::PointerBindings>();
  // Both bindings name the same probe, so its list shows the order of down and up as well as their
  // number.
  bindings->onPointerDown().AddOperation(probe, "DefenceMoveWrapper");
  bindings->onPointerUp().AddOperation(probe, "ResetDefenceMoveWrapper");

  w.script->Press(3, Screen({0, 0}));
  w.script->Hold(3, 2);
  // Released just past the button's edge: the press holds there, and the release still goes to
  // the widget that took it.
  w.script->Drag(3, {Screen({0, 0}), Screen({130, 0})}, 2);
  w.script->Release(3);
  std::vector<size_t> counts;
  // The script fills six frames: press, two of hold, two of drag, release. The call count after
  // each one shows the down on frame 1 and the up on frame 6, with nothing in between.
  for (int i = 0; i < 6; ++i) {
    w.world.Step();
    counts.push_back(probe->calls.size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 1, 1, 1, 2}));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Down", "Up"}));
}

// A spans x -400 to -200 and B 200 to 400. The drag from A to B moves 200 pixels a frame, so its
// first move already lands at -100, well clear of A.
TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverTheWidgetPressed) {
  ui::Button* a = MakeButton("A", canvas, {-300, 0});
  MakeButton("B", canvas, {300, 0});

  w.script->Press(0, Screen({-300, 0}));
  w.script->Drag(0, {Screen({-300, 0}), Screen({300, 0})}, 3);
  w.script->Release(0);
  w.world.Step(2);
  EXPECT_FALSE(a->pressed());  // slid off it: let go at once
  // Plays the other two moves and the release, which falls on B. Neither button clicks: A was left
  // and B was never pressed.
  w.world.Step(3);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(a->pressed());

  // Out and back in before letting go still clicks; the mouse is a pointer like a finger.
  w.script->Press(ScriptedInput::kMouse, Screen({-300, 0}));
  w.script->Drag(ScriptedInput::kMouse, {Screen({-300, 0}), Screen({0, 0}), Screen({-290, 0})}, 3);
  w.script->Release(ScriptedInput::kMouse);
  w.world.Step(5);
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});

  // A cancelled touch never clicks.
  w.script->Press(1, Screen({300, 0}));
  w.script->Cancel(1);
  w.world.Step(2);
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

// The left press lasts from frame 1 to its release on frame 6. The right one is laid over it a
// frame later, pressed on frame 2 and released on frame 4, so each finger must keep its own state.
TEST_F(EventSystemTest, TwoFingersHoldTwoButtonsIndependently) {
  ui::Button* left = MakeButton("Left", canvas, {-600, -300});
  ui::Button* right = MakeButton("Right", canvas, {600, -300});
  w.script->Press(0, Screen({-600, -300}));
  w.script->Hold(0, 4);
  w.script->Release(0);
  w.script->Together(1, [&](ScriptedInput& s) {
    s.Press(1, Screen({600, -300}));
    s.Hold(1, 1);
    s.Release(1);
  });
  w.world.Step(2);
  EXPECT_TRUE(left->pressed());
  EXPECT_TRUE(right->pressed());
  EXPECT_TRUE(w.events->IsPointerOverUi(0));
  EXPECT_TRUE(w.events->IsPointerOverUi(1));
  w.world.Step(2);
  EXPECT_TRUE(left->pressed());
  EXPECT_FALSE(right->pressed());
  EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
  // The left release comes on the second of these three frames. The tint check after them shows
  // that the button has returned to its normal colour.
  w.world.Step(3);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left"}));
  EXPECT_EQ(left->targetGraphic()->tint(), left->normalColor());
}

// The button sits inside a view that takes drags, so one press could become either a click or a
// drag. A move of 6 pixels in all stays a click; a first move of 15 begins the drag.
TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndTakesThePressFromAButton) {
  GameObject* view = w.ImageObject("ScrollView", canvas, {0, 0}, {1200, 300});
  auto* drag = view->AddComponent<DragProbe>();
  ui::Button* item = MakeButton("Item", view, {0, 0});

  // Small moves stay a press: the button clicks.
  w.script->Press(0, Screen({0, 0}));
  w.script->Drag(0, {Screen({0, 0}), Screen({6, 0})}, 2);
  w.script->Release(0);
  w.world.Step(4);
  EXPECT_TRUE(drag->log.empty());
  EXPECT_EQ(clicks, std::vector<std::string>{"Item"});

  clicks.clear();
  w.script->Press(0, Screen({0, 0}));
  w.script->Drag(0, {Screen({0, 0}), Screen({-60, 0})}, 4);
  w.script->Release(0);
  w.world.Step();
  EXPECT_TRUE(item->pressed());
  w.world.Step();
  EXPECT_FALSE(item->pressed());  // the first move past the threshold began the drag
  w.world.Step(4);
  // Four moves from 960 to 900 are 15 pixels apart. The frame that begins the drag also sends its
  // first drag event, hence 945 twice, and the release ends the drag at the last position.
  EXPECT_EQ(drag->log,
            (std::vector<std::string>{"begin 945", "drag 945", "drag 930", "drag 915", "drag 900", "end 900"}));
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(item->pressed());
}

TEST_F(EventSystemTest, BindingsByOperationNameAndByFunction) {
  ui::Button* pause = MakeButton("PauseButton", canvas, {0, 0});
  pause->onClick().AddOperation(probe, "Pause");
  pause->onClick().AddOperation(probe, "SetMenu", std::string("Armory"));
  // The unknown name does not spoil the click: the two known operations still run and the log
  // gains one line.
  pause->onClick().AddOperation(probe, "Resume");  // MenuProbe has no such operation
  w.script->Press(0, Screen({0, 0}));
  w.script->Release(0);
  w.world.Step(2);
  EXPECT_EQ(clicks, std::vector<std::string>{"PauseButton"});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Pause", "SetMenu Armory"}));
  EXPECT_EQ(w.world.log().Count("has no operation 'Resume'"), 1);

  // A binding whose behaviour is gone logs one line; a disabled button does nothing.
  w.engine().Destroy(probe->gameObject());
  w.world.Step();
  w.script->Press(0, Screen({0, 0}));
  w.script->Release(0);
  w.world.Step(2);
  EXPECT_EQ(w.world.log().Count("the behaviour for operation 'Pause' is missing"), 1);
  pause->interactable(false);
  w.script->Press(0, Screen({0, 0}));
  w.script->Release(0);
  w.world.Step(2);
  // The two clicks are the one before the probe was destroyed and the one after it. The button's
  // own listener still ran without the probe, and the press on the disabled button added nothing.
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(pause->targetGraphic()->tint(), pause->disabledColor());
}

TEST_F(EventSystemTest, PointerOverUiOnlyOverRaycastTargets) {
  MakeButton("Jump", canvas, {0, 0});
  w.script->Press(0, Screen({0, 0}));
  // An offset of 0 puts the second finger down on the same frame as the first, on open screen.
  w.script->Together(0, [&](ScriptedInput& s) { s.Press(1, Screen({700, 300})); });
  w.world.Step();
  EXPECT_TRUE(w.events->IsPointerOverUi(0));
  EXPECT_FALSE(w.events->IsPointerOverUi(1));
  // No pointer 7 was ever pressed, and an unknown id counts as not over the UI.
  EXPECT_FALSE(w.events->IsPointerOverUi(7));
  // The mouse counts as over a widget by its position alone, with no button held.
  w.input->PostMouseMove(Screen({10, 10}));
  w.world.Step();
  EXPECT_TRUE(w.events->IsPointerOverUi(ui::kMousePointer));
}

}  // namespace

namespace {

// Two walk-like controls side by side that hand a sliding pointer on to each other, a dash-like
// one beside them that does not, and open screen elsewhere.
class PointerOwnershipTest : public EventSystemTest {
 protected:
  // The base SetUp must run first, since it creates the canvas that the controls hang on. The
  // controls are 200 wide with 20 pixel gaps: L spans x -700 to -500, R -480 to -280 and D -260 to
  // -60.
  void SetUp() override {
    EventSystemTest::SetUp();
    for (const auto& [name, centre, follows] :
         {std::tuple{"L", glm::vec2(-600, -300), true}, std::tuple{"R", glm::vec2(-380, -300), true},
          std::tuple{"D", glm::vec2(-160, -300), false}}) {
      GameObject* o = w.ImageObject(name, canvas, centre, {200, 200});
      auto* b = o->AddComponent<ui::PointerBindings>();
      b->followsSlidingPointer(follows);
      // A std::string of its own can be joined with the suffix and captured; before C++20 a lambda
      // cannot capture a structured binding. The suffixes are "+" for down, "-" for up and ">" for
      // a pointer that slid in.
      const std::string n = name;
      b->onPointerDown().AddListener([this, n] { calls.push_back(n + "+"); });
      b->onPointerUp().AddListener([this, n] { calls.push_back(n + "-"); });
      b->onSlideIn().AddListener([this, n] { calls.push_back(n + ">"); });
    }
  }
  // The finger the game's gesture code reads in each frame ('.' none), as one letter per frame.
  std::string GestureFingers(int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
      w.world.Step();
      const engine::Touch* t = w.input->FirstFreeTouch();
      out += t ? char('0' + t->fingerId) : '.';
    }
    return out;
  }
  std::vector<std::string> calls;
};

TEST_F(PointerOwnershipTest, TouchesThatBeginOnAControlBelongToItUntilTheyEnd) {
  const glm::vec2 l = Screen({-600, -300}), r = Screen({-380, -300}), d = Screen({-160, -300});
  const glm::vec2 open = Screen({0, 200});
  struct Case {
    const char* name;
    std::function<void(ScriptedInput&)> script;
    const char* gesture;  // the gesture's finger, frame by frame
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"walk held first, then a swipe with the other finger",
       [&](ScriptedInput& s) {
         s.Press(0, l);
         s.Hold(0, 5);
         s.Release(0);
         s.Together(1, [&](ScriptedInput& t) {
           t.Press(1, open);
           t.Drag(1, {open, open + glm::vec2(0, 60)}, 2);
           t.Release(1);
         });
       },
       ".1111....", {"L+", "L-"}},
      {"swiping finger first, then walk",
       [&](ScriptedInput& s) {
         s.Press(1, open);
         s.Drag(1, {open, open + glm::vec2(0, 60)}, 3);
         s.Release(1);
         s.Together(1, [&](ScriptedInput& t) {
           t.Press(0, l);
           t.Hold(0, 2);
           t.Release(0);
         });
       },
       "11111....", {"L+", "L-"}},
      {"an 18 px slide on a control keeps pressing it",
       [&](ScriptedInput& s) {
         // 18 pixels is further than the 15 that begin a drag in the scroll view test, but nothing
         // here takes drags, and the finger is still inside D.
         s.Press(0, d);
         s.Drag(0, {d, d + glm::vec2(18, 0)}, 3);
         s.Hold(0, 2);
         s.Release(0);
       },
       ".........", {"D+", "D-"}},
      {"sliding off a control lets it go at once and the finger stays the control's",
       [&](ScriptedInput& s) {
         s.Press(0, d);
         // The four moves put the finger 200, 400, 200 and 0 pixels left of D's centre. It passes
         // over R and L without pressing them, and coming back to D does not press it again.
         s.Drag(0, {d, d + glm::vec2(-400, 0), d}, 4);
         s.Hold(0, 1);
         s.Release(0);
       },
       ".........", {"D+", "D-"}},
      {"a thumb rolls from one walk control onto the other and back",
       [&](ScriptedInput& s) {
         s.Press(0, l);
         // The moves land at x -490, -380, -490 and -600. On each crossing the old control gets
         // its up before the new one gets its down, and the slide-in follows the down.
         s.Drag(0, {l, r, l}, 4);
         s.Release(0);
       },
       ".........", {"L+", "L-", "R+", "R>", "R-", "L+", "L>", "L-"}},
      {"a thumb from the dash control does not press the walk controls",
       [&](ScriptedInput& s) {
         s.Press(0, d);
         // R and L follow sliding pointers but D does not, so the press ends when the thumb leaves
         // D: the control being left decides whether it is handed on.
         s.Drag(0, {d, r, l}, 3);
         s.Release(0);
       },
       ".........", {"D+", "D-"}},
      {"the mouse on a control is the control's",
       [&](ScriptedInput& s) {
         s.Press(ScriptedInput::kMouse, l);
         s.Drag(ScriptedInput::kMouse, {l, l + glm::vec2(0, 60)}, 2);
         s.Release(ScriptedInput::kMouse);
       },
       ".........", {"L+", "L-"}},
  };
  // The cases share one world. The longest script takes seven frames, so nine steps finish each
  // one and leave nothing queued for the next; the last check makes sure that no mouse claim
  // lingers either.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    c.script(*w.script);
    EXPECT_EQ(GestureFingers(9), c.gesture);
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(w.input->mouseButtonClaimed());
  }
}

TEST_F(PointerOwnershipTest, OnlyAMousePressThatBeganOnAControlIsClaimed) {
  const glm::vec2 l = Screen({-600, -300}), open = Screen({0, 200});
  struct Case {
    glm::vec2 at;
    bool claimed;
  };
  for (const Case& c : {Case{l, true}, Case{open, false}}) {
    w.script->Press(ScriptedInput::kMouse, c.at);
    w.script->Hold(ScriptedInput::kMouse, 1);
    w.script->Release(ScriptedInput::kMouse);
    std::vector<bool> claimed;
    // Press, hold and release take three frames, and the fourth shows that the claim has ended.
    for (int i = 0; i < 4; ++i) {
      w.world.Step();
      claimed.push_back(w.input->mouseButtonClaimed());
    }
    // Down, held, up (still the control's in that frame), then free again.
    EXPECT_EQ(claimed, (std::vector<bool>{c.claimed, c.claimed, c.claimed, false}));
  }
}

}  // namespace
