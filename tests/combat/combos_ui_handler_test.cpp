// CombosUIHandler laying out combo tables: icon templates 100 units wide (LeftOrRight 160) whose
// bounds stand 10 units outside them, a plus-sign template, three rows of start points 100 units
// apart, and a weapon and combat controller set as the equipped ones.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "armory/weapon_properties.h"
#include "combat/attack_characteristics.h"
#include "combat/attack_system.h"
#include "combat/combos_ui_handler.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "engine/ui/rich_text.h"
#include "support/game_world.h"

namespace {

using Swipe_ = AttackCharacteristics::AttackSwipe;
using TypeOfWeapon = WeaponProperties::TypeOfWeapon;

constexpr float kRowX = 0.0f;
// Half the width difference, (160 - 100) / 2 = 30. At full size both kinds of row then begin at
// the same left edge: 0 - 50 and 30 - 80 are both -50.
constexpr float kWideRowX = 30.0f;
// Rows run downward from here: y 300, 200 and 100.
constexpr float kRowTop = 300.0f;
constexpr float kRowGap = 100.0f;

// Sets only the fields that place a step: the swipe picks the icon, comboIndex the row, and
// attackIndex the position within the combo.
AttackCharacteristics Step(Swipe_ swipe, int comboIndex, int attackIndex) {
  AttackCharacteristics step;
  step.attackSwipe = swipe;
  step.comboIndex = comboIndex;
  step.attackIndex = attackIndex;
  return step;
}

// Layer 0 holds a resting state; the gesture layers follow as 1 to 3 in the same order as the icon
// templates, at weight 0. The template at index i therefore plays its gesture on layer i + 1,
// which a test below relies on.
std::shared_ptr<const engine::AnimatorController> IconController() {
  auto c = std::make_shared<engine::AnimatorController>("Icon");
  c->AddState(0, {"Still"});
  for (const char* layer : {"Up", "Down", "Side"}) c->AddState(c->AddLayer(layer, 0.0f), {"Play"});
  return c;
}

class CombosUIHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine& e = w.engine();
    // The icons and the plus sign live under a template holder, apart from the display, so Icons()
    // sees copies only and never the originals.
    engine::GameObject* holder = e.CreateTemplate("Icons");
    const std::pair<const char*, float> icons[] = {{"Up", 100.0f}, {"Down", 100.0f}, {"LeftOrRight", 160.0f}};
    for (const auto& [name, width] : icons) {
      engine::GameObject* icon = e.CreateObject(name, holder->transform());
      // Half the width plus 10: the bounds stand at 60 either side for a width of 100, and at 90
      // for 160. Being children of the icon, they follow its scale.
      e.CreateObject("LeftBound", icon->transform())->transform()->localPosition({-width * 0.5f - 10.0f, 0, 0});
      e.CreateObject("RightBound", icon->transform())->transform()->localPosition({width * 0.5f + 10.0f, 0, 0});
      icon->AddComponent<engine::Animator>(IconController());
      templates.push_back(icon);
    }
    plus = e.CreateObject("Plus", holder->transform());

    w.Build([this](engine::Engine& e) {
      engine::GameObject* title = e.CreateObject("Title");
      label = title->AddComponent<engine::ui::RichText>();
      display = e.CreateObject("Combos");
      hint = display->AddComponent<CombosUIHandler>();
      hint->combosForText = title;
      hint->plusSign = plus;
      // The order of the templates is also their meaning: 0 is Up, 1 is Down, 2 is LeftOrRight.
      for (int i = 0; i < 3; ++i) hint->swipes[std::size_t(i)] = templates[std::size_t(i)];
      for (int row = 0; row < 3; ++row) {
        const float y = kRowTop - kRowGap * float(row);
        engine::GameObject* start = e.CreateObject("Row", display->transform());
        // The tag is what tells start points from placed icons, both of which are children of the
        // display.
        start->tag("UIStartPoint");
        start->transform()->position({kRowX, y, 0});
        hint->comboUIStartPoint.emplace_back(start);
        // Every row has two start points at the same height; this second one serves combos that
        // open with a LeftOrRight swipe.
        engine::GameObject* wide = e.CreateObject("RowWide", display->transform());
        wide->tag("UIStartPoint");
        wide->transform()->position({kWideRowX, y, 0});
        hint->comboUILeftOrRightStartPoint[std::size_t(row)] = wide;
      }
      engine::GameObject* weaponObject = e.CreateObject("Weapon");
      weapon = weaponObject->AddComponent<WeaponProperties>();
      weapon->nameOfWeapon = "Steel Fang";
      weapon->nameOfWeaponRUS = "Стальной клык";
      attacks = weaponObject->AddComponent<AttackSystem>();
      // Disabled because it serves here only to hold allCombos, which the handler reads through
      // the static instance.
      attacks->enabled(false);
    });
    // The handler finds the weapon and the attacks through these statics. Setting them before each
    // test also undoes the last test, which clears them.
    WeaponProperties::instance = weapon;
    AttackSystem::instance = attacks;
    engine::Preferences::Of(w.engine()).SetString("Language", "en_US");
  }

  // The placed icons, in the order they were placed.
  std::vector<engine::GameObject*> Icons() const {
    std::vector<engine::GameObject*> out;
    // Relies on children keeping the order in which they were added, since the tests address icons
    // by index. Objects already marked for destruction are skipped because they stay attached
    // until a frame has run.
    for (engine::Transform* child : display->transform()->children())
      if (!child->gameObject()->CompareTag("UIStartPoint") && !child->gameObject()->destroyRequested())
        out.push_back(child->gameObject());
    return out;
  }

  // A plus sign belongs to the icon it follows. One marked for destruction counts as absent, so a
  // row's end can be checked right after the layout without a step.
  static engine::GameObject* PlusOf(engine::GameObject* icon) {
    for (engine::Transform* child : icon->transform()->children())
      if (child->gameObject()->name() == "Plus" && !child->gameObject()->destroyRequested()) return child->gameObject();
    return nullptr;
  }

  // World position, so the placement and scale of the icon are both included.
  static float Edge(engine::GameObject* icon, const char* bound) {
    return icon->transform()->Find(bound)->position().x;
  }

  // No frame runs between the layout and the checks: SetSwipeUI has to finish its work within the
  // call.
  void Fill(std::vector<AttackCharacteristics> table) {
    attacks->allCombos = std::move(table);
    hint->SetSwipeUI();
  }

  GameWorld w;
  std::vector<engine::GameObject*> templates;
  engine::GameObject* plus = nullptr;
  engine::GameObject* display = nullptr;
  engine::ui::RichText* label = nullptr;
  CombosUIHandler* hint = nullptr;
  WeaponProperties* weapon = nullptr;
  AttackSystem* attacks = nullptr;
};

