/*
 * Style points are earned here through Strike and Break, then banked by EndOfVaweStyleScore and
 * averaged by GameOverStyleScore. A wave adds its current score divided by its divider to the
 * total, and the end of the match divides that total by totalDivider, which starts at 1 and grows
 * by one with each banked wave.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "match/style_score.h"
#include "support/game_world.h"

namespace {

class StyleScoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Build([&](engine::Engine& e) { style = e.CreateObject("GM")->AddComponent<StyleScore>(); });
    style->currentScore = 999;  // scene values are replaced before the first frame
    world.Step();
  }
  void Strike(int times) { style->currentScore += 100 * times; }
  void Break() {
    style->currentScore = 0;
    style->currentDivider += 1;
  }
  GameWorld world;
  StyleScore* style = nullptr;
};

TEST_F(StyleScoreTest, StartsAFreshMatch) {
  EXPECT_EQ(style->totalScore, 0);
  EXPECT_EQ(style->currentScore, 0);
  EXPECT_EQ(style->currentDivider, 0);
  EXPECT_EQ(style->totalDivider, 1);
}

TEST_F(StyleScoreTest, WorkedExampleOfThreeWaves) {
  Strike(4);
  Break();
  Strike(2);
  style->EndOfVaweStyleScore();
  EXPECT_EQ(style->totalScore, 200);
  Strike(5);
  style->EndOfVaweStyleScore();
  EXPECT_EQ(style->totalScore, 700);
  EXPECT_EQ(style->totalDivider, 3);
  Strike(3);  // the third wave is never completed
  style->GameOverStyleScore();
  // 700 / 3 truncates to 233; the 300 points of the open wave are left out.
  EXPECT_EQ(style->totalScore, 233);
  EXPECT_EQ(style->totalScore / 100, 2) << "bonus coins";
}

TEST_F(StyleScoreTest, DivisionsTruncateAndAnUnbrokenFirstWaveCountsNothing) {
  Strike(6);
  style->EndOfVaweStyleScore();
  EXPECT_EQ(style->totalScore, 0) << "the first wave's divider is still 0";

  Strike(5);
  Break();
  Break();
  Strike(5);  // 500 over 1 + 2 breaks
  style->EndOfVaweStyleScore();
  // 500 / 3 truncates to 166, added to a total that was still 0.
  EXPECT_EQ(style->totalScore, 166);

  style->totalScore = 250;
  style->totalDivider = 3;
  style->GameOverStyleScore();
  EXPECT_EQ(style->totalScore, 83);

  // A zero divider must give 0 instead of an integer division by zero.
  style->totalDivider = 0;
  style->GameOverStyleScore();
  EXPECT_EQ(style->totalScore, 0);
}

TEST_F(StyleScoreTest, GameOverWithoutAWaveLeavesZero) {
  Strike(3);
  style->GameOverStyleScore();
  EXPECT_EQ(style->totalScore, 0);
}

}  // namespace
