/*
 * Runs the engine's local advertising service in a headless world and checks when a placement is
 * ready and how a show ends. The fixture installs the service and collects the result each show
 * hands back. Tests initialise, step 0.6 seconds so that the placement becomes ready, show, then
 * let the card run, press skip or change scene. Comparing the whole list of results catches a
 * second answer as well as a missing one.
 */
#include "engine/services/local_advertising.h"

#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace {

class AdvertisingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.engine().RegisterScene("Other", [](engine::Engine&) {});
    world.Build([](engine::Engine&) {});
    // The world's engine takes ownership; ads only borrows the installed object. The downcast
    // holds because that same object was passed in as a LocalAdvertising.
    ads = static_cast<engine::LocalAdvertising*>(&engine::Advertising::Install(
        world.engine(), std::make_unique<engine::LocalAdvertising>(world.engine())));
  }
  void Show() {
    ads->Show(ads->GetPlacementContent("rewardedVideo"), [this](engine::ShowResult r) { results.push_back(r); });
  }
  engine::TestWorld world;
  engine::LocalAdvertising* ads = nullptr;
  std::vector<engine::ShowResult> results;
};

TEST_F(AdvertisingTest, APlacementIsReadyAMomentAfterInitialising) {
  EXPECT_FALSE(ads->IsReady("rewardedVideo"));
  ads->Initialize("game", true);
  EXPECT_FALSE(ads->IsReady("rewardedVideo"));
  world.StepSeconds(0.6);
  EXPECT_TRUE(ads->IsReady("rewardedVideo"));
  EXPECT_FALSE(ads->IsReady("banner")) << "only the rewarded video is served";
  EXPECT_TRUE(ads->GetPlacementContent("rewardedVideo").showable);
}

TEST_F(AdvertisingTest, WithoutAGameIdentifierNothingIsEverReady) {
  ads->Initialize("", true);
  world.StepSeconds(2.0);
  EXPECT_FALSE(ads->isInitialized());
  EXPECT_FALSE(ads->IsReady("rewardedVideo"));
  Show();
  EXPECT_EQ(results, (std::vector<engine::ShowResult>{engine::ShowResult::Failed}));
}

TEST_F(AdvertisingTest, TheVideoPlaysFiveSecondsWithItsProgressBar) {
  ads->Initialize("game", true);
  world.StepSeconds(0.6);
  Show();
  ASSERT_NE(ads->card(), nullptr);
  EXPECT_FALSE(ads->IsReady("rewardedVideo")) << "busy while showing";
  world.time().timeScale(0.0f);  // unscaled time runs the card
  world.StepSeconds(2.5);
  auto* bar = ads->card()->transform()->Find("Panel/Progress")->gameObject()->GetComponent<engine::ui::Image>();
  // Half of the five seconds gives a fill of 0.5; the 0.02 tolerance allows for 0.1 second of
  // frame rounding.
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.02f);
  EXPECT_TRUE(results.empty());
  world.StepSeconds(2.6);
  EXPECT_EQ(results, (std::vector<engine::ShowResult>{engine::ShowResult::Finished}));
  world.Step();
  EXPECT_EQ(ads->card(), nullptr);
  world.StepSeconds(0.6);
  EXPECT_TRUE(ads->IsReady("rewardedVideo")) << "ready again after a moment";
}

TEST_F(AdvertisingTest, TheSkipButtonEndsItAsSkipped) {
  ads->Initialize("game", true);
  world.StepSeconds(0.6);
  Show();
  world.StepSeconds(1.0);
  ads->card()->transform()->Find("Panel/Skip")->gameObject()->GetComponent<engine::ui::Button>()->onClick().Invoke(
      world.log());
  // With the second before the skip this makes 7 seconds, past the full five, so a skipped video
  // that went on to finish would add a second result.
  world.StepSeconds(6.0);
  EXPECT_EQ(results, (std::vector<engine::ShowResult>{engine::ShowResult::Skipped}));
}

TEST_F(AdvertisingTest, ACardThatGoesWithItsSceneFails) {
  ads->Initialize("game", true);
  world.StepSeconds(0.6);
  Show();
  world.engine().LoadScene("Other");
  world.StepSeconds(1.0);
  EXPECT_EQ(results, (std::vector<engine::ShowResult>{engine::ShowResult::Failed}));
}

}  // namespace
