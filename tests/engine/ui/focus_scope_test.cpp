// The rules by which the keyboard and a controller work screens that cover each other: the front
// scope takes the keys and gives its first widget the focus at once, the back action closes one
// level at a time, and the focus returns where it was.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/widget_factory.h"
#include "ui_test_world.h"

using engine::GameObject;
using engine::KeyCode;
using engine::testing::UiTestWorld;
namespace ui = engine::ui;

namespace {

// A menu of three buttons in a column, and a dialog over it (a later sibling on the same canvas,
// shut until opened) with two buttons side by side and a backdrop. Every click and every back
// action is written down.
class Screens {
 public:
  // The order matters: the dialog is created after the menu, which makes it the later sibling and
  // so the one in front when both are open.
  Screens() {
    canvas = w.Canvas();
    menu = Scope("Menu", canvas);
    for (const auto& [name, y] : {std::pair{"Play", 200.0f}, {"Settings", 0.0f}, {"Quit", -200.0f}})
      Button(name, menu->gameObject(), {0, y});
    dialog = Scope("Dialog", canvas);
    w.ImageObject("Backdrop", dialog->gameObject(), {0, 0}, {1920, 1080});
    Button("Yes", dialog->gameObject(), {-250, 0});
    Button("No", dialog->gameObject(), {250, 0});
    // Yes comes first in the tree, so a focus on No shows that firstFocus was obeyed.
    dialog->firstFocus = Find("No");
    // Scope has already added the listener that logs "Dialog back", and this one does the closing.
    // The menu gets no such listener, so its back action is logged and it stays open.
    dialog->onBack().AddListener([this] { Close(dialog); });
    dialog->gameObject()->SetActive(false);
    // Runs one frame with the menu alone, so Play holds the focus before a case opens anything
    // over it.
    w.world.Step();
  }

  // Makes a full-screen scope that logs its name when it gets the back action. It starts open; a
  // caller that wants it shut switches it off.
  ui::FocusScope* Scope(const std::string& name, GameObject* parent) {
    GameObject* o = w.Rect(name, parent, {0, 0}, {1920, 1080});
    auto* scope = o->AddComponent<ui::FocusScope>();
    scope->onBack().AddListener([this, name] { events.push_back(name + " back"); });
    return scope;
  }
  void Button(const std::string& name, GameObject* parent, glm::vec2 at) {
    GameObject* o = w.ImageObject(name, parent, at, {300, 100});
    o->AddComponent<ui::Button>()->onClick().AddListener([this, name] { events.push_back(name); });
  }
  void Open(ui::FocusScope* scope) { scope->gameObject()->SetActive(true); }
  void Close(ui::FocusScope* scope) { scope->gameObject()->SetActive(false); }
  GameObject* Find(const std::string& name) { return w.engine().Find(name); }
  // Queues the keys, then runs one frame per key and one more. An empty list still runs one frame.
  void Keys(const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys) w.script->Key(k);
    w.world.Step(int(keys.size()) + 1);
  }
  // Gives "nothing" when no widget has the focus, so a case can expect that like a name.
  std::string Focused() const { return w.events->focused() ? w.events->focused()->name() : "nothing"; }

  UiTestWorld w;
  GameObject* canvas = nullptr;
  ui::FocusScope* menu = nullptr;
  ui::FocusScope* dialog = nullptr;
  std::vector<std::string> events;
};

// The setup in `before` may be left empty. The events expected at the end include those caused by
// the setup, not just those from `keys`.
struct Case {
  const char* name;
  std::function<void(Screens&)> before;
  std::vector<KeyCode> keys;
  std::string focused;
  std::vector<std::string> events;
};