TEST_F(CombosUIHandlerTest, OneComboOfThreeStepsIsOneRowJoinedByPlusSigns) {
  Fill({Step(Swipe_::Up, 0, 0), Step(Swipe_::Down, 0, 1), Step(Swipe_::LeftOrRight, 0, 2)});
  const std::vector<engine::GameObject*> icons = Icons();
  ASSERT_EQ(icons.size(), 3u);
  EXPECT_EQ(icons[0]->name(), "Up");
  EXPECT_EQ(icons[1]->name(), "Down");
  EXPECT_EQ(icons[2]->name(), "LeftOrRight");
  // The start point fixes the centre of the first icon, not its left edge.
  EXPECT_FLOAT_EQ(icons[0]->transform()->position().x, kRowX);
  for (engine::GameObject* icon : icons) EXPECT_FLOAT_EQ(icon->transform()->position().y, kRowTop);
  // Each icon starts where the one before it ends, and its plus sign sits at that point.
  for (int i = 1; i < 3; ++i) {
    // Comparing edges instead of fixed positions keeps this true at any scale the weapon type
    // applies.
    EXPECT_NEAR(Edge(icons[i], "LeftBound"), Edge(icons[i - 1], "RightBound"), 1e-3f) << i;
    ASSERT_TRUE(PlusOf(icons[i - 1])) << i;
    EXPECT_NEAR(PlusOf(icons[i - 1])->transform()->position().x, Edge(icons[i - 1], "RightBound"), 1e-3f);
  }
  EXPECT_FALSE(PlusOf(icons[2]));
  // Each icon plays its own kind's gesture.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(icons[i]->GetComponent<engine::Animator>()->GetLayerWeight(i + 1), 1.0f);
}

TEST_F(CombosUIHandlerTest, RowsEndWithoutPlusAndALeftOrRightRowStartsAtItsOwnColumn) {
  // Two combos in one table. The change of comboIndex from 0 to 1 ends the first row, so its
  // second icon has no plus sign even though more steps follow it in the table.
  Fill({Step(Swipe_::Up, 0, 0), Step(Swipe_::Up, 0, 1), Step(Swipe_::LeftOrRight, 1, 0), Step(Swipe_::Down, 1, 1)});
  const std::vector<engine::GameObject*> icons = Icons();
  ASSERT_EQ(icons.size(), 4u);
  EXPECT_FALSE(PlusOf(icons[1]));
  EXPECT_FLOAT_EQ(icons[2]->transform()->position().x, kWideRowX);
  // Combo 1 takes the second start height, 300 - 100 = 200.
  EXPECT_FLOAT_EQ(icons[2]->transform()->position().y, kRowTop - kRowGap);
  EXPECT_FLOAT_EQ(icons[3]->transform()->position().y, kRowTop - kRowGap);
  EXPECT_TRUE(PlusOf(icons[2]));
  EXPECT_FALSE(PlusOf(icons[3]));
}

