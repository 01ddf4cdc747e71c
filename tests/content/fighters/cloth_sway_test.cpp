/*
 * Moves a figure frame by frame and reads the angle of a ClothSway component on its child object.
 * The cases cover running, mirroring, leaning and a paused clock. Each test starts from a fresh
 * world that has already been stepped twice, and successive runs within a test carry on from the
 * angle the previous one left.
 */
#include "content/fighters/cloth_sway.h"

#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace content::fighters {
namespace {

class ClothSwayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Build([&](engine::Engine& e) {
      figure = e.CreateObject("Figure");
      engine::GameObject* knot = e.CreateObject("Knot", figure->transform());
      sway = knot->AddComponent<ClothSway>();
    });
    world.Step(2);
  }
  // Runs the figure at `speed` units a second for `seconds`, and returns the end's angle.
  float Run(float speed, float seconds) {
    // Works in whole frames of a sixtieth: 0.6 seconds is 36 frames, and a speed of 4 moves the
    // figure 4/60 units before each step.
    for (int frame = 0; frame < int(seconds * 60.0f); ++frame) {
      figure->transform()->Translate({speed / 60.0f, 0.0f, 0.0f});
      world.Step();
    }
    return sway->angle();
  }
  engine::TestWorld world;
  engine::GameObject* figure = nullptr;
  ClothSway* sway = nullptr;
};

TEST_F(ClothSwayTest, RunningForwardLiftsTheEndAndStandingLetsItHangAgain) {
  const float running = Run(4.0f, 0.6f);
  EXPECT_LT(running, -20.0f) << "streams back and up";
  EXPECT_GE(running, -sway->settings.maxLift - 20.0f);
  const float standing = Run(0.0f, 2.0f);
  EXPECT_NEAR(standing, 0.0f, 2.0f);
}

TEST_F(ClothSwayTest, AMirroredFigureRunningItsWayLiftsTheEndAlike) {
  figure->transform()->localScale({-1.0f, 1.0f, 1.0f});
  world.Step();
  EXPECT_LT(Run(-4.0f, 0.6f), -20.0f);
  // Starts from the lifted angle of the run above, so the end must also have dropped within these
  // 36 frames.
  EXPECT_GT(Run(4.0f, 0.6f), -5.0f) << "backing away does not lift it";
}

TEST_F(ClothSwayTest, TheEndKeepsHangingWhileTheBodyLeans) {
  figure->transform()->localEulerAngles({0.0f, 0.0f, 30.0f});
  Run(0.0f, 2.0f);
  // The cloth turns against the lean by the share given in hang: 1 would give -30 degrees, 0.5
  // would give -15.
  EXPECT_NEAR(sway->angle(), -30.0f * sway->settings.hang, 2.0f);
}

TEST_F(ClothSwayTest, StandsStillWhileTheGameIsPaused) {
  Run(4.0f, 0.3f);
  const float before = sway->angle();
  world.engine().time().timeScale(0.0f);
  // The figure is still moved while the time scale is zero, so an exactly equal angle shows that
  // movement alone does not drive the sway.
  Run(4.0f, 0.5f);
  EXPECT_EQ(sway->angle(), before);
}

}  // namespace
}  // namespace content::fighters