TEST(FocusScopeTest, TheFrontScopeTakesTheKeysAndBackGoesOneLevel) {
  const Case cases[] = {
      {"the open screen gives its first widget the focus without a key", {}, {}, "Play", {}},
      {"the first arrow moves the focus", {}, {KeyCode::Down}, "Settings", {}},
      {"Return works the focused widget", {}, {KeyCode::Down, KeyCode::Down, KeyCode::Return}, "Quit", {"Quit"}},
      {"Tab walks in tree order and wraps round", {}, {KeyCode::Tab, KeyCode::Tab, KeyCode::Tab}, "Play", {}},
      {"Shift+Tab walks back",
       [](Screens& s) { s.w.input->PostKeyDown(KeyCode::LeftShift); },
       {KeyCode::Tab},
       "Quit",
       {}},
      {"back on the only screen runs its own way back", {}, {KeyCode::Escape}, "Play", {"Menu back"}},
      {"an open dialog takes the focus onto its own first widget",
       [](Screens& s) { s.Open(s.dialog); },
       {},
       "No",
       {}},
      {"the widgets under an open dialog are out of reach of arrows, Tab and Return",
       [](Screens& s) { s.Open(s.dialog); },
       {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Tab, KeyCode::Return},
       "No",
       {"No"}},
      {"back closes the dialog only, and the focus returns where it was before it opened",
       [](Screens& s) {
         // Moves the focus from Play to Settings before the dialog opens; otherwise a return to
         // the old place would look the same as a fresh start at the first widget.
         s.Keys({KeyCode::Down});
         s.Open(s.dialog);
       },
       {KeyCode::Left, KeyCode::Escape},
       "Settings",
       {"Dialog back"}},
      {"a dialog closed and opened again starts afresh at its first widget",
       [](Screens& s) {
         s.Open(s.dialog);
         // Left goes from No to Yes before Escape closes the dialog, so finding No afterwards
         // shows that the move was forgotten.
         s.Keys({KeyCode::Left, KeyCode::Escape});
         s.Open(s.dialog);
       },
       {},
       "No",
       {"Dialog back"}},
      {"a screen that remembers its focus returns there after it was closed",
       [](Screens& s) {
         // With this set, the focus comes back to Settings, not to Play, the menu's first widget.
         s.menu->remembersFocus = true;
         s.Keys({KeyCode::Down});
         s.Close(s.menu);
         // Lets a frame pass with the menu shut, so that it is not closed and opened again between
         // two frames.
         s.w.world.Step();
         s.Open(s.menu);
       },
       {},
       "Settings",
       {}},
      {"the system's back is the back action",
       [](Screens& s) {
         s.Open(s.dialog);
         // The dialog has to be in front for a frame before the back action is posted, so that the
         // action meets an open dialog.
         s.w.world.Step();
         s.w.input->PostBack();
       },
       {},
       "Play",
       {"Dialog back"}},
      {"a screen on a canvas drawn higher is in front, whichever opened last",
       [](Screens& s) {
         // The board opens first and the dialog after it, yet the board's canvas order of 1000
         // keeps it in front. Its back action is only logged, so it stays open and Close keeps the
         // focus.
         GameObject* overlay = s.w.Canvas("Overlay", 1000);
         ui::FocusScope* board = s.Scope("Board", overlay);
         s.Button("Close", board->gameObject(), {0, -300});
         s.w.world.Step();
         s.Open(s.dialog);
       },
       {KeyCode::Escape},
       "Close",
       {"Board back"}},
      {"a screen that takes no focus leaves every widget unfocused but still hears back",
       [](Screens& s) {
         GameObject* hud = s.w.Canvas("Hud", 10);
         ui::FocusScope* controls = s.Scope("Controls", hud);
         // The menu below is still open, but Down and Return must not reach it: neither a focused
         // widget nor a click may show up, only the back action of the front scope.
         controls->takesFocus = false;
         s.Button("Pause", controls->gameObject(), {800, 450});
       },
       {KeyCode::Down, KeyCode::Return, KeyCode::Escape},
       "nothing",
       {"Controls back"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps focus, open screens and logged events from leaking into the
    // next one.
    Screens s;
    if (c.before) c.before(s);
    // Lets the changes made by the setup take effect before the first key arrives.
    s.w.world.Step();
    s.Keys(c.keys);
    EXPECT_EQ(s.Focused(), c.focused);
    EXPECT_EQ(s.events, c.events);
  }
}

TEST(FocusScopeTest, AnOpenDropdownListTakesBackBeforeItsScreen) {
  Screens s;
  GameObject* o = ui::CreateDropdown(s.w.engine(), s.menu->transform(), "Filter");
  o->GetComponent<engine::RectTransform>()->anchoredPosition({600, 300});
  auto* dropdown = o->GetComponent<ui::Dropdown>();
  dropdown->AddOptions(std::vector<std::string>{"Common", "Rare"});
  s.w.world.Step();
  // The menu has put the focus on Play, so it is moved to the dropdown by hand; Return then opens
  // the list and not Play.
  s.w.events->Focus(o);
  s.Keys({KeyCode::Return});
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_EQ(s.Focused(), "Item 0: Common") << "the list's rows take the focus";
  s.Keys({KeyCode::Escape});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(s.Focused(), "Filter");
  EXPECT_TRUE(s.events.empty()) << "the menu's own way back did not run";
  // With the list shut, the same key now reaches the menu, which shows that the first Escape was
  // used up by the list.
  s.Keys({KeyCode::Escape});
  EXPECT_EQ(s.events, std::vector<std::string>{"Menu back"});
}

TEST(FocusScopeTest, AWidgetSwitchedOffWithItsScreenLosesItsRingAndGrowthForGood) {
  Screens s;
  s.Open(s.dialog);
  s.w.world.Step();
  auto* no = s.Find("No")->GetComponent<ui::Button>();
  ASSERT_TRUE(no->focused());
  // Escape runs the dialog's back action, which switches the dialog off while No still has the
  // focus. The checks below read the button while its screen is inactive.
  s.Keys({KeyCode::Escape});
  EXPECT_FALSE(no->focused());
  EXPECT_FALSE(no->focusRing()->activeSelf());
  // Opened again, it grows once, not on top of the growth it had.
  s.Open(s.dialog);
  // Growth left over from the first opening would show here: for a focus scale s, the button would
  // stand at s times s instead of s.
  s.w.world.Step(2);
  ASSERT_TRUE(no->focused());
  EXPECT_FLOAT_EQ(no->transform()->localScale().x, no->focusScale());
}

}  // namespace
