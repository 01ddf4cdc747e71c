/*
 * Lets a fighter or another body meet a coin and follows the gold through the three places that
 * count it: the match's coinsCounter, the static GoldenCoinsCounter::goldenCoinsAmount and the
 * "GoldenCoinsAmount" preference. A pickup raises all three, while the label component only reads
 * the stored total when it is added and then shows the static one. As the static amount belongs to
 * no world, tests set it by hand to tell a value that was read from one left behind.
 */
#include "enemies/coin_behaviour.h"

#include <gtest/gtest.h>

#include <limits>

#include "arena_fixture.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/store/preferences.h"
#include "engine/ui/rich_text.h"
#include "persistence/profile.h"

namespace {

// The world, the fighter and the match's master come from ArenaTest. Arena() must run before a
// test uses coin.
class CoinsTest : public arena::ArenaTest {
 protected:
  // A coin root with its trigger child, lying at the origin.
  void Arena(glm::vec2 fighterAt, const std::string& passerTag = "") {
    BuildArena([&](engine::Engine& e) {
      coin = e.CreateObject("Coin");
      engine::GameObject* pickup = e.CreateObject("Pickup", coin->transform());
      auto* trigger = pickup->AddComponent<engine::BoxCollider2D>();
      trigger->size({0.5f, 0.5f});
      trigger->isTrigger(true);
      pickup->AddComponent<CoinBehaviour>();
      if (!passerTag.empty()) {
        // Never moved from the origin and free of gravity, so it stays on the coin's trigger for
        // as long as the test steps.
        engine::GameObject* passer = e.CreateObject("Passer");
        passer->tag(passerTag);
        passer->AddComponent<engine::Rigidbody2D>()->gravityScale(0.0f);
        passer->AddComponent<engine::BoxCollider2D>()->size({0.6f, 1.8f});
      }
    });
    PlaceFighter(fighterAt.x);
    // PlaceFighter takes only the x, so the height is set separately.
    fighter->transform()->position({fighterAt.x, fighterAt.y, 0.0f});
  }
  engine::PreferencesStore& prefs() { return engine::Preferences::Of(world.engine()); }
  // Tests as false once the object is destroyed, which is how the tests see that a coin has been
  // taken.
  engine::Ref<engine::GameObject> coin;
};

TEST_F(CoinsTest, TheFighterTouchingACoinCountsItOnceAndTakesItAway) {
  Arena({0.0f, 0.0f});
  // Starting from 7 makes the expected 8 prove that the coin is added to the total and does not
  // replace it.
  GoldenCoinsCounter::goldenCoinsAmount = 7;
  world.Step(4);
  EXPECT_FALSE(coin) << "the whole coin, root and trigger, is gone";
  EXPECT_EQ(master->coinsCounter, 1);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 8);
  EXPECT_EQ(prefs().GetInt("GoldenCoinsAmount"), 8);
  // No such sound is registered in this world, so the lookup leaves a line in the log; exactly one
  // line means it was asked for once.
  EXPECT_EQ(world.log().Count("Sound: CoinPickup Not found!"), 1) << "asked the sound registry";
}

// A total at the top of the range (clamped from a huge stored value) stays there.
TEST_F(CoinsTest, AFullPurseStaysFullInsteadOfWrapping) {
  Arena({0.0f, 0.0f});
  // One more would overflow an int. The total has to stop at the maximum while the match's own
  // counter still goes up to 1.
  GoldenCoinsCounter::goldenCoinsAmount = std::numeric_limits<int>::max();
  world.Step(4);
  EXPECT_EQ(master->coinsCounter, 1);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, std::numeric_limits<int>::max());
  EXPECT_EQ(prefs().GetInt("GoldenCoinsAmount"), std::numeric_limits<int>::max());
  Profile::EarnGold(world.engine(), 1000);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, std::numeric_limits<int>::max());
}

TEST_F(CoinsTest, AnythingElsePassingThroughLeavesIt) {
  // The fighter stands 30 units away, so only the passer can touch the coin.
  Arena({30.0f, 0.0f}, "Enemy");
  world.Step(10);
  EXPECT_TRUE(coin);
  EXPECT_EQ(master->coinsCounter, 0);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 0);
  // The key itself must be missing: a stored 0 would mean that something had written the total.
  EXPECT_FALSE(prefs().HasKey("GoldenCoinsAmount"));
}

TEST_F(CoinsTest, TwoContactsInOneStepCountOneCoin) {
  Arena({30.0f, 0.0f});
  world.Step();
  auto* behaviour = coin->GetComponentInChildren<CoinBehaviour>();
  engine::Contact2D contact;
  contact.tag = "Character";
  contact.gameObject = fighter;
  // Called directly, twice with no step between, so the coin object still exists at the second
  // call and has to remember that it was taken.
  behaviour->OnTriggerEnter2D(contact);
  behaviour->OnTriggerEnter2D(contact);
  EXPECT_EQ(master->coinsCounter, 1);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 1);
}

TEST_F(CoinsTest, TheGoldLabelShowsTheTotalAndNeverWritesIt) {
  GoldenCoinsCounter* counter = nullptr;
  engine::ui::RichText* label = nullptr;
  BuildArena([&](engine::Engine& e) {
    engine::GameObject* gold = e.CreateObject("Gold");
    label = gold->AddComponent<engine::ui::RichText>();
    counter = gold->AddComponent<GoldenCoinsCounter>();
  });
  EXPECT_TRUE(counter->textMesh == label);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs().GetInt("GoldenCoinsAmount", -1), 0) << "an absent total is stored as the 0 it reads as";
  world.Step();
  EXPECT_EQ(label->text(), "0");
  Profile::EarnGold(world.engine(), 42);
  world.Step();
  EXPECT_EQ(label->text(), "42");
  // The label only shows: a total set behind the profile's back stays out of the store.
  GoldenCoinsCounter::goldenCoinsAmount = 7;
  world.Step(3);
  EXPECT_EQ(label->text(), "7");
  EXPECT_EQ(prefs().GetInt("GoldenCoinsAmount"), 42);
  // A new label reads the stored total.
  world.engine().CreateObject("Gold2")->AddComponent<GoldenCoinsCounter>();
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 42);
}

TEST_F(CoinsTest, AGoldLabelReadsANegativeStoredTotalAsZero) {
  // The smallest int has no positive counterpart, so it also covers the far end of the range
  // beside an ordinary negative.
  for (const int stored : {-5, std::numeric_limits<int>::min()}) {
    prefs().SetInt("GoldenCoinsAmount", stored);
    // Any value but 0 would do: it shows that the 0 below was read from the store and not left
    // over.
    GoldenCoinsCounter::goldenCoinsAmount = 9;
    BuildArena([&](engine::Engine& e) { e.CreateObject("Gold")->AddComponent<GoldenCoinsCounter>(); });
    EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 0) << stored;
    EXPECT_EQ(prefs().GetInt("GoldenCoinsAmount"), 0) << "stored as it reads";
  }
}

}  // namespace
