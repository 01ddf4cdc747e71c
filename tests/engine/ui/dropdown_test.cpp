#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget_factory.h"
#include "ui_test_world.h"

using engine::GameObject;
using engine::testing::UiTestWorld;
namespace ui = engine::ui;

namespace {

// Receives the filter's choice by operation name, as the armory carousel does.
class FilterProbe : public engine::Behaviour {
  ENGINE_COMPONENT(FilterProbe)

 public:
  void SortingWeaponTypes(int index) { chosen.push_back(index); }
  std::vector<int> chosen;
};

// Hides another object while the dropdown's last child is its open list, looking every frame.
class HidesWhileOpen : public engine::Behaviour {
  ENGINE_COMPONENT(HidesWhileOpen)

 public:
  engine::Ref<GameObject> other;
  void Update() override {
    for (const engine::Transform* child : transform()->children())
      other->SetActive(child->gameObject()->name() != ui::Dropdown::kListName);
  }
};

}  // namespace

ENGINE_OPERATIONS(FilterProbe) { ops.Add("SortingWeaponTypes", &FilterProbe::SortingWeaponTypes); }

namespace {

class DropdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = w.Canvas();
    probe = w.engine().CreateObject("Carousel")->AddComponent<FilterProbe>();
    GameObject* o = ui::CreateDropdown(w.engine(), canvas->transform(), "TypeFilter");
    dropdown = o->GetComponent<ui::Dropdown>();
    dropdown->AddOptions(std::vector<std::string>{"Light Sword", "Heavy Sword", "Daggers", "Katana"});
    dropdown->onValueChanged().AddOperation(probe, "SortingWeaponTypes");
    w.world.Step();
  }
  void Tap(glm::vec2 at) {
    w.script->Press(0, glm::vec2(960, 540) + at);
    w.script->Release(0);
    w.world.Step(2);
  }
  std::string LastChildName() const {
    const auto& children = dropdown->transform()->children();
    return children.empty() ? "" : children.back()->gameObject()->name();
  }
  // The centre of row `i` of the open list, from the canvas centre.
  static glm::vec2 Row(int i) { return {0.0f, -104.0f - 80.0f * float(i)}; }
  std::string Caption() const { return dropdown->captionText()->text(); }

  UiTestWorld w;
  GameObject* canvas = nullptr;
  FilterProbe* probe = nullptr;
  ui::Dropdown* dropdown = nullptr;
};

TEST_F(DropdownTest, OpeningAddsTheListAsLastChildAndChoosingRemovesIt) {
  EXPECT_EQ(Caption(), "Light Sword");
  Tap({0, 0});
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_EQ(LastChildName(), ui::Dropdown::kListName);
  GameObject* list = dropdown->list();
  // One row per option, each showing its text, the chosen one checked.
  std::vector<std::string> rows;
  for (ui::Toggle* t : list->GetComponentsInChildren<ui::Toggle>())
    rows.push_back(t->gameObject()->name() + (t->isOn() ? " *" : ""));
  EXPECT_EQ(rows, (std::vector<std::string>{"Item 0: Light Sword *", "Item 1: Heavy Sword", "Item 2: Daggers",
                                            "Item 3: Katana"}));
  // The catcher of outside taps lies under the canvas, not under the dropdown.
  EXPECT_EQ(canvas->transform()->Find(ui::Dropdown::kBlockerName)->parent(), canvas->transform());
  EXPECT_EQ(dropdown->transform()->Find(ui::Dropdown::kBlockerName), nullptr);

  Tap(Row(2));
  EXPECT_EQ(probe->chosen, std::vector<int>{2});
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(Caption(), "Daggers");
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_NE(LastChildName(), ui::Dropdown::kListName);
  EXPECT_EQ(canvas->transform()->Find(ui::Dropdown::kBlockerName), nullptr);

  // Choosing the option already chosen closes the list and raises nothing.
  Tap({0, 0});
  Tap(Row(2));
  EXPECT_EQ(probe->chosen, std::vector<int>{2});
  EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, TheListStaysForTheFrameOfTheChoiceAndIsGoneAfter) {
  Tap({0, 0});
  w.script->Press(0, glm::vec2(960, 540) + Row(1));
  w.script->Release(0);
  w.world.Step(1);
  EXPECT_EQ(LastChildName(), ui::Dropdown::kListName);  // the press frame
  w.world.Step(1);
  // The release frame: chosen, the list asked to go; it is gone once that frame has ended.
  EXPECT_EQ(probe->chosen, std::vector<int>{1});
  EXPECT_NE(LastChildName(), ui::Dropdown::kListName);
}

