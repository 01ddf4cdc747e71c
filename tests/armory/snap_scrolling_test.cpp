/*
 * Tests the carousel: which icon a row settles on, how icons are scaled, how a fast release
 * differs from a slow one, and how the type and rarity filters rebuild the row. The tests place
 * the content by hand, sometimes set a velocity, and step the world until the motion has died
 * down. The selected index decides Equip::selectedWeapon, which in turn decides what the figure
 * holds, so several tests follow a change from the content's x through to the hands. The checkmark
 * shares the content with the icons and has to come through the rebuilds.
 */
#include <cmath>

#include "armory_fixture.h"

namespace armorytest {
namespace {

class SnapScrollingTest : public ArmoryFixture {
 protected:
  void BuildThreeSwords() {
    // The first sword is owned and is the start weapon; the others are locked. With one rare light
    // sword and no rare weapon of another type, the filters can lead to a single icon or to none.
    a = Weapon("LightSword_Common_1", TypeOfWeapon::LightSword, 0, true);
    b = Weapon("LightSword_Common_2", TypeOfWeapon::LightSword, 150);
    c = Weapon("LightSword_Common_3", TypeOfWeapon::LightSword, 300);
    rare = Weapon("LightSword_Rare_1", TypeOfWeapon::LightSword, 600);
    heavy = Weapon("HeavySword_Common_1", TypeOfWeapon::HeavySword, 200);
    dagger1 = Weapon("Daggers_Common_1", TypeOfWeapon::Daggers, 100);
    dagger2 = Weapon("Daggers_Common_2", TypeOfWeapon::Daggers, 120);
    katana = Weapon("Katana_Common_1", TypeOfWeapon::Katana, 400);
    BuildArmory(a, {ListOf({a, b, c}), ListOf({rare})}, ListOf({heavy}), ListOf({dagger1, dagger2}), ListOf({katana}));
  }
  // The default of 150 frames is three seconds, time for the snap and the change of scale to
  // finish; the content is placed without a drag or a velocity.
  void SettleAt(float x, int frames = 150) {
    contentRect()->anchoredPosition({x, 0.0f});
    world.Step(frames);
  }

  engine::GameObject *a = nullptr, *b = nullptr, *c = nullptr, *rare = nullptr, *heavy = nullptr;
  engine::GameObject *dagger1 = nullptr, *dagger2 = nullptr, *katana = nullptr;
};

TEST_F(SnapScrollingTest, TheRowOpensOnCommonLightSwordsSpacedByTheIconWidthAndTheOffset) {
  BuildThreeSwords();
  const auto icons = Icons();
  ASSERT_EQ(icons.size(), 3u);
  for (size_t i = 0; i < icons.size(); ++i) {
    // Three icons stand at x 0, 250 and 500.
    EXPECT_NEAR(icons[i]->transform()->localPosition().x, kStep * float(i), 1e-3f) << i;
    EXPECT_EQ(icons[i]->GetComponent<engine::ui::Image>()->sprite(), carousel->raritiesToInstantiate[i]);
    EXPECT_EQ(icons[i]->transform()->children().size(), i == 0 ? 0u : 1u) << "padlocks on the weapons not owned";
  }
  EXPECT_EQ(carousel->selectedWeapons, ListOf({a, b, c}));
  EXPECT_EQ(Equip::selectedWeapon.get(), a);
  EXPECT_EQ(carousel->instantiatedItem.get(), icons[0]);
  EXPECT_EQ(SnapScrolling::Instance(), carousel);
}

TEST_F(SnapScrollingTest, ReleasedRowSnapsToTheNearestIconWithOneChangeSoundPerChange) {
  BuildThreeSwords();
  const int before = WeaponChangeSounds();
  struct Case {
    float released;
    int selected;
  };
  // At -1.4 steps the content is at -350, 100 from icon 1 and 150 from icon 2, so icon 1 wins; at
  // -1.6 it is at -400 and the distances swap. At half a step, -125, both are equally far.
  const Case cases[] = {{-1.4f * kStep, 1}, {-1.6f * kStep, 2}, {-1.9f * kStep, 2}, {-0.4f * kStep, 0},
                        {-0.5f * kStep, 0}};  // half way: the lower index stays
  int changes = 0;
  int last = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.released);
    SettleAt(c.released);
    EXPECT_EQ(carousel->selectedItemID, c.selected);
    EXPECT_NEAR(ContentX(), -kStep * float(c.selected), 0.5f) << "snapped onto the icon";
    EXPECT_EQ(Equip::selectedWeapon.get(), carousel->selectedWeapons[size_t(c.selected)].get());
    // The selection runs 0, 1, 2, 2, 0, 0, so three sounds are expected in all; staying on the
    // same icon must add none.
    if (c.selected != last) ++changes;
    last = c.selected;
    EXPECT_EQ(WeaponChangeSounds() - before, changes);
  }
  // The figure holds what the row shows.
  ASSERT_EQ(hand->transform()->children().size(), 1u);
  // The last case ends on icon 0, so the figure is back to the first sword.
  EXPECT_EQ(hand->transform()->children()[0]->gameObject()->name(), "LightSword_Common_1");
}

