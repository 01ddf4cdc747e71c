/*
 * Tests buying a weapon and the marks that go with it: the price, the padlock, the checkmark and
 * the refusal messages. BuildShop sets the gold and opens a row of three light swords, SelectIcon
 * brings one to the middle so that it becomes the selected weapon, and Purchase or
 * EquipIteminArmory then acts on that selection. Results are read in three places that must agree:
 * the live objects and statics, the preferences store, and the platform storage that counts
 * requests to keep the save.
 */
#include "armory_fixture.h"

#include <memory>

#include "engine/services/save_storage.h"

namespace armorytest {
namespace {

class PurchaseItemTest : public ArmoryFixture {
 protected:
  void BuildShop(int gold) {
    // The templates are made on the first call and reused later, so a test may build the shop
    // several times, as the refusal test does for its cases.
    if (!owned) {
      owned = Weapon("LightSword_Common_1", TypeOfWeapon::LightSword, 0, true);
      forSale = Weapon("LightSword_Common_2", TypeOfWeapon::LightSword, 100);
      other = Weapon("LightSword_Common_3", TypeOfWeapon::LightSword, 500);
    }
    // The total is set both in the store and in the counter's static, so the two agree before the
    // purchase and can be compared with it afterwards.
    store().SetInt(kGoldenCoinsAmountKey, gold);
    GoldenCoinsCounter::goldenCoinsAmount = gold;
    // Icon 0 is owned, icon 1 costs 100 and icon 2 costs 500.
    BuildArmory(owned, {ListOf({owned, forSale, other})});
  }
  void SelectIcon(int index) {
    // Moves the content without a drag: index 2 puts it at -500, and three steps let the carousel
    // pick up the new selection. A failed ASSERT leaves this helper only; the calling test goes
    // on.
    contentRect()->anchoredPosition({-kStep * float(index), 0.0f});
    world.Step(3);
    ASSERT_EQ(carousel->selectedItemID, index);
  }
  // Parses the stored text into a fresh record, so it shows what was written rather than what
  // SaveSystem holds in memory.
  Save Stored() {
    Save record;
    engine::FromJsonOverwrite(store().GetString(kSavedDataKey), record, "test");
    return record;
  }
  engine::GameObject* Icon(int index) { return Icons()[size_t(index)]; }
  // The platform's save storage, to see whether the purchase asked it to keep the save.
  engine::MemorySaveStorage& Platform() {
    auto backend = std::make_unique<engine::MemorySaveStorage>();
    // The reference is taken before ownership moves to the engine; the object stays where it is,
    // so the counter can still be read. Calling this again installs a new storage whose count
    // starts from zero.
    engine::MemorySaveStorage& platform = *backend;
    engine::SaveStorage::Install(world.engine(), std::move(backend));
    return platform;
  }

