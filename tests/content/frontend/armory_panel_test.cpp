// The armory panel in the real main menu: the character holds the carousel's centred weapon, the
// row is dragged and snaps, the filters choose the list in both languages, and a weapon bought
// and equipped by touch is the one the fighter holds in the next arena.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../game/game_test_world.h"
#include "armory/armory_buttons.h"
#include "armory/checkmark_armory.h"
#include "armory/equip.h"
#include "armory/purchase_item.h"
#include "armory/snap_scrolling.h"
#include "content/frontend/armory_cards.h"
#include "content/frontend/weapon_stats.h"
#include "content/frontend/menu_scenes.h"
#include "enemies/golden_coins_counter.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "localization/language_manager_wrapper.h"
#include "support/screen_boxes.h"
#include "frontend/menues_animation_events_handler.h"

namespace {

// Exercises the armory panel with scripted touches and direct dropdown choices, then compares what
// it shows with the weapon tables, the stored preferences and the equipped weapon. Each test first
// calls OpenArmory, which loads the main menu, shows the panel and fills the two pointers used by
// the helpers and asserts. Preferences that the menu must start with, such as language or coins,
// are set before that call. Actions are followed by world steps, because the row, the texts and
// the marks are checked after frames have run, not straight after the input.
class ArmoryPanelTest : public ::testing::Test {
 protected:
  engine::Engine& e() { return w.engine(); }

  // Returns void because the ASSERT macros need it: a failed one returns from the function it
  // stands in.
  void OpenArmory() {
    content::menus::RegisterMenuScenes(e(), w.content);
    ASSERT_TRUE(e().OpenScene("MainMenu"));
    w.world.Step(2);
    auto* panels = e().FindObjectOfType<MenuesAnimationEventsHandler>();
    ASSERT_TRUE(panels);
    panels->SetMenu(MenuesAnimationEventsHandler::kArmory);
    w.world.Step(3);
    panel = panels->armory.get();
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    carousel = SnapScrolling::Instance();
    ASSERT_TRUE(carousel);
  }

  // Paths are relative to the armory panel, with slashes between child names. A missing path
  // records a failure that prints the path and gives null.
  engine::GameObject* Part(const std::string& path) {
    engine::Transform* found = panel->transform()->Find(path);
    EXPECT_TRUE(found) << path;
    return found ? found->gameObject() : nullptr;
  }
  // Null when either the object or its dropdown component is missing, so tests that use the
  // pointer more than once assert it first.
  engine::ui::Dropdown* Filter(const char* name) {
    engine::GameObject* o = Part(std::string("Filters/") + name);
    return o ? o->GetComponent<engine::ui::Dropdown>() : nullptr;
  }
  // Keeps the order of the options, so the result can be compared with a literal list and an index
  // into it matches the dropdown's value.
  static std::vector<std::string> Texts(const engine::ui::Dropdown* d) {
    std::vector<std::string> out;
    for (const auto& option : d->options()) out.push_back(option.text);
    return out;
  }
  // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle wherever the pivot
  // sits: (100, 50) and (300, 90) give (200, 70). The result is used directly as a pointer
  // position. The cast holds only for objects laid out with a RectTransform.
  glm::vec2 CentreOf(engine::GameObject* o) {
    glm::vec3 corners[4];
    static_cast<engine::RectTransform*>(o->transform())->GetWorldCorners(corners);
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
  }
  // The position is taken before the press, since the tap itself may change the layout. The steps
  // afterwards let the click be handled before the caller's next check.
  void Tap(engine::GameObject* o) {
    const glm::vec2 at = CentreOf(o);
    w.script->Press(0, at);
    w.script->Release(0);
    w.world.Step(4);
  }
  // Takes the last child of r_palm as the held weapon, so children placed before it don't matter.
  // Null means that there is no hand or that it is empty.
  engine::GameObject* Held() {
    engine::GameObject* hand = e().Find("r_palm");
    // With a single candidate, a missing or empty hand simply falls through to the null return.
    for (engine::GameObject* candidate : {hand}) {
      if (!candidate) continue;
      const auto& children = candidate->transform()->children();
      if (!children.empty()) return children.back()->gameObject();
    }
    return nullptr;
  }