TEST_F(DropdownTest, ATapOutsideClosesTheListWithoutAChoice) {
  GameObject* other = w.ImageObject("Other", canvas, {600, 0}, {200, 200});
  int otherPresses = 0;
  auto* button = other->AddComponent<ui::Button>();
  button->onClick().AddListener([&] { ++otherPresses; });

  Tap({0, 0});
  ASSERT_TRUE(dropdown->IsExpanded());
  Tap({600, 0});  // over another widget: the catcher takes it
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(otherPresses, 0);
  EXPECT_TRUE(probe->chosen.empty());
  EXPECT_EQ(dropdown->value(), 0);
  Tap({600, 0});
  EXPECT_EQ(otherPresses, 1);
}

TEST_F(DropdownTest, CodeChangesRefreshTheCaptionSilently) {
  dropdown->value(3);
  EXPECT_EQ(Caption(), "Katana");
  dropdown->value(9);  // held within the options
  EXPECT_EQ(dropdown->value(), 3);

  // Rebuilding the options the way a language switch does.
  dropdown->ClearOptions();
  EXPECT_EQ(Caption(), "");
  dropdown->AddOptions(std::vector<std::string>{"Легкий меч", "Тяжелый меч", "Кинжалы", "Катана"});
  EXPECT_EQ(dropdown->options().size(), 4u);
  EXPECT_EQ(Caption(), "Легкий меч");
  dropdown->value(2);
  EXPECT_EQ(Caption(), "Кинжалы");
  EXPECT_TRUE(probe->chosen.empty());

  // The player's choice does raise it.
  dropdown->Choose(1);
  EXPECT_EQ(probe->chosen, std::vector<int>{1});
}

