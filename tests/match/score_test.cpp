/*
 * A Score component counts kills up on a label, and these tests drive it frame by frame.
 * TextUpdate starts a count-up that adds one point at once and one more on each world step until
 * it has added a hundred. Several count-ups can run together, and FinalValue already includes what
 * they have still to add.
 */
#include "match/score.h"

#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "engine/ui/text.h"
#include "support/game_world.h"

namespace {

class ScoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Build([&](engine::Engine& e) {
      engine::GameObject* label = e.CreateObject("Score");
      score = label->AddComponent<Score>();
      text = label->AddComponent<engine::ui::Text>();
      score->scoreText = text;
    });
    world.Step();
  }
  GameWorld world;
  Score* score = nullptr;
  engine::ui::Text* text = nullptr;
};

TEST_F(ScoreTest, InstanceIsTheScenesScore) { EXPECT_EQ(Score::Instance(), score); }

TEST_F(ScoreTest, AKillCountsUpAHundredOnePointAFrame) {
  score->TextUpdate();
  EXPECT_EQ(score->scoreTextValue, 1) << "the first point at once";
  for (int frame = 1; frame <= 99; ++frame) {
    world.Step();
    ASSERT_EQ(score->scoreTextValue, 1 + frame);
    ASSERT_EQ(text->text(), std::to_string(1 + frame));
  }
  // The hundredth point came with frame 99, so these twenty extra frames show that the count-up
  // ends by itself.
  world.Step(20);
  EXPECT_EQ(score->scoreTextValue, 100);
}

TEST_F(ScoreTest, TwoKillsInOneFrameClimbTwoHundredAndTheLabelAgrees) {
  score->scoreTextValue = 300;  // a scene's start value
  score->TextUpdate();
  score->TextUpdate();
  world.Step();
  // 300 plus the two immediate points is 302, and one frame of both count-ups makes 304.
  EXPECT_EQ(score->scoreTextValue, 304) << "two count-ups side by side";
  EXPECT_EQ(score->FinalValue(), 500) << "what the two count-ups will have added";
  world.Step(150);
  EXPECT_EQ(score->scoreTextValue, 500);
  EXPECT_EQ(score->FinalValue(), 500);
  EXPECT_EQ(text->text(), "500");
}

TEST_F(ScoreTest, ANewSceneFindsItsOwnScore) {
  Score* next = nullptr;
  world.Build([&](engine::Engine& e) { next = e.CreateObject("Score")->AddComponent<Score>(); });
  world.Step();
  EXPECT_EQ(Score::Instance(), next);
}

}  // namespace