  // Owns the engine and the scenes. The two pointers below are borrowed from it and mean nothing
  // once it is gone.
  gametest::GameTestWorld w;
  // Null until OpenArmory has run; Part dereferences it without a check.
  engine::GameObject* panel = nullptr;
  SnapScrolling* carousel = nullptr;
};

TEST_F(ArmoryPanelTest, TheCharacterHoldsTheCentredWeaponOnlyWhileTheArmoryIsOpen) {
  OpenArmory();
  engine::GameObject* stand = e().Find("ArmoryStand");
  ASSERT_TRUE(stand);
  ASSERT_TRUE(Held());
  EXPECT_EQ(Held()->name(), "LightSword_Common_1");
  // No filter has been touched, so the row must equal the table's list for type 0 and Common, the
  // first option of each dropdown.
  EXPECT_EQ(carousel->selectedWeapons.size(), w.content->tables.weapons.List(0, vocabulary::Rarity::Common).size());
  EXPECT_GE(carousel->instantiatedItems.size(), 2u);
  // Ownership is read from the number of children: an owned item has none, and a locked one has
  // exactly its padlock.
  EXPECT_TRUE(carousel->instantiatedItems[0]->transform()->children().empty()) << "the start weapon is owned";
  EXPECT_EQ(carousel->instantiatedItems[1]->transform()->children().size(), 1u) << "a padlock";
  EXPECT_EQ(Texts(Filter("TypeFilter")).size(), 4u);

  // Dragging the row to the left and letting go: it snaps to the next weapon, which the figure holds.
  engine::GameObject* row = Part("Carousel");
  const glm::vec2 from = CentreOf(row);
  w.script->Press(0, from);
  // The finger ends 180 pixels to the left of the row's middle, enough to leave item 0 and settle
  // on item 1 but not to skip past it.
  w.script->Drag(0, {from, from - glm::vec2(180.0f, 0.0f)}, 12);
  w.script->Release(0);
  // Gives the snap time to finish; an earlier check could catch the row between two items.
  w.world.Step(200);
  EXPECT_EQ(carousel->selectedItemID, 1);
  EXPECT_EQ(Held()->name(), carousel->selectedWeapons[1]->name());
  // Weapon 1 carried a padlock above, so it is for sale and its price has to show.
  EXPECT_TRUE(Part("Stats/Price")->activeSelf());

  auto* panels = e().FindObjectOfType<MenuesAnimationEventsHandler>();
  // The call that opened the panel also closes it: SetMenu with the panel already shown acts as a
  // toggle.
  panels->SetMenu(MenuesAnimationEventsHandler::kArmory);  // back to the main menu
  w.world.Step();
  // The stand is switched off, not destroyed, which is why the pointer found at the start can
  // still be asked.
  EXPECT_FALSE(stand->activeSelf());
}

TEST_F(ArmoryPanelTest, FiltersChooseTheRowAndFollowTheLanguage) {
  // Set before the menu opens so that the English lists below don't depend on the default
  // language.
  engine::Preferences::Of(e()).SetString("Language", "en_US");
  OpenArmory();
  engine::ui::Dropdown* type = Filter("TypeFilter");
  engine::ui::Dropdown* rarity = Filter("RarityFilter");
  ASSERT_TRUE(type && rarity);
  EXPECT_EQ(Texts(type), (std::vector<std::string>{"Light Sword", "Heavy Sword", "Daggers", "Katana"}));
  EXPECT_EQ(Texts(rarity), (std::vector<std::string>{"Common", "Rare", "Epic", "Legendary"}));

  // Both choices are made before the world steps, and the row must reflect the pair: type 2 is
  // Daggers and rarity 2 is Epic.
  rarity->Choose(2);
  type->Choose(2);
  w.world.Step(100);
  ASSERT_FALSE(carousel->selectedWeapons.empty());
  for (const auto& weapon : carousel->selectedWeapons)
    EXPECT_EQ(weapon->GetComponent<WeaponProperties>()->typeOfWeapon, WeaponProperties::TypeOfWeapon::Daggers);
  // The loop proves that no other type slipped in; the size proves that no epic dagger from the
  // table was left out.
  EXPECT_EQ(carousel->selectedWeapons.size(), w.content->tables.weapons.List(2, vocabulary::Rarity::Epic).size());
  ASSERT_TRUE(Held());
  EXPECT_EQ(Held()->name(), carousel->selectedWeapons[0]->name());

  // The language changes while the panel stays open, so the texts must be rewritten in place
  // without reloading the scene.
  engine::Preferences::Of(e()).SetString("Language", "ru_RU");
  w.world.Step(2);
  EXPECT_EQ(Texts(type), (std::vector<std::string>{"Легкий меч", "Тяжелый меч", "Кинжалы", "Катана"}));
  EXPECT_EQ(Texts(rarity)[2], "Эпический");
  // The value is an index, so it can stay at 2 while the text behind it changes from Daggers to
  // its Russian name.
  EXPECT_EQ(type->value(), 2) << "the choice stays";
  EXPECT_EQ(type->captionText()->text(), "Кинжалы");
  EXPECT_EQ(type->captionText()->fontSize(), 87.0f);
}

TEST_F(ArmoryPanelTest, AWeaponBoughtAndEquippedByTouchIsTheOneTheNextArenaFightsWith) {
  // Must come before OpenArmory and must exceed the price of the katana bought below.
  engine::Preferences::Of(e()).SetInt("GoldenCoinsAmount", 5000);
  OpenArmory();
  // The first katana that is for sale.
  Filter("TypeFilter")->Choose(3);
  w.world.Step(60);
  ASSERT_FALSE(carousel->selectedWeapons.empty());
  // Kept as a raw pointer so that the equipped weapon can later be compared by identity. The
  // filters aren't changed again while the menu is open.
  engine::GameObject* katana = carousel->selectedWeapons[0].get();
  const int price = katana->GetComponent<WeaponProperties>()->price;
  // The purchase steps below only prove something if the katana starts out unowned.
  ASSERT_FALSE(katana->GetComponent<WeaponProperties>()->isPurchased);
  EXPECT_EQ(Held()->name(), katana->name());

  // Trying to equip an unowned weapon must show the message and leave the start sword equipped.
  Tap(Part("EquipButton"));
  EXPECT_TRUE(Part("Messages/NotOwnedMessage")->activeSelf()) << "not owned yet";
  EXPECT_EQ(Equip::curWeapon->name(), "LightSword_Common_1");

  Tap(Part("BuyButton"));
  // With a price of 1200, say, the balance would read 5000 after the first tap and 3800 after the
  // second.
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 5000) << "the first tap only asks";
  Tap(Part("BuyButton"));
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 5000 - price);
  EXPECT_TRUE(katana->GetComponent<WeaponProperties>()->isPurchased);
  // Nothing has tapped EquipButton since the refusal, so the purchase itself equips the weapon.
  EXPECT_EQ(Equip::curWeapon.get(), katana);
  EXPECT_FALSE(Part("Stats/Price")->activeSelf());
  EXPECT_TRUE(carousel->instantiatedItems[0]->transform()->children().empty());
  EXPECT_TRUE(Part("Carousel/Viewport/Content/Checkmark/Mark")->activeSelf());
  // The new balance must also reach the stored preferences, not only the counter in memory.
  EXPECT_EQ(engine::Preferences::Of(e()).GetInt("GoldenCoinsAmount"), 5000 - price);

  // A third tap on a weapon that is now owned must neither ask nor sell, only say so, and its
  // message replaces the earlier one.
  Tap(Part("BuyButton"));
  EXPECT_TRUE(Part("Messages/AlreadyPurchasedMessage")->activeSelf());
  EXPECT_FALSE(Part("Messages/NotOwnedMessage")->activeSelf()) << "one message at a time";
  // Long enough to outlast the time a message stays up.
  w.world.Step(200);
  EXPECT_FALSE(Part("Messages/AlreadyPurchasedMessage")->activeSelf()) << "messages close by themselves";

  w.OpenArena(ArenaKind::Cave, true);
  w.world.Step(2);
  ASSERT_TRUE(WeaponProperties::Instance());
  // The menu compared the equipped weapon by pointer; in the arena the match is made by name and
  // then by type.
  EXPECT_EQ(WeaponProperties::Instance()->gameObject()->name(), katana->name());
  EXPECT_EQ(WeaponProperties::Instance()->typeOfWeapon, WeaponProperties::TypeOfWeapon::Katana);
}


