#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget_factory.h"
#include "ui_test_world.h"

using engine::GameObject;
using engine::KeyCode;
using engine::testing::UiTestWorld;
namespace ui = engine::ui;

namespace {

class KeyboardFocusTest : public ::testing::Test {
 protected:
  // With Play at y 200, Settings at 0 and Music at -200, Down leads from Play to Settings to
  // Music. The tests below count on that order.
  void SetUp() override {
    canvas = w.Canvas();
    play = Button("Play", {0, 200});
    settings = Button("Settings", {0, 0});
    music = ui::CreateToggle(w.engine(), canvas->transform(), "Music", "Music")->GetComponent<ui::Toggle>();
    music->GetComponent<engine::RectTransform>()->anchoredPosition({0, -200});
    w.world.Step();
  }
  ui::Button* Button(const std::string& name, glm::vec2 at) {
    GameObject* o = w.ImageObject(name, canvas, at, {300, 100});
    auto* b = o->AddComponent<ui::Button>();
    // The listener keeps its own copy of the name, because the parameter is gone by the time a
    // click arrives.
    b->onClick().AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  // Steps one frame more than there are keys, so two keys run for three frames.
  void Keys(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) w.script->Key(k);
    w.world.Step(int(keys.size()) + 1);
  }

  UiTestWorld w;
  GameObject* canvas = nullptr;
  ui::Button* play = nullptr;
  ui::Button* settings = nullptr;
  ui::Toggle* music = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(KeyboardFocusTest, NothingHoldsTheFocusUntilCodeGivesAPlaceToStart) {
  Keys({KeyCode::Down, KeyCode::Return});
  EXPECT_EQ(w.events->focused(), nullptr);
  EXPECT_TRUE(clicks.empty());

  w.events->firstFocus(play->gameObject());
  Keys({KeyCode::Down});
  EXPECT_EQ(w.events->focused(), play->gameObject());
  EXPECT_TRUE(play->focused());
  // A ring and a slight growth mark it, not a tint.
  ASSERT_NE(play->focusRing(), nullptr);
  EXPECT_TRUE(play->focusRing()->activeSelf());
  EXPECT_EQ(play->targetGraphic()->tint(), play->normalColor());
  EXPECT_FLOAT_EQ(play->transform()->localScale().x, play->focusScale());
  Keys({KeyCode::Down});
  EXPECT_FALSE(play->focusRing()->activeSelf());
  EXPECT_FLOAT_EQ(play->transform()->localScale().x, 1.0f);
}

TEST_F(KeyboardFocusTest, ArrowsMoveTheFocusAndReturnWorksTheFocusedWidget) {
  w.events->Focus(play->gameObject());
  Keys({KeyCode::Down, KeyCode::Return});
  EXPECT_EQ(clicks, std::vector<std::string>{"Settings"});
  EXPECT_FALSE(play->focused());

  Keys({KeyCode::Down, KeyCode::Return});
  EXPECT_EQ(w.events->focused(), music->gameObject());
  EXPECT_TRUE(music->isOn());
  Keys({KeyCode::Down});  // nothing further down: the focus stays
  EXPECT_EQ(w.events->focused(), music->gameObject());

  settings->interactable(false);  // skipped over
  // Up from Music passes the disabled Settings and reaches Play, so Return adds "Play" to the
  // clicks.
  Keys({KeyCode::Up, KeyCode::Return});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Settings", "Play"}));

  // Once the keyboard is in use, a tap carries the focus along.
  w.script->Press(0, {960, 540 - 200});
  // The tap is 200 pixels below the centre, where Music stands, while the focus was still on Play.
  w.script->Release(0);
  w.world.Step(2);
  EXPECT_EQ(w.events->focused(), music->gameObject());
}

// A finger or a click hides the focus's look and the keys bring it back; the focus stays put, and
// the widget a tap pressed is the one the keys go on from.
TEST_F(KeyboardFocusTest, ATapHidesTheFocusAndAKeyShowsItAgain) {
  w.events->Focus(play->gameObject());
  w.world.Step();
  ASSERT_TRUE(w.events->navigator().focusShown());
  ASSERT_TRUE(play->focusRing()->activeSelf());

  // A swipe the attack keys draw is the keyboard's: the ring stays.
  w.script->Press(engine::Touch::kFirstDrawnFinger + 1, {960, 540 + 100});
  w.script->Release(engine::Touch::kFirstDrawnFinger + 1);
  w.world.Step(2);
  EXPECT_TRUE(w.events->navigator().focusShown());

  w.script->Press(0, {960, 540 + 100});  // on empty canvas between Play and Settings
  w.script->Release(0);
  w.world.Step(2);
  EXPECT_FALSE(w.events->navigator().focusShown());
  EXPECT_EQ(w.events->focused(), play->gameObject());
  EXPECT_FALSE(play->focusRing()->activeSelf());
  EXPECT_FLOAT_EQ(play->transform()->localScale().x, 1.0f);

  // The focus moves while hidden (a tap on Settings) without showing; an arrow shows it there.
  w.script->Press(0, {960, 540});
  w.script->Release(0);
  w.world.Step(2);
  EXPECT_EQ(w.events->focused(), settings->gameObject());
  EXPECT_TRUE(settings->focusRing() == nullptr || !settings->focusRing()->activeSelf());
  Keys({KeyCode::Down});
  EXPECT_TRUE(w.events->navigator().focusShown());
  EXPECT_EQ(w.events->focused(), music->gameObject());
  EXPECT_TRUE(music->focusRing()->activeSelf());
  EXPECT_FLOAT_EQ(settings->transform()->localScale().x, 1.0f);

  // A device worked by touch starts with the look hidden: the first focus shows no ring.
  w.events->navigator().focusShown(false);
  EXPECT_FALSE(music->focusRing()->activeSelf());
  w.events->Focus(play->gameObject());
  EXPECT_FALSE(play->focusRing()->activeSelf());
  EXPECT_FLOAT_EQ(play->transform()->localScale().x, 1.0f);
  w.events->navigator().focusShown(true);
  EXPECT_TRUE(play->focusRing()->activeSelf());
  EXPECT_FLOAT_EQ(play->transform()->localScale().x, play->focusScale());
}

TEST_F(KeyboardFocusTest, ADropdownOpensOnReturnKeepsTheFocusInItsListAndEscapeClosesIt) {
  GameObject* o = ui::CreateDropdown(w.engine(), canvas->transform(), "Filter");
  o->GetComponent<engine::RectTransform>()->anchoredPosition({600, 300});
  auto* dropdown = o->GetComponent<ui::Dropdown>();
  dropdown->AddOptions(std::vector<std::string>{"Common", "Rare", "Epic", "Legendary"});
  std::vector<int> chosen;
  dropdown->onValueChanged().AddListener([&](const engine::OperationArg& v) { chosen.push_back(std::get<int>(v)); });
  w.world.Step();

  w.events->Focus(o);
  Keys({KeyCode::Return});
  ASSERT_TRUE(dropdown->IsExpanded());
  ASSERT_NE(w.events->focused(), nullptr);
  EXPECT_EQ(w.events->focused()->name(), "Item 0: Common");
  // From item 0 two Downs reach item 2, Left does not leave the list, and Return picks the item,
  // so the listener gets 2.
  Keys({KeyCode::Down, KeyCode::Down, KeyCode::Left, KeyCode::Return});
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(w.events->focused(), o);

  // Escape drops the move made by Down: the list closes, no second value is reported and the focus
  // goes back to the dropdown.
  Keys({KeyCode::Return, KeyCode::Down, KeyCode::Escape});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(w.events->focused(), o);
}

}  // namespace
