// The armory panel in the real main menu: the character holds the carousel's centred weapon, the
// row is dragged and snaps, the filters choose the list in both languages, and a weapon bought
// and equipped by touch is the one the fighter holds in the next arena.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game/game_test_world.h"
#include "armory/checkmark_armory.h"
#include "armory/equip.h"
#include "armory/purchase_item.h"
#include "armory/snap_scrolling.h"
#include "content/frontend/menu_scenes.h"
#include "enemies/golden_coins_counter.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "frontend/menues_animation_events_handler.h"

namespace {

class ArmoryPanelTest : public ::testing::Test {
 protected:
  engine::Engine& e() { return w.engine(); }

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

  engine::GameObject* Part(const std::string& path) {
    engine::Transform* found = panel->transform()->Find(path);
    EXPECT_TRUE(found) << path;
    return found ? found->gameObject() : nullptr;
  }
  engine::ui::Dropdown* Filter(const char* name) {
    engine::GameObject* o = Part(std::string("Filters/") + name);
    return o ? o->GetComponent<engine::ui::Dropdown>() : nullptr;
  }
  static std::vector<std::string> Texts(const engine::ui::Dropdown* d) {
    std::vector<std::string> out;
    for (const auto& option : d->options()) out.push_back(option.text);
    return out;
  }
  glm::vec2 CentreOf(engine::GameObject* o) {
    glm::vec3 corners[4];
    static_cast<engine::RectTransform*>(o->transform())->GetWorldCorners(corners);
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
  }
  void Tap(engine::GameObject* o) {
    const glm::vec2 at = CentreOf(o);
    w.script->Press(0, at);
    w.script->Release(0);
    w.world.Step(4);
  }
  engine::GameObject* Held() {
    engine::GameObject* hand = e().Find("r_palm");
    for (engine::GameObject* candidate : {hand}) {
      if (!candidate) continue;
      const auto& children = candidate->transform()->children();
      if (!children.empty()) return children.back()->gameObject();
    }
    return nullptr;
  }