// From a 4:3 tablet to a 21:9 phone every control of the armory is on the screen, none covers
// another, and the ones a thumb works are at least 64 pixels tall on a 1080-pixel-high screen.
TEST_F(ArmoryPanelTest, EveryControlStaysOnTheScreenAndApartOnEveryScreenShape) {
  OpenArmory();
  // The flag marks the pieces that must meet the minimum height; the others are only checked for
  // position and overlap.
  struct Piece {
    const char* path;
    bool touched;
  };
  const Piece pieces[] = {{"Safe/BackButton", true},   {"Title", false},         {"Gold", false},
                          {"Filters/TypeFilter", true}, {"Filters/RarityFilter", true}, {"Carousel", true},
                          {"PageDots", false},          {"WeaponName", false},   {"Stats", false},
                          {"BuyButton", true},          {"EquipButton", true},   {"Messages", false},
                          {"CharacterStage", false}};
  // Ratios run from 1024 / 768, about 1.33, to 2520 / 1080, about 2.33. One open panel is resized
  // through them all, so the layout must follow a change of size.
  const glm::vec2 screens[] = {{1024, 768}, {1440, 1080}, {1728, 1080}, {1920, 1080},
                               {2340, 1080}, {2400, 1080}, {2520, 1080}};
  engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(e());
  ASSERT_TRUE(ui);
  for (const glm::vec2& screen : screens) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    ui->screenSize(screen);
    w.world.Step(2);
    std::vector<testsupport::NamedBox> boxes;
    for (const Piece& piece : pieces) {
      engine::GameObject* o = Part(piece.path);
      ASSERT_TRUE(o);
      boxes.push_back(testsupport::BoxOf(piece.path, o->transform()));
      if (piece.touched) {
        // Heights are scaled to a screen 1080 pixels high. At 1024 x 768 the factor is 1.40625, so
        // a box 48 pixels tall counts as 67.5 and passes, while one of 45 counts as about 63.3 and
        // fails.
        EXPECT_GE((boxes.back().max.y - boxes.back().min.y) * 1080.0f / screen.y, 64.0f) << piece.path;
      }
    }
    // Runs after the inner loop because overlap can only be judged once the boxes of all the
    // pieces are known.
    testsupport::ExpectOnScreenAndApart(boxes, screen);
  }
}