TEST_F(DropdownTest, ALongListScrollsInsideItsMask) {
  std::vector<std::string> many;
  for (int i = 0; i < 12; ++i) many.push_back("Option " + std::to_string(i));
  dropdown->ClearOptions();
  dropdown->AddOptions(many);
  Tap({0, 0});
  ASSERT_TRUE(dropdown->IsExpanded());
  // The list keeps the template's height (384 visible of 960); the last rows are clipped away.
  auto* scroll = dropdown->list()->GetComponentInChildren<ui::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FLOAT_EQ(scroll->content()->rect().height(), 960.0f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
  // The rows are drawn clipped to the viewport (464 x 384 under the caption), and the rows that
  // lie wholly below it are not drawn at all.
  engine::DrawList list;
  w.ui->BuildDrawList(list);
  int clippedItems = 0;
  for (const engine::DrawItem& item : list.items()) {
    if (item.order != ui::Dropdown::kListSortOrder || !item.clipped) continue;
    ++clippedItems;
    EXPECT_EQ(item.clipRect, glm::vec4(728, 92, 464, 384));
    EXPECT_GT(item.v[2].position.y, 92.0f);
  }
  EXPECT_GT(clippedItems, 5);
}

TEST_F(DropdownTest, AnotherWidgetCanHideWhileTheListIsOpen) {
  GameObject* rarity = ui::CreateDropdown(w.engine(), canvas->transform(), "RarityFilter");
  rarity->GetComponent<engine::RectTransform>()->anchoredPosition({0, 300});
  dropdown->gameObject()->AddComponent<HidesWhileOpen>()->other = rarity;
  w.world.Step();
  EXPECT_TRUE(rarity->activeSelf());
  Tap({0, 0});
  EXPECT_FALSE(rarity->activeSelf());
  w.script->Press(0, glm::vec2(960, 540) + Row(3));
  w.script->Release(0);
  w.world.Step(2);  // chosen in this frame; the list is gone at its end
  EXPECT_FALSE(rarity->activeSelf());
  w.world.Step();
  EXPECT_TRUE(rarity->activeSelf());
}

TEST_F(DropdownTest, ACopyOpensItsOwnList) {
  GameObject* copy = w.engine().Instantiate(dropdown->gameObject(), canvas->transform());
  auto* copied = copy->GetComponent<ui::Dropdown>();
  static_cast<engine::RectTransform*>(copy->transform())->anchoredPosition({-600, 300});
  w.world.Step();
  EXPECT_EQ(copied->options().size(), 4u);
  EXPECT_EQ(copied->listTemplate()->transform()->parent(), copy->transform());
  Tap({-600, 300});
  ASSERT_TRUE(copied->IsExpanded());
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(copied->list()->transform()->parent(), copy->transform());
  Tap({-600, 300 - 104 - 80});  // its second row
  EXPECT_EQ(copied->value(), 1);
  EXPECT_EQ(copied->captionText()->text(), "Heavy Sword");
  EXPECT_EQ(Caption(), "Light Sword");
  EXPECT_EQ(probe->chosen, std::vector<int>{1});  // bindings by name are copied too
}

TEST_F(DropdownTest, AnOpenListGoesWithItsDropdownOrItsScene) {
  Tap({0, 0});
  ASSERT_TRUE(dropdown->IsExpanded());
  dropdown->gameObject()->SetActive(false);  // switched off: the list closes
  w.world.Step();
  EXPECT_EQ(canvas->transform()->Find(ui::Dropdown::kBlockerName), nullptr);
  dropdown->gameObject()->SetActive(true);
  Tap({0, 0});
  ASSERT_TRUE(dropdown->IsExpanded());
  w.engine().Destroy(dropdown->gameObject());
  w.world.Step(2);
  EXPECT_EQ(canvas->transform()->Find(ui::Dropdown::kBlockerName), nullptr);
  EXPECT_EQ(canvas->transform()->childCount(), 0);

  GameObject* again = ui::CreateDropdown(w.engine(), canvas->transform(), "Again");
  again->GetComponent<ui::Dropdown>()->AddOptions(std::vector<std::string>{"A", "B"});
  w.world.Step();
  Tap({0, 0});
  ASSERT_TRUE(again->GetComponent<ui::Dropdown>()->IsExpanded());
  w.world.Build([](engine::Engine&) {}, "Next");
  w.world.Step(2);
  EXPECT_FALSE(w.world.log().HasErrors());
}

TEST_F(DropdownTest, NearTheBottomOfTheScreenTheListOpensUpward) {
  static_cast<engine::RectTransform*>(dropdown->transform())->anchoredPosition({0, -400});
  Tap({0, -400});
  ASSERT_TRUE(dropdown->IsExpanded());
  glm::vec3 corners[4];
  static_cast<engine::RectTransform*>(dropdown->list()->transform())->GetWorldCorners(corners);
  // The dropdown spans 90..190 on screen; its list now rises from 6 pixels above it, 336 tall.
  EXPECT_NEAR(corners[0].y, 196.0f, 0.01f);
  EXPECT_NEAR(corners[2].y, 196.0f + 336.0f, 0.01f);
  // The rows still run top to bottom: the last one lies just above the caption.
  Tap({0, -400 + 50 + 6 + 8 + 40});
  EXPECT_EQ(dropdown->value(), 3);
  EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, AListWithoutATemplateLogsAndStaysClosed) {
  dropdown->listTemplate(nullptr);
  Tap({0, 0});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_TRUE(w.world.log().Contains("no list template"));
}

}  // namespace