TEST_F(CombosUIHandlerTest, IconsAreScaledByWeaponType) {
  const std::pair<TypeOfWeapon, float> cases[] = {{TypeOfWeapon::LightSword, 0.7f},
                                                  {TypeOfWeapon::HeavySword, 0.7f},
                                                  {TypeOfWeapon::Katana, 0.7f},
                                                  {TypeOfWeapon::Daggers, 0.6f}};
  for (const auto& [type, scale] : cases) {
    SCOPED_TRACE(vocabulary::WeaponTypeName(type));
    weapon->typeOfWeapon = type;
    Fill({Step(Swipe_::Up, 0, 0), Step(Swipe_::Down, 0, 1)});
    // The scale is written to the templates themselves, so each pass has to overwrite what the
    // previous weapon type left there.
    for (engine::GameObject* t : templates) EXPECT_FLOAT_EQ(t->transform()->localScale().x, scale);
    for (engine::GameObject* icon : Icons()) EXPECT_FLOAT_EQ(icon->transform()->localScale().y, scale);
    // The second icon meets the first at its scaled edge.
    const std::vector<engine::GameObject*> icons = Icons();
    // Up and Down both reach 60 units from their centre, so the centres lie 2 * 60 * scale apart:
    // 84 at 0.7 and 72 at 0.6.
    EXPECT_NEAR(icons[1]->transform()->position().x - icons[0]->transform()->position().x, 2 * 60.0f * scale, 1e-3f);
    // Empties the display for the next weapon type; without this the first two icons found would
    // be the old ones at the old scale.
    hint->removeUI();
    w.Step();
  }
}

// Any language other than en_US, a missing key included, gives the Russian wording with the
// Russian weapon name and a font tag for Cyrillic letters.
TEST_F(CombosUIHandlerTest, TitleIsEnglishOnlyForEnglish) {
  const std::pair<const char*, std::string> cases[] = {
      {"en_US", "Combos for: Steel Fang"},
      {"ru_RU", "<font=Roboto-Regular Cyrillic SDF>Комбо для: Стальной клык"},
      {"", "<font=Roboto-Regular Cyrillic SDF>Комбо для: Стальной клык"}};
  for (const auto& [language, title] : cases) {
    // The last case removes the key instead of storing a value, so it covers preferences in which
    // no language has been saved.
    if (*language)
      engine::Preferences::Of(w.engine()).SetString("Language", language);
    else
      engine::Preferences::Of(w.engine()).DeleteKey("Language");
    Fill({Step(Swipe_::Up, 0, 0)});
    EXPECT_EQ(label->text(), title) << language;
  }
}

TEST_F(CombosUIHandlerTest, AStepWithoutTemplatePlacesNothingButTheLastRowStillEndsClean) {
  // Index 1 is Down, so the third step has nothing to place. The second Up becomes the end of the
  // row and must not keep a plus sign that leads nowhere.
  hint->swipes[1] = nullptr;
  Fill({Step(Swipe_::Up, 0, 0), Step(Swipe_::Up, 0, 1), Step(Swipe_::Down, 0, 2)});
  const std::vector<engine::GameObject*> icons = Icons();
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_TRUE(PlusOf(icons[0]));
  EXPECT_FALSE(PlusOf(icons[1]));
}

TEST_F(CombosUIHandlerTest, EmptyTableLeavesTheDisplayEmpty) {
  // The title does not depend on the table: it is written even when there are no steps to show.
  Fill({});
  EXPECT_TRUE(Icons().empty());
  EXPECT_EQ(label->text(), "Combos for: Steel Fang");
}

TEST_F(CombosUIHandlerTest, RemoveKeepsOnlyTheStartPoints) {
  Fill({Step(Swipe_::Up, 0, 0), Step(Swipe_::Down, 1, 0), Step(Swipe_::Down, 1, 1)});
  ASSERT_EQ(Icons().size(), 3u);
  hint->removeUI();
  w.Step();
  EXPECT_TRUE(Icons().empty());
  // Three rows with two start points each. childCount includes objects still waiting for
  // destruction, hence the step before it.
  EXPECT_EQ(display->transform()->childCount(), 6);
}

TEST_F(CombosUIHandlerTest, FaultyDataIsSkippedWithALogLine) {
  // A combo beyond the start points, then an icon without an animator.
  engine::GameObject* still = w.engine().CreateTemplate("Down");
  // This replacement icon has a right bound but no animator. It is still placed, and the log names
  // it by its template name.
  w.engine().CreateObject("RightBound", still->transform());
  hint->swipes[1] = still;
  // Only three start points exist, so combo 5 has no row. Each of its two steps logs the problem
  // and is passed over, leaving the Down icon as the single one placed.
  Fill({Step(Swipe_::Up, 5, 0), Step(Swipe_::Up, 5, 1), Step(Swipe_::Down, 0, 0)});
  EXPECT_EQ(Icons().size(), 1u);
  EXPECT_EQ(w.log().Count("CombosUIHandler: no comboUIStartPoint for combo 5"), 2);
  EXPECT_TRUE(w.log().Contains("CombosUIHandler: the Down icon has no animator"));

  AttackSystem::instance = nullptr;
  hint->SetSwipeUI();
  EXPECT_TRUE(w.log().Contains("CombosUIHandler: no AttackSystem instance"));
  // Restored before the weapon is cleared, so that the second message can only come from the
  // missing weapon.
  AttackSystem::instance = attacks;
  WeaponProperties::instance = nullptr;
  hint->SetSwipeUI();
  EXPECT_TRUE(w.log().Contains("CombosUIHandler: no WeaponProperties instance"));
}

}  // namespace