TEST_F(ArmoryPanelTest, TheFiltersTextsAreDrawnAtThePanelsTextSizeInsideTheirFilter) {
  OpenArmory();
  // A 4:3 screen 1080 pixels high draws the canvas smallest for its height.
  engine::ui::UiSystem::Of(e())->screenSize({1440.0f, 1080.0f});
  w.world.Step();
  engine::ui::Dropdown* type = Filter("TypeFilter");
  ASSERT_TRUE(type);
  // The list is asked for only after Show and a step, since its rows have to be laid out before
  // they are measured.
  type->Show();
  w.world.Step();
  ASSERT_TRUE(type->list());
  // Measures the left edge between its lower and upper corner, so the canvas scale is included,
  // which the rect's own height would leave out.
  const auto height = [](const engine::Transform* t) {
    glm::vec3 corners[4];
    static_cast<const engine::RectTransform*>(t)->GetWorldCorners(corners);
    return corners[1].y - corners[0].y;
  };
  // The caption and a row's label are drawn no larger than the title's half.
  const float title = Part("Title")->GetComponent<engine::ui::RichText>()->fontSize();
  // The caption and the list's first label share one pair of bounds, 0.35 to 0.6 of the title's
  // font size.
  for (const engine::ui::Text* label : {type->captionText(), type->list()->GetComponentInChildren<engine::ui::Text>()}) {
    ASSERT_TRUE(label);
    // Font size counts in the label's own units, so it is multiplied by the accumulated scale: 87
    // at a scale of 0.4 is drawn at 34.8. A title of 72 would allow 25.2 to 43.2.
    const float drawn = label->fontSize() * label->transform()->lossyScale().y;
    EXPECT_LE(drawn, 0.6f * title) << label->name();
    EXPECT_GE(drawn, 0.35f * title) << label->name();
  }
  // A row's name is made of its index and its option text, so this lookup works only while the
  // filter is in English.
  engine::Transform* row = type->list()->transform()->Find("Viewport/Content/Item 0: Light Sword");
  ASSERT_TRUE(row);
  // Edges that touch still count as inside.
  const auto inside = [](const testsupport::NamedBox& inner, const testsupport::NamedBox& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
  };
  EXPECT_TRUE(inside(testsupport::BoxOf("caption", type->captionText()->transform()),
                     testsupport::BoxOf("filter", type->transform())));
  EXPECT_TRUE(inside(testsupport::BoxOf("row label", row->Find("Item Label")), testsupport::BoxOf("row", row)));
  EXPECT_GE(height(row), 64.0f) << "a row is a thumb's target";
  // Four rows plus 40 pixels for the frame around them: rows 64 high allow a list of up to 296.
  EXPECT_LE(height(type->list()->transform()), 4.0f * height(row) + 40.0f) << "the open list is no larger than its rows";
  type->Hide();
}

