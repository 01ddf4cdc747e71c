// The main menu worked by keys alone, through the same input snapshot a keyboard or a controller
// fills: every panel gives its first control the focus as it opens, takes the keys from what lies
// under it, and goes back one level on Escape.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "armory/snap_scrolling.h"
#include "engine/services/local_game_services.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/toggle.h"
#include "frontend/launch_manager.h"
#include "menu_test_world.h"
#include "persistence/save_system.h"

namespace {

using engine::KeyCode;
using menutest::MenuTestWorld;

// Sends key presses to the real main menu and follows the focus by name from panel to panel. SetUp
// leaves each test on a fresh menu that has run a few frames; Keys then presses and waits, Focused
// names the widget that has the focus, and Shown tells whether a panel is visible. Within a test
// the steps build on each other, since each arrow moves from wherever the last key left the focus.
class MenuKeysTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can rely on the menu being
  // open.
  void SetUp() override {
    ASSERT_TRUE(w.content);
    ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
    w.world.Step(5);
  }
  // Gives a word rather than null, so a lost focus shows up as a readable mismatch.
  std::string Focused() {
    engine::GameObject* o = engine::ui::EventSystem::Of(w.engine())->focused();
    return o ? o->name() : "nothing";
  }
  // Each key in a frame of its own, then time for a panel's transition.
  void Keys(std::initializer_list<KeyCode> keys, double settle = 0.0) {
    for (KeyCode k : keys) w.script->Key(k);
    w.Run(2);
    // The wait is in seconds of game time. The default of zero suits keys that only move the
    // focus, while opening or closing a panel needs longer.
    if (settle > 0.0) w.world.StepSeconds(settle);
  }
  // An absent object and a hidden one give the same answer, so this also serves for panels that
  // may not exist yet.
  bool Shown(const char* name) {
    engine::GameObject* o = w.Object(name);
    return o && o->activeInHierarchy();
  }

  MenuTestWorld w;
};

TEST_F(MenuKeysTest, TheMenuFocusesPlayAtOnceAndTheFirstArrowMoves) {
  EXPECT_EQ(Focused(), "PlayButton");
  Keys({KeyCode::Down});
  EXPECT_EQ(Focused(), "ArmoryButton");
  Keys({KeyCode::Up, KeyCode::Up});
  EXPECT_EQ(Focused(), "PlayButton") << "nothing above play";
}

TEST_F(MenuKeysTest, EveryControlOfTheSettingsIsReachedAndBackReturnsToTheMenu) {
  Keys({KeyCode::Down, KeyCode::Down, KeyCode::Return}, 0.5);
  ASSERT_TRUE(Shown("SettingsPanel"));
  EXPECT_EQ(Focused(), "BloodToggle");
  // Every control the panel shows, whatever rows it has, comes round under Tab.
  std::set<std::string> shown;
  // The expected set is taken from the panel itself, so a new row is covered without changing the
  // test. Controls are told apart by name, which must therefore be unique within the panel.
  for (auto* s : w.Object("SettingsPanel")->GetComponentsInChildren<engine::ui::Selectable>())
    if (s->CanFocus()) shown.insert(s->gameObject()->name());
  std::set<std::string> reached{Focused()};
  // As many Tabs as there are controls make one full round: with five, the fifth lands on the
  // first again.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    Keys({KeyCode::Tab});
    reached.insert(Focused());
  }
  EXPECT_EQ(reached, shown);
  EXPECT_EQ(Focused(), "BloodToggle") << "Tab wraps round";
  // Down walks the column of rows.
  Keys({KeyCode::Down});
  EXPECT_EQ(Focused(), "SoundToggle");
  // Read before the key, so the check works whichever way the switch was set.
  const bool sound = SaveSystem::saveData.soundsIsActive;
  Keys({KeyCode::Return});
  EXPECT_NE(SaveSystem::saveData.soundsIsActive, sound) << "Return flips the focused switch";

  Keys({KeyCode::Escape}, 0.5);
  EXPECT_FALSE(Shown("SettingsPanel"));
  EXPECT_TRUE(Shown("MainMenuPanel"));
  EXPECT_EQ(Focused(), "SettingsButton") << "the focus returns to the button that opened the panel";
}