  engine::GameObject *owned = nullptr, *forSale = nullptr, *other = nullptr;
};

TEST_F(PurchaseItemTest, ThePriceShowsOnlyForWeaponsNotOwned) {
  BuildShop(0);
  EXPECT_FALSE(priceObject->activeSelf());
  SelectIcon(1);
  EXPECT_TRUE(priceObject->activeSelf());
  EXPECT_EQ(purchase->priceText->text(), "100");
  SelectIcon(2);
  EXPECT_EQ(purchase->priceText->text(), "500");
  SelectIcon(0);
  EXPECT_FALSE(priceObject->activeSelf());
}

TEST_F(PurchaseItemTest, ExactlyEnoughGoldBuysEquipsMarksAndStoresTheWeapon) {
  BuildShop(100);
  engine::MemorySaveStorage& platform = Platform();
  SelectIcon(1);
  // The one child of a locked icon is its padlock.
  ASSERT_EQ(Icon(1)->transform()->children().size(), 1u);
  purchase->Purchase();
  EXPECT_EQ(platform.persistenceRequests(), 1) << "a bought weapon asks for the save to be kept";
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 0);
  EXPECT_TRUE(forSale->GetComponent<WeaponProperties>()->isPurchased);
  EXPECT_EQ(Equip::curWeapon.get(), forSale);
  EXPECT_EQ(checkmark->selectedWeapon, forSale->GetComponent<WeaponProperties>()->Icon);
  // The list holds bought weapons; the start sword is owned through its template's flag and does
  // not appear in it.
  EXPECT_EQ(SaveSystem::saveData.weapons, std::vector<std::string>{"LightSword_Common_2"});
  const Save stored = Stored();
  EXPECT_EQ(stored.weapons, std::vector<std::string>{"LightSword_Common_2"});
  EXPECT_EQ(store().GetString(kSavedDataKey).find(R"("equippedWeapon":"LightSword_Common_2")") != std::string::npos, true);
  EXPECT_EQ(store().GetInt(kGoldenCoinsAmountKey), 0) << "stored with the purchase, not a frame later";
  // What was checked above must hold as soon as Purchase returns; the padlock's removal, the
  // hidden price and the moved mark are checked after a frame.
  world.Step();
  EXPECT_TRUE(Icon(1)->transform()->children().empty()) << "the padlock is gone";
  EXPECT_FALSE(priceObject->activeSelf());
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_EQ(mark->transform()->localPosition(), Icon(1)->transform()->localPosition());
  EXPECT_FALSE(notEnough->activeSelf());
  EXPECT_FALSE(alreadyOwned->activeSelf());
  EXPECT_EQ(world.log().Count("LightSword_Common_2"), 1);
}

TEST_F(PurchaseItemTest, RefusedPurchasesShowTheirMessageAndChangeNothing) {
  struct Case {
    const char* what;
    int gold;
    int icon;
    bool notEnoughShown, alreadyOwnedShown;
  };
  // 99 coins against a price of 100 is the closest refusal, and 1000 coins for the owned sword
  // rule out the lack of gold as the reason.
  const Case cases[] = {{"one coin short", 99, 1, true, false},
                        {"nothing at all", 0, 2, true, false},
                        {"already owned", 1000, 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildShop(c.gold);
    engine::MemorySaveStorage& platform = Platform();
    SelectIcon(c.icon);
    const std::string savedBefore = store().GetString(kSavedDataKey);
    purchase->Purchase();
    EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, c.gold);
    EXPECT_EQ(notEnough->activeSelf(), c.notEnoughShown);
    EXPECT_EQ(alreadyOwned->activeSelf(), c.alreadyOwnedShown);
    EXPECT_EQ(Equip::curWeapon.get(), owned);
    EXPECT_TRUE(SaveSystem::saveData.weapons.empty());
    EXPECT_EQ(store().GetString(kSavedDataKey), savedBefore);
    EXPECT_EQ(store().GetInt(kGoldenCoinsAmountKey), c.gold);
    EXPECT_EQ(platform.persistenceRequests(), 0);
    world.Step();
    // Icon 0 belongs to the owned sword and has no padlock to check.
    if (c.icon > 0) {
      EXPECT_EQ(Icon(c.icon)->transform()->children().size(), 1u) << "still locked";
    }
  }
}

TEST_F(PurchaseItemTest, EquippingALockedWeaponShowsTheErrorAndLeavesTheMark) {
  BuildShop(0);
  SelectIcon(2);
  equip->EquipIteminArmory();
  // The mark is set from the equipped weapon, not from the icon in the middle, so it stays on icon
  // 0 although icon 2 is selected.
  checkmark->SetCheckmark();
  world.Step();
  EXPECT_TRUE(notOwned->activeSelf());
  EXPECT_EQ(Equip::curWeapon.get(), owned);
  EXPECT_EQ(checkmark->selectedWeapon, owned->GetComponent<WeaponProperties>()->Icon);
  EXPECT_EQ(mark->transform()->localPosition(), Icon(0)->transform()->localPosition());
}

TEST_F(PurchaseItemTest, TheMarkFollowsTheEquippedIconAndARowOfOwnedWeaponsHasNoPadlocks) {
  owned = Weapon("LightSword_Common_1", TypeOfWeapon::LightSword, 0, true);
  forSale = Weapon("LightSword_Common_2", TypeOfWeapon::LightSword, 0, true);
  BuildArmory(owned, {ListOf({owned, forSale})});
  for (engine::GameObject* icon : Icons()) EXPECT_TRUE(icon->transform()->children().empty());
  SelectIcon(1);
  equip->EquipIteminArmory();
  checkmark->SetCheckmark();
  // A hundred frames, two seconds, give the centred icon time to grow, so equal scales mean the
  // mark follows its size as well as its place.
  world.Step(100);
  EXPECT_EQ(Equip::curWeapon.get(), forSale);
  EXPECT_EQ(mark->transform()->localPosition(), Icon(1)->transform()->localPosition());
  EXPECT_EQ(mark->transform()->localScale(), Icon(1)->transform()->localScale());
}

}  // namespace
}  // namespace armorytest