  gametest::GameTestWorld w;
  engine::GameObject* panel = nullptr;
  SnapScrolling* carousel = nullptr;
};

TEST_F(ArmoryPanelTest, TheCharacterHoldsTheCentredWeaponOnlyWhileTheArmoryIsOpen) {
  OpenArmory();
  engine::GameObject* stand = e().Find("ArmoryStand");
  ASSERT_TRUE(stand);
  ASSERT_TRUE(Held());
  EXPECT_EQ(Held()->name(), "LightSword_Common_1");
  EXPECT_EQ(carousel->selectedWeapons.size(), w.content->tables.weapons.List(0, vocabulary::Rarity::Common).size());
  EXPECT_GE(carousel->instantiatedItems.size(), 2u);
  EXPECT_TRUE(carousel->instantiatedItems[0]->transform()->children().empty()) << "the start weapon is owned";
  EXPECT_EQ(carousel->instantiatedItems[1]->transform()->children().size(), 1u) << "a padlock";
  EXPECT_EQ(Texts(Filter("TypeFilter")).size(), 4u);

  // Dragging the row to the left and letting go: it snaps to the next weapon, which the figure holds.
  engine::GameObject* row = Part("Carousel");
  const glm::vec2 from = CentreOf(row);
  w.script->Press(0, from);
  w.script->Drag(0, {from, from - glm::vec2(180.0f, 0.0f)}, 12);
  w.script->Release(0);
  w.world.Step(200);
  EXPECT_EQ(carousel->selectedItemID, 1);
  EXPECT_EQ(Held()->name(), carousel->selectedWeapons[1]->name());
  EXPECT_TRUE(Part("Price")->activeSelf());

  auto* panels = e().FindObjectOfType<MenuesAnimationEventsHandler>();
  panels->SetMenu(MenuesAnimationEventsHandler::kArmory);  // back to the main menu
  w.world.Step();
  EXPECT_FALSE(stand->activeSelf());
}

TEST_F(ArmoryPanelTest, FiltersChooseTheRowAndFollowTheLanguage) {
  engine::Preferences::Of(e()).SetString("Language", "en_US");
  OpenArmory();
  engine::ui::Dropdown* type = Filter("TypeFilter");
  engine::ui::Dropdown* rarity = Filter("RarityFilter");
  ASSERT_TRUE(type && rarity);
  EXPECT_EQ(Texts(type), (std::vector<std::string>{"Light Sword", "Heavy Sword", "Daggers", "Katana"}));
  EXPECT_EQ(Texts(rarity), (std::vector<std::string>{"Common", "Rare", "Epic", "Legendary"}));

  rarity->Choose(2);
  type->Choose(2);
  w.world.Step(100);
  ASSERT_FALSE(carousel->selectedWeapons.empty());
  for (const auto& weapon : carousel->selectedWeapons)
    EXPECT_EQ(weapon->GetComponent<WeaponProperties>()->typeOfWeapon, WeaponProperties::TypeOfWeapon::Daggers);
  EXPECT_EQ(carousel->selectedWeapons.size(), w.content->tables.weapons.List(2, vocabulary::Rarity::Epic).size());
  ASSERT_TRUE(Held());
  EXPECT_EQ(Held()->name(), carousel->selectedWeapons[0]->name());

  engine::Preferences::Of(e()).SetString("Language", "ru_RU");
  w.world.Step(2);
  EXPECT_EQ(Texts(type), (std::vector<std::string>{"Легкий меч", "Тяжелый меч", "Кинжалы", "Катана"}));
  EXPECT_EQ(Texts(rarity)[2], "Эпический");
  EXPECT_EQ(type->value(), 2) << "the choice stays";
  EXPECT_EQ(type->captionText()->text(), "Кинжалы");
  EXPECT_EQ(type->captionText()->fontSize(), 87.0f);
}

TEST_F(ArmoryPanelTest, AWeaponBoughtAndEquippedByTouchIsTheOneTheNextArenaFightsWith) {
  engine::Preferences::Of(e()).SetInt("GoldenCoinsAmount", 5000);
  OpenArmory();
  // The first katana that is for sale.
  Filter("TypeFilter")->Choose(3);
  w.world.Step(60);
  ASSERT_FALSE(carousel->selectedWeapons.empty());
  engine::GameObject* katana = carousel->selectedWeapons[0].get();
  const int price = katana->GetComponent<WeaponProperties>()->price;
  ASSERT_FALSE(katana->GetComponent<WeaponProperties>()->isPurchased);
  EXPECT_EQ(Held()->name(), katana->name());

  Tap(Part("EquipButton"));
  EXPECT_TRUE(Part("Messages/NotOwnedMessage")->activeSelf()) << "not owned yet";
  EXPECT_EQ(Equip::curWeapon->name(), "LightSword_Common_1");

  Tap(Part("BuyButton"));
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 5000 - price);
  EXPECT_TRUE(katana->GetComponent<WeaponProperties>()->isPurchased);
  EXPECT_EQ(Equip::curWeapon.get(), katana);
  EXPECT_FALSE(Part("Price")->activeSelf());
  EXPECT_TRUE(carousel->instantiatedItems[0]->transform()->children().empty());
  EXPECT_TRUE(Part("Carousel/Viewport/Content/Checkmark/Mark")->activeSelf());
  EXPECT_EQ(engine::Preferences::Of(e()).GetInt("GoldenCoinsAmount"), 5000 - price);

  Tap(Part("BuyButton"));
  EXPECT_TRUE(Part("Messages/AlreadyPurchasedMessage")->activeSelf());
  EXPECT_FALSE(Part("Messages/NotOwnedMessage")->activeSelf()) << "one message at a time";
  w.world.Step(200);
  EXPECT_FALSE(Part("Messages/AlreadyPurchasedMessage")->activeSelf()) << "messages close by themselves";

  w.OpenArena(ArenaKind::Cave, true);
  w.world.Step(2);
  ASSERT_TRUE(WeaponProperties::Instance());
  EXPECT_EQ(WeaponProperties::Instance()->gameObject()->name(), katana->name());
  EXPECT_EQ(WeaponProperties::Instance()->typeOfWeapon, WeaponProperties::TypeOfWeapon::Katana);
}

}  // namespace
