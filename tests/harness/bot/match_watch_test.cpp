/*
 * Checks when the match watch calls a match stalled, both by its counter and by the line it logs.
 * The fixture builds a small scene, and each test then advances simulated time in stretches
 * measured against kStallSeconds. Between the stretches a test changes an enemy or the time scale,
 * to see what restarts or holds the count.
 */
#include "harness/bot/match_watch.h"

#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "engine/backends/headless/test_world.h"
#include "match/game_master.h"

namespace {

// A match reduced to what the watch looks at: the match master with its hidden game-over screen
// and one enemy standing there. Frames of a quarter second keep a simulated minute short.
class MatchWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Build([&](engine::Engine& e) {
      engine::GameObject* gm = e.CreateObject("GM");
      gm->tag("GM");
      master = gm->AddComponent<GameMaster>();
      engine::GameObject* screen = e.CreateObject("GameOverMenu");
      screen->SetActive(false);
      master->gameOverMenuUI = screen;
      engine::GameObject* foe = e.CreateObject("Enemy");
      foe->tag("Enemy");
      enemy = foe->AddComponent<Enemy>();
    });
    watch = &content::bot::MatchWatch::Of(world.engine());
  }
  // Matches the wording of the log line, so a change to that message has to be made here too.
  int StallLines() { return world.log().Count("stalled: no kill, no spawn and no damage"); }

  engine::TestWorld world{1, 0.25f};
  GameMaster* master = nullptr;
  Enemy* enemy = nullptr;
  content::bot::MatchWatch* watch = nullptr;
};

TEST_F(MatchWatchTest, AMatchWithoutKillSpawnOrDamageForAMinuteIsReportedOnceAsStalled) {
  // Stops one second short of the limit; the two seconds that follow cross it by one.
  world.StepSeconds(content::bot::MatchWatch::kStallSeconds - 1.0);
  EXPECT_EQ(StallLines(), 0);
  EXPECT_EQ(watch->stalledMatches(), 0);
  world.StepSeconds(2.0);
  EXPECT_EQ(StallLines(), 1);
  EXPECT_EQ(watch->stalledMatches(), 1);
  world.StepSeconds(content::bot::MatchWatch::kStallSeconds * 2);
  EXPECT_EQ(StallLines(), 1);
  EXPECT_EQ(watch->stalledMatches(), 1);
}

TEST_F(MatchWatchTest, ABlowASpawnOrAKillInsideEveryMinuteKeepsTheMatchGoing) {
  // Each stretch alone is too short to stall, but two in a row are not, so every change below has
  // to restart the count.
  const double lessThanAMinute = content::bot::MatchWatch::kStallSeconds - 5.0;
  world.StepSeconds(lessThanAMinute);
  enemy->stats.curHealth(enemy->stats.curHealth() - 10);
  world.StepSeconds(lessThanAMinute);
  world.engine().Instantiate(enemy->gameObject(), {2.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  world.StepSeconds(lessThanAMinute);
  // The copy made above stays in the scene; the enemy pointer is not used after this.
  world.engine().Destroy(enemy->gameObject());
  world.StepSeconds(lessThanAMinute);
  EXPECT_EQ(StallLines(), 0);
  EXPECT_EQ(watch->stalledMatches(), 0);
  world.StepSeconds(content::bot::MatchWatch::kStallSeconds);
  EXPECT_EQ(StallLines(), 1);
}

TEST_F(MatchWatchTest, APausedMatchIsNotStalled) {
  // Frames still run at time scale 0, but twice the limit spent that way must not count.
  world.engine().time().timeScale(0.0f);
  world.StepSeconds(content::bot::MatchWatch::kStallSeconds * 2);
  EXPECT_EQ(StallLines(), 0);
  world.engine().time().timeScale(1.0f);
  world.StepSeconds(content::bot::MatchWatch::kStallSeconds + 1.0);
  EXPECT_EQ(StallLines(), 1);
}

}  // namespace