TEST_F(MenuKeysTest, TheLeaderboardTakesTheKeysFromTheMenuUnderIt) {
  engine::LocalGameServices::Options options;
  engine::GameServices::Install(w.engine(), std::make_unique<engine::LocalGameServices>(w.engine(), options));
  LaunchManager::isOnline = true;
  // The three steps pass ArmoryButton and SettingsButton.
  Keys({KeyCode::Down, KeyCode::Down, KeyCode::Down});
  ASSERT_EQ(Focused(), "LeaderboardButton");
  Keys({KeyCode::Return});
  ASSERT_TRUE(w.engine().Find("LeaderboardScreen"));
  EXPECT_EQ(Focused(), "Close");
  // On the board the arrows must leave the focus on Close, so that Return closes it. Had they
  // reached the menu, the focus would no longer be on LeaderboardButton afterwards.
  Keys({KeyCode::Up, KeyCode::Up, KeyCode::Return}, 0.5);
  EXPECT_FALSE(w.engine().Find("LeaderboardScreen"));
  EXPECT_FALSE(Shown("SettingsPanel")) << "Return under the board did not open what lay behind it";
  EXPECT_EQ(Focused(), "LeaderboardButton");
  Keys({KeyCode::Return});
  ASSERT_TRUE(w.engine().Find("LeaderboardScreen"));
  Keys({KeyCode::Escape}, 0.5);
  EXPECT_FALSE(w.engine().Find("LeaderboardScreen")) << "back closes the board";
  EXPECT_TRUE(Shown("MainMenuPanel"));
  // The Escape that closed the board must not also reach the menu, where it would bring up the
  // quit question.
  EXPECT_FALSE(Shown("QuitPanel")) << "one level at a time";

  // The same button now has to lead to the other panel, without the menu being opened again.
  LaunchManager::isOnline = false;
  Keys({KeyCode::Return});
  ASSERT_TRUE(Shown("NoNetworkPanel"));
  EXPECT_EQ(Focused(), "SignInButton");
  Keys({KeyCode::Right});
  EXPECT_EQ(Focused(), "CloseButton");
  Keys({KeyCode::Escape});
  EXPECT_FALSE(Shown("NoNetworkPanel"));
  EXPECT_EQ(Focused(), "LeaderboardButton");
}

TEST_F(MenuKeysTest, TheArmoryCarouselAndFiltersWorkByKeys) {
  Keys({KeyCode::Down, KeyCode::Return}, 0.5);
  ASSERT_TRUE(Shown("ArmoryPanel"));
  EXPECT_EQ(Focused(), "Carousel");
  SnapScrolling* carousel = SnapScrolling::Instance();
  ASSERT_NE(carousel, nullptr);
  // Right can only move on if the row has a second weapon.
  ASSERT_GE(carousel->instantiatedItems.size(), 2u);
  // The carousel keeps the arrow for itself and needs about a second to slide to the next weapon.
  Keys({KeyCode::Right}, 1.0);
  EXPECT_EQ(carousel->selectedItemID, 1);
  Keys({KeyCode::Left}, 1.0);
  EXPECT_EQ(carousel->selectedItemID, 0);
  // Item 0 is selected, so the carousel has no use for the arrow and lets it move the focus.
  Keys({KeyCode::Left});
  EXPECT_EQ(Focused(), "TypeFilter") << "past the first weapon the arrow moves the focus on, to the filters above";
  Keys({KeyCode::Down});
  EXPECT_EQ(Focused(), "Carousel");
  Keys({KeyCode::Down});
  EXPECT_EQ(Focused(), "BuyButton");
  Keys({KeyCode::Right});
  EXPECT_EQ(Focused(), "EquipButton");

  // Moving up doesn't retrace the way down: Down from the carousel led to BuyButton, yet Up from
  // EquipButton passes the carousel by.
  Keys({KeyCode::Up});
  EXPECT_EQ(Focused(), "RarityFilter") << "the filter straight above";
  Keys({KeyCode::Down});
  ASSERT_EQ(Focused(), "Carousel");
  Keys({KeyCode::Up});
  // Remembered because the focus has to return to this same filter when its list closes.
  const std::string filter = Focused();
  ASSERT_TRUE(filter == "TypeFilter" || filter == "RarityFilter") << filter;
  auto* dropdown = w.Object(filter.c_str())->GetComponent<engine::ui::Dropdown>();
  Keys({KeyCode::Return});
  ASSERT_TRUE(dropdown->IsExpanded());
  // The open list starts at the current choice, 0, so one step down and Return select 1.
  Keys({KeyCode::Down, KeyCode::Return});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_EQ(Focused(), filter);

  Keys({KeyCode::Escape}, 0.5);
  EXPECT_TRUE(Shown("MainMenuPanel"));
  EXPECT_EQ(Focused(), "ArmoryButton");
}

TEST_F(MenuKeysTest, BackOnTheMenuAsksBeforeTheGameCloses) {
  Keys({KeyCode::Escape});
  ASSERT_TRUE(Shown("QuitPanel"));
  EXPECT_EQ(Focused(), "ConfirmQuitButton");
  // Escape answers the question with no, like the cancel button.
  Keys({KeyCode::Escape});
  EXPECT_FALSE(Shown("QuitPanel"));
  EXPECT_EQ(Focused(), "PlayButton");
  EXPECT_FALSE(w.engine().quitRequested());
  // The keys come in consecutive frames, so the question must hold the focus by the time Right
  // arrives; Right then moves from confirm to cancel.
  Keys({KeyCode::Escape, KeyCode::Right, KeyCode::Return});
  EXPECT_FALSE(w.engine().quitRequested()) << "cancel keeps the game open";
  EXPECT_FALSE(Shown("QuitPanel"));
  Keys({KeyCode::Escape, KeyCode::Return});
  // Quitting only raises a flag on the engine, which is why the test can still read it.
  EXPECT_TRUE(w.engine().quitRequested());
}

}  // namespace