TEST_F(SnapScrollingTest, TheCentredIconGrowsAndFarOnesShrink) {
  BuildThreeSwords();
  SettleAt(0.0f, 200);
  const auto icons = Icons();
  // 1.3 and 0.8 are the largest and smallest scale; the third icon is 500 away and has reached the
  // smallest.
  EXPECT_NEAR(icons[0]->transform()->localScale().x, 1.3f, 1e-3f);
  EXPECT_NEAR(icons[0]->transform()->localScale().y, 1.3f, 1e-3f);
  EXPECT_NEAR(icons[2]->transform()->localScale().x, 0.8f, 1e-3f);
  // The scale changes in x and y; z must stay at 1.
  for (engine::GameObject* icon : icons) EXPECT_EQ(icon->transform()->localScale().z, 1.0f);
  // The mark sits on the equipped weapon's icon, at its place and size, drawn over the row.
  ASSERT_TRUE(mark->activeSelf());
  EXPECT_EQ(mark->transform()->localPosition(), icons[0]->transform()->localPosition());
  EXPECT_EQ(mark->transform()->localScale(), icons[0]->transform()->localScale());
  EXPECT_EQ(content->transform()->children().back(), checkmarkObject->transform());
}

TEST_F(SnapScrollingTest, TargetScalesStayBetweenTheirBoundsAndNeverNaN) {
  BuildThreeSwords();
  struct Case {
    int itemOffset;
    float scaleOffset;
    float distance;
    float scale;
  };
  // The expected values fit offset / distance * scaleOffset + 0.3, held between 0.8 and 1.3: 50 /
  // 150 * 2 + 0.3 is 0.9667, while a distance of 1000 gives 0.4 and is raised to 0.8. With a
  // distance and an offset of 0 that quotient would be 0 / 0, so these rows pin down definite
  // results for it.
  const Case cases[] = {
      {50, 2.0f, 0.0f, 1.3f},    {50, 2.0f, 100.0f, 1.3f},  {50, 2.0f, 150.0f, 0.9667f},
      {50, 2.0f, 1000.0f, 0.8f}, {0, 2.0f, 0.0f, 1.3f},     {0, 2.0f, 40.0f, 0.8f},
      {50, 0.0f, 0.0f, 0.8f},    {50, 0.0f, 100.0f, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.itemOffset << " " << c.scaleOffset << " " << c.distance);
    carousel->itemOffset = c.itemOffset;
    carousel->scaleOffset = c.scaleOffset;
    const float s = carousel->TargetScale(c.distance);
    EXPECT_FALSE(std::isnan(s));
    EXPECT_NEAR(s, c.scale, 1e-3f);
  }
  // Both offsets at zero in running frames, where the centred icon's distance is about zero as
  // well; a NaN reaching a transform would show here.
  carousel->itemOffset = 0;
  carousel->scaleOffset = 0.0f;
  world.Step(5);
  for (engine::GameObject* icon : Icons()) EXPECT_FALSE(std::isnan(icon->transform()->localScale().x));
}