TEST_F(ArmoryPanelTest, TheStatsCardReadsTheTablesAndTheDefenceLineFollowsTheTypeAndLanguage) {
  OpenArmory();
  const content::game::GameContent& content = *w.content;
  // The table's largest values set the scale of the bars, so a full bar stands for the best figure
  // in the table.
  const content::menus::WeaponStats largest = content::menus::LargestStats(content.tables);
  // The type is the index passed to the dropdown; the two texts are the defence line expected for
  // it in each language.
  struct Case {
    int type;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {{0, "Block: hold to stop blows in front", "Блок: держит удары спереди"},
                        {1, "Block: stops even unblockable blows", "Блок: держит и неблокируемые"},
                        {2, "Evasion: slip past a blow and cut", "Уклонение: рывок сквозь удар врага"},
                        {3, "Parry: strike back as a blow comes", "Парирование: ответный удар врагу"}};
  // This test switches language through the wrapper component, where the filter test writes the
  // preference directly.
  auto* wrapper = e().CreateObject("LanguageSwitch")->AddComponent<LanguageManagerWrapper>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Needed in each round, because the round before it ended in Russian.
    wrapper->SwitchLanguage("en_US");
    Filter("TypeFilter")->Choose(c.type);
    w.world.Step(60);
    // The weapon's object name is its key in the tables, so renaming one without the other makes
    // this lookup fail.
    const content::data::WeaponDef* def = content.tables.weapons.Find(Equip::selectedWeapon->name());
    ASSERT_TRUE(def);
    const content::menus::WeaponStats stats = content::menus::StatsOf(content.tables, *def);
    EXPECT_EQ(Part("Stats/Defence/Line")->GetComponent<engine::ui::RichText>()->text(), c.english);
    char speed[16];
    // The card shows one decimal, so 1.34 is expected as 1.3.
    std::snprintf(speed, sizeof speed, "%.1f", double(stats.speed));
    EXPECT_EQ(Part("Stats/Speed/Figure")->GetComponent<engine::ui::RichText>()->text(), speed);
    EXPECT_EQ(Part("Stats/Damage/Figure")->GetComponent<engine::ui::RichText>()->text(),
              std::to_string(int(std::lround(stats.damage))));
    // Both widths are in the same canvas units, so their ratio doesn't depend on the screen: a
    // reach of 1.5 against a largest of 2.5 needs a fill 120 wide in a bar 200 wide.
    const float fill = static_cast<engine::RectTransform*>(Part("Stats/Reach/Bar/Fill")->transform())->sizeDelta().x;
    const float bar = static_cast<engine::RectTransform*>(Part("Stats/Reach/Bar")->transform())->sizeDelta().x;
    EXPECT_NEAR(fill / bar, stats.reach / largest.reach, 1e-4f);
    wrapper->SwitchLanguage("ru_RU");
    w.world.Step(2);
    // No weapon was chosen since the English check, so the language change alone must refresh the
    // line.
    EXPECT_EQ(Part("Stats/Defence/Line")->GetComponent<engine::ui::RichText>()->text(), c.russian);
    EXPECT_EQ(Part("Stats/Speed/Label")->GetComponent<engine::ui::RichText>()->text(), "Скорость");
  }
}

