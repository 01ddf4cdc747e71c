// The game killed (SIGKILL) right after a purchase, before any further frame: the stored gold total
// and the stored list of owned weapons must agree, whatever the moment.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "../engine/store/killed_right_after.h"
#include "../engine/store/temp_dir.h"
#include "armory_fixture.h"
#include "engine/store/file_preferences_store.h"

namespace armorytest {
namespace {

constexpr int kStartGold = 250;
constexpr int kPrice = 100;

class PurchaseKillTest : public ArmoryFixture {
 protected:
  // Opens the armory over the folder's store and buys the second sword; false when the armory
  // did not come up as planned.
  bool Buy(const std::string& dataDir) {
    engine::Preferences::Install(world.engine(), std::make_unique<engine::FilePreferencesStore>(dataDir));
    world.log().SetEchoToStderr(false);
    engine::GameObject* start = Weapon("LightSword_Common_1", TypeOfWeapon::LightSword, 0, true);
    engine::GameObject* sword = Weapon("LightSword_Common_2", TypeOfWeapon::LightSword, kPrice);
    store().SetInt(kGoldenCoinsAmountKey, kStartGold);
    store().Flush();
    GoldenCoinsCounter::goldenCoinsAmount = kStartGold;
    BuildArmory(start, {ListOf({start, sword})});
    contentRect()->anchoredPosition({-kStep, 0.0f});
    world.Step(3);
    if (GoldenCoinsCounter::goldenCoinsAmount != kStartGold || carousel->selectedItemID != 1) return false;
    purchase->Purchase();
    return true;
  }
};

TEST_F(PurchaseKillTest, KilledRightAfterAPurchaseTheStoredGoldAndWeaponsAgree) {
  const engine::testing::TempDir dir;
  ASSERT_TRUE(engine::testing::KilledRightAfter([&] { return Buy(dir.path()); })) << "the child did not reach the purchase";

  const nlohmann::json file =
      nlohmann::json::parse(engine::testing::ReadFile(dir / engine::FilePreferencesStore::kFileName), nullptr, false);
  ASSERT_TRUE(file.is_object());
  ASSERT_TRUE(file.contains(kSavedDataKey));
  const nlohmann::json record = nlohmann::json::parse(file[kSavedDataKey].get<std::string>(), nullptr, false);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record["weapons"], nlohmann::json::array({"LightSword_Common_2"}));
  EXPECT_EQ(record["equippedWeapon"], "LightSword_Common_2");
  ASSERT_TRUE(file.contains(kGoldenCoinsAmountKey));
  EXPECT_EQ(file[kGoldenCoinsAmountKey], kStartGold - kPrice);
}

}  // namespace
}  // namespace armorytest