TEST_F(SnapScrollingTest, PastEitherEndTheGlideStopsAtOnceAndTheRowComesBackToTheEndIcon) {
  BuildThreeSwords();
  struct Case {
    float released;
    int endIcon;
  };
  // Each release lies 300 beyond an end: at 300 before the first icon, and at -800 past the last
  // one, which is centred at -500.
  for (const Case& c : {Case{300.0f, 0}, Case{-2.0f * kStep - 300.0f, 2}}) {
    SCOPED_TRACE(c.released);
    carousel->Scrolling(true);
    EXPECT_TRUE(scroll->inertia());
    contentRect()->anchoredPosition({c.released, 0.0f});
    // The velocity points further outwards, so the row would keep running away if the carousel did
    // not switch inertia off.
    scroll->velocity({c.released > 0 ? 900.0f : -900.0f, 0.0f});
    carousel->Scrolling(false);
    world.Step();
    EXPECT_FALSE(scroll->inertia());
    world.Step(150);
    EXPECT_EQ(carousel->selectedItemID, c.endIcon);
    EXPECT_NEAR(ContentX(), -kStep * float(c.endIcon), 0.5f);
  }
}

TEST_F(SnapScrollingTest, AFlickGlidesUntilSlowAndOnlyThenSnaps) {
  BuildThreeSwords();
  carousel->Scrolling(true);
  contentRect()->anchoredPosition({-0.3f * kStep, 0.0f});
  carousel->Scrolling(false);
  // Set after the release, so the carousel sees a fast row with no finger on it. The content is at
  // -75 and icon 0 is nearest: a snap would pull it right, so a smaller x after one step means
  // that it is still gliding.
  scroll->velocity({-400.0f, 0.0f});
  world.Step();
  EXPECT_TRUE(scroll->inertia()) << "still fast: the glide goes on";
  EXPECT_LT(ContentX(), -0.3f * kStep);
  world.Step(300);
  EXPECT_FALSE(scroll->inertia());
  // The icon it ends on depends on how far the glide carries, so the test asks only that the
  // content rests on whichever icon was selected.
  EXPECT_NEAR(ContentX(), -kStep * float(carousel->selectedItemID), 0.5f);
}

TEST_F(SnapScrollingTest, FiltersRebuildTheRowKeepingTheOtherChoice) {
  BuildThreeSwords();
  // Rarity 1 is rare and the type stays light swords. The list is checked before any step, as the
  // filter rebuilds it during the call.
  carousel->SortingWeaponRarities(1);
  EXPECT_EQ(carousel->selectedWeapons, ListOf({rare}));
  world.Step(120);
  EXPECT_EQ(Equip::selectedWeapon.get(), rare);
  EXPECT_NEAR(ContentX(), 0.0f, 0.5f) << "a single icon snaps to content x 0";
  EXPECT_FALSE(mark->activeSelf()) << "the equipped weapon is not in this row";

  // Position 2 is the daggers, not the katanas; the rarity stays rare, where there are none.
  carousel->SortingWeaponTypes(2);
  world.Step(3);
  EXPECT_TRUE(carousel->selectedWeapons.empty());
  EXPECT_TRUE(Icons().empty()) << "an empty list shows an empty row";
  // With no icon there is no selection, and the null has to reach the figure, whose hand is then
  // empty.
  EXPECT_EQ(Equip::selectedWeapon.get(), nullptr);
  EXPECT_TRUE(hand->transform()->children().empty());
  purchase->Purchase();  // nothing to buy, nothing breaks
  EXPECT_FALSE(priceObject->activeSelf());

  // Only the rarity goes back to common; the daggers chosen earlier must still be the type.
  carousel->SortingWeaponRarities(0);
  world.Step(120);
  EXPECT_EQ(carousel->selectedWeapons, ListOf({dagger1, dagger2}));
  const auto icons = Icons();
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]->name(), "DaggersIcon");
  // Daggers icons are 120 wide, so spacing by their own width would be 170 instead of the expected
  // 250.
  EXPECT_NEAR(icons[1]->transform()->localPosition().x, kStep, 1e-3f) << "spaced by the sword icon's width";
  EXPECT_EQ(hand->transform()->children().size(), 1u);
  EXPECT_EQ(leftHand->transform()->children().size(), 1u);

  carousel->SortingWeaponTypes(3);
  world.Step(2);
  EXPECT_EQ(carousel->selectedWeapons, ListOf({katana}));
}

