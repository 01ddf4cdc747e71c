/*
 * Checks toggles through taps, through code and within groups. The fixture creates a canvas and a
 * probe object; tests bind the probe's operation or a listener to a toggle's change event and
 * compare the recorded calls with the toggle's state. Taps go through the input script at
 * positions relative to the screen centre, so the places given to the toggles decide which one is
 * hit. The last test checks that a copied panel's toggles answer to the copied group.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/toggle.h"
#include "engine/ui/widget_factory.h"
#include "ui_test_world.h"

using engine::GameObject;
using engine::ScriptedInput;
using engine::testing::UiTestWorld;
namespace ui = engine::ui;

namespace {

// Receives toggle changes by operation name, as the settings panel does.
class SettingsProbe : public engine::Behaviour {
  ENGINE_COMPONENT(SettingsProbe)

 public:
  // Writes down each call with its value, so a test can check the order, the number and the state
  // passed.
  void MusicControl(bool value) { calls.push_back(std::string("Music ") + (value ? "on" : "off")); }
  std::vector<std::string> calls;
};

}  // namespace

// Bindings find the method by this string, so it has to match the name the tests give to
// AddOperation.
ENGINE_OPERATIONS(SettingsProbe) { ops.Add("MusicControl", &SettingsProbe::MusicControl); }

namespace {

class ToggleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = w.Canvas();
    probe = w.engine().CreateObject("Settings")->AddComponent<SettingsProbe>();
  }
  ui::Toggle* MakeToggle(const std::string& name, glm::vec2 at) {
    GameObject* o = ui::CreateToggle(w.engine(), canvas->transform(), name, name);
    o->GetComponent<engine::RectTransform>()->anchoredPosition(at);
    return o->GetComponent<ui::Toggle>();
  }
  // Takes an offset from the screen centre at (960, 540) and steps two frames for the press and
  // the release, so the result can be read on return.
  void Tap(glm::vec2 at, int pointer = 0) {
    w.script->Press(pointer, glm::vec2(960, 540) + at);
    w.script->Release(pointer);
    w.world.Step(2);
  }

  UiTestWorld w;
  GameObject* canvas = nullptr;
  SettingsProbe* probe = nullptr;
};

TEST_F(ToggleTest, TapsFlipItAndPassTheNewStateToBoundOperations) {
  ui::Toggle* music = MakeToggle("Music", {0, 0});
  music->onValueChanged().AddOperation(probe, "MusicControl");
  w.world.Step();
  EXPECT_FALSE(music->isOn());
  // The graphic is the mark that shows the state: it is enabled only while the toggle is on.
  EXPECT_FALSE(music->graphic()->enabled());

  Tap({-150, 0});                             // on the box
  Tap({100, 0}, ScriptedInput::kMouse);      // on the label: the whole row takes it
  Tap({0, 200});                              // beside it: nothing
  // Two entries for three taps: the tap 200 pixels above the row reaches nothing.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Music on", "Music off"}));
  EXPECT_FALSE(music->isOn());

  music->interactable(false);
  Tap({-150, 0});
  EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(ToggleTest, CodeSetsTheStateSilentlyOrWithTheEvent) {
  ui::Toggle* music = MakeToggle("Music", {0, 0});
  music->onValueChanged().AddOperation(probe, "MusicControl");
  w.world.Step();

  // The state and the graphic change at once, but the bound operation is not called.
  music->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(music->isOn());
  EXPECT_TRUE(music->graphic()->enabled());
  EXPECT_TRUE(probe->calls.empty());

  music->isOn(true);  // no change, no event
  EXPECT_TRUE(probe->calls.empty());
  music->isOn(false);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Music off"});
  EXPECT_FALSE(music->graphic()->enabled());
}

TEST_F(ToggleTest, AGroupKeepsOneOnAndSwitchesTheOthersOff) {
  auto* group = canvas->AddComponent<ui::ToggleGroup>();
  std::vector<ui::Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    // The options stand at y 200, 0 and -200, so a tap at y 0 hits Option1.
    ui::Toggle* t = MakeToggle("Option" + std::to_string(i), {0, 200.0f - 200.0f * float(i)});
    t->group(group);
    t->onValueChanged().AddListener([&changes, i](const engine::OperationArg& v) {
      changes.push_back(std::to_string(i) + (std::get<bool>(v) ? "+" : "-"));
    });
    toggles.push_back(t);
  }
  // Set silently so that the list of changes is still empty when the first tap comes.
  toggles[0]->SetIsOnWithoutNotify(true);
  w.world.Step();

  Tap({-150, 0});  // the second
  // The toggle that was on reports its change before the tapped one does.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
  EXPECT_EQ(group->ActiveToggle(), toggles[1]);

  Tap({-150, 0});  // the one that is on stays on
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_TRUE(toggles[1]->isOn());

  // With this allowed, a tap on the active toggle turns it off and leaves the group with no active
  // toggle.
  group->allowSwitchOff(true);
  Tap({-150, 0});
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_EQ(group->ActiveToggle(), nullptr);
}

TEST_F(ToggleTest, ACopyOfAGroupedSetKeepsItsOwnGroup) {
  GameObject* panel = w.Rect("Panel", canvas, {0, 0}, {800, 600});
  auto* group = panel->AddComponent<ui::ToggleGroup>();
  for (int i = 0; i < 2; ++i) {
    GameObject* o = ui::CreateToggle(w.engine(), panel->transform(), "T" + std::to_string(i), "T");
    o->GetComponent<ui::Toggle>()->group(group);
  }
  panel->transform()->Find("T0")->gameObject()->GetComponent<ui::Toggle>()->SetIsOnWithoutNotify(true);
  // Both panels now have T0 on. Each group must look after its own toggles only, or switching one
  // on in the copy would reach the source panel.
  GameObject* copy = w.engine().Instantiate(panel, canvas->transform());
  w.world.Step();

  auto* copyGroup = copy->GetComponent<ui::ToggleGroup>();
  auto* copyT1 = copy->transform()->Find("T1")->gameObject()->GetComponent<ui::Toggle>();
  // The copied toggle's group reference has to point at the group on the copied panel, not at the
  // one it was set to above.
  EXPECT_EQ(copyT1->group(), copyGroup);
  copyT1->isOn(true);
  // Turning on the copy's T1 switches off the copy's T0, while the T0 in the source panel stays
  // on.
  EXPECT_FALSE(copy->transform()->Find("T0")->gameObject()->GetComponent<ui::Toggle>()->isOn());
  EXPECT_TRUE(panel->transform()->Find("T0")->gameObject()->GetComponent<ui::Toggle>()->isOn());
}

}  // namespace