TEST_F(ArmoryPanelTest, DotsCountTheRowAndTheFiltersMarkWhereTheWeaponInHandIs) {
  // Enough coins for the legendary katana bought below, set before the menu opens.
  engine::Preferences::Of(e()).SetInt("GoldenCoinsAmount", 5000);
  OpenArmory();
  auto* dots = Part("PageDots")->GetComponent<content::menus::CarouselDots>();
  ASSERT_TRUE(dots);
  engine::ui::Dropdown* type = Filter("TypeFilter");
  engine::ui::Dropdown* rarity = Filter("RarityFilter");
  // One dot stands for each item in the row, and the lit one is counted from zero like
  // selectedItemID.
  EXPECT_EQ(dots->count(), int(carousel->instantiatedItems.size()));
  EXPECT_EQ(dots->lit(), 0);
  // The start sword is a common light sword.
  EXPECT_TRUE(type->options()[0].image && rarity->options()[0].image);
  // The caption carries the mark only while the chosen option is the type of the equipped weapon.
  EXPECT_TRUE(type->captionImage()->enabled());

  // A legendary katana bought and equipped moves both marks; the rarity mark shows only on its type.
  type->Choose(3);
  rarity->Choose(3);
  w.world.Step(60);
  EXPECT_EQ(dots->count(), int(w.content->tables.weapons.List(3, vocabulary::Rarity::Legendary).size()));
  // The start sword is still equipped, but with katanas on show its rarity must not be marked as
  // if it were one of them.
  EXPECT_FALSE(rarity->options()[0].image) << "light swords are not shown";
  EXPECT_FALSE(type->captionImage()->enabled());
  // The first tap asks and the second buys and equips.
  Tap(Part("BuyButton"));
  Tap(Part("BuyButton"));
  // An ASSERT, because the marks checked below depend on the katana being equipped.
  ASSERT_EQ(Equip::curWeapon.get(), carousel->selectedWeapons[0].get());
  w.world.Step();
  EXPECT_TRUE(type->options()[3].image);
  EXPECT_FALSE(type->options()[0].image);
  EXPECT_TRUE(rarity->options()[3].image);
  EXPECT_TRUE(rarity->captionImage()->enabled());
  // Rarity stays on Legendary, which is also the katana's rarity, so only the differing type can
  // clear the marks.
  type->Choose(0);
  w.world.Step(2);
  for (const auto& option : rarity->options()) EXPECT_FALSE(option.image) << option.text;

  // Dragging to the second weapon lights the second dot.
  const glm::vec2 from = CentreOf(Part("Carousel"));
  // The row now holds legendary light swords and needs at least two of them for the drag to reach
  // a second.
  w.script->Press(0, from);
  w.script->Drag(0, {from, from - glm::vec2(180.0f, 0.0f)}, 12);
  w.script->Release(0);
  w.world.Step(200);
  EXPECT_EQ(dots->lit(), carousel->selectedItemID);
  // Guards against both values having stayed at 0, which the comparison before it would accept.
  EXPECT_EQ(dots->lit(), 1);
}

}  // namespace