TEST_F(SnapScrollingTest, AShorterRowSelectsTheIconNearestTheOldPlaceWithTheChangeSound) {
  BuildThreeSwords();
  // The content rests at -500 on the third icon. Two daggers are centred at 0 and -250, so the
  // second is the nearest and index 1 is expected.
  SettleAt(-2.0f * kStep);
  ASSERT_EQ(carousel->selectedItemID, 2);
  const int before = WeaponChangeSounds();
  carousel->SortingWeaponTypes(2);
  // The rarity was common already, so this rebuilds the same row a second time with no frame
  // between; still a single change sound may be heard.
  carousel->SortingWeaponRarities(0);  // two daggers
  world.Step(150);
  EXPECT_EQ(carousel->selectedItemID, 1);
  EXPECT_NEAR(ContentX(), -kStep, 0.5f);
  EXPECT_EQ(WeaponChangeSounds() - before, 1);
}

TEST_F(SnapScrollingTest, TheMarkSurvivesRebuildsHiddenAndReturnsWithTheEquippedWeaponsRow) {
  BuildThreeSwords();
  ASSERT_TRUE(mark->activeSelf());
  carousel->SortingWeaponTypes(1);
  // Checked without a step: the mark is hidden during the filter call, not in a later frame.
  EXPECT_FALSE(mark->activeSelf());
  world.Step(3);
  EXPECT_FALSE(mark->activeSelf());
  // A rebuild clears the icons out of the content, and the checkmark, a child of the same object,
  // must not be taken with them.
  EXPECT_FALSE(checkmarkObject->destroyRequested());
  ASSERT_EQ(Icons().size(), 1u);
  carousel->SortingWeaponTypes(0);
  world.Step();
  EXPECT_TRUE(mark->activeSelf());
}

TEST_F(SnapScrollingTest, WeaponsInTheSavedListAreOwnedAndUnlocked) {
  a = Weapon("LightSword_Common_1", TypeOfWeapon::LightSword, 0, true);
  b = Weapon("LightSword_Common_2", TypeOfWeapon::LightSword, 150);
  c = Weapon("LightSword_Common_3", TypeOfWeapon::LightSword, 300);
  // The third sword is made as not owned and becomes owned through its name in the record;
  // "Unknown" matches no weapon and must do no harm, and the second sword, not listed, stays
  // locked.
  store().SetString(kSavedDataKey, R"({"weapons":["LightSword_Common_3","Unknown"]})");
  BuildArmory(a, {ListOf({a, b, c})});
  EXPECT_FALSE(b->GetComponent<WeaponProperties>()->isPurchased);
  EXPECT_TRUE(c->GetComponent<WeaponProperties>()->isPurchased);
  const auto icons = Icons();
  ASSERT_EQ(icons.size(), 3u);
  EXPECT_EQ(icons[1]->transform()->children().size(), 1u);
  EXPECT_TRUE(icons[2]->transform()->children().empty());
}

}  // namespace
}  // namespace armorytest
