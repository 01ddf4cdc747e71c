/*
 * Posts key events into a complete arena and checks what they do to the fighter, the weapon's
 * block, the pause menu and the touch input. The keyboard code is not called directly: a posted
 * key takes effect when the world steps, so each check follows one or more frames. Each case
 * builds its own world, so no held key, running cooldown or frozen clock carries over to the next.
 * Swipes are checked at both ends, as touches in the input and as the directions that the
 * fighter's Swipe reports.
 */
#include "content/hud/keyboard_controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hud_test_world.h"
#include "match/pause_menu.h"

using engine::KeyCode;
using hudtest::HudTestWorld;

namespace {

// Holds a key down for some frames, then lets it go.
void HoldKey(HudTestWorld& w, KeyCode key, int frames, const std::function<void()>& whileHeld) {
  // The callback runs after the given frames while the key is still down. The two frames after the
  // release let it take effect, so the caller can check the stopped state as soon as this returns.
  w.input->PostKeyDown(key);
  w.world.Step(frames);
  whileHeld();
  w.input->PostKeyUp(key);
  w.world.Step(2);
}

}  // namespace

TEST(KeyboardControlsTest, WalkKeysWalkWhileHeldAndStopOnRelease) {
  struct Case {
    KeyCode key;
    int direction;
  };
  const Case cases[] = {{KeyCode::A, -1}, {KeyCode::Left, -1}, {KeyCode::D, 1}, {KeyCode::Right, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.key));
    HudTestWorld w;
    CharacterManager* mover = w.characterManager;
    HoldKey(w, c.key, 3, [&] {
      EXPECT_TRUE(mover->isRunning);
      // The sign carries the direction: A and Left expect -speedX, D and Right expect +speedX.
      // Multiplying by 1 or -1 is exact, so the floats can be compared for equality.
      EXPECT_EQ(mover->speed, float(c.direction) * mover->speedX);
    });
    EXPECT_FALSE(mover->isRunning);
    EXPECT_EQ(mover->speed, 0.0f);
  }
}

TEST(KeyboardControlsTest, TheWalkKeyPressedLastWinsAndLettingItGoFallsBackOnTheOther) {
  HudTestWorld w;
  CharacterManager* mover = w.characterManager;
  w.input->PostKeyDown(KeyCode::D);
  w.world.Step(2);
  w.input->PostKeyDown(KeyCode::A);
  w.world.Step(2);
  EXPECT_LT(mover->speed, 0.0f);
  // D has been down since the start and sends no new press, so the turn to the right has to come
  // from the key still held.
  w.input->PostKeyUp(KeyCode::A);
  w.world.Step(2);
  EXPECT_GT(mover->speed, 0.0f);
  w.input->PostKeyUp(KeyCode::D);
  w.world.Step(2);
  EXPECT_FALSE(mover->isRunning);
}

TEST(KeyboardControlsTest, SpaceDashes) {
  HudTestWorld w;
  // Down and up are posted before any frame runs, so a tap shorter than a frame must still count.
  w.input->PostKeyDown(KeyCode::Space);
  w.input->PostKeyUp(KeyCode::Space);
  w.world.Step(2);
  // The cooldown serves as the sign of a dash. At 2 seconds it far outlasts the 0.04 s stepped
  // here.
  EXPECT_TRUE(w.characterManager->startDashCooldown);
}

TEST(KeyboardControlsTest, ShiftOrSHoldsTheDefence) {
  for (KeyCode key : {KeyCode::LeftShift, KeyCode::RightShift, KeyCode::S}) {
    SCOPED_TRACE(int(key));
    HudTestWorld w;
    // The lambda below dereferences this pointer, so a missing weapon ends the test here instead
    // of crashing it.
    ASSERT_TRUE(w.attack);
    HoldKey(w, key, 3, [&] { EXPECT_TRUE(w.attack->isBlocking); });
    EXPECT_FALSE(w.attack->isBlocking);
  }
}

// The tutorial halts the game to ask for the block: the key pressed then holds it once time runs.
TEST(KeyboardControlsTest, ADefenceKeyPressedWhileFrozenDefendsOnceTimeRuns) {
  HudTestWorld w;
  // With a time scale of 0 frames still run and keys still arrive, but game time stands still.
  w.world.time().timeScale(0.0f);
  w.input->PostKeyDown(KeyCode::S);
  w.world.Step(2);
  EXPECT_FALSE(w.attack->isBlocking);
  // The key is not pressed again: the press made during the freeze must carry over once time
  // moves.
  w.world.time().timeScale(1.0f);
  w.world.Step(2);
  EXPECT_TRUE(w.attack->isBlocking);
  w.input->PostKeyUp(KeyCode::S);
  w.world.Step(2);
  EXPECT_FALSE(w.attack->isBlocking);
}

TEST(KeyboardControlsTest, EscapeOpensThePauseMenuAndClosesItAgain) {
  HudTestWorld w;
  w.input->PostKeyDown(KeyCode::Escape);
  w.input->PostKeyUp(KeyCode::Escape);
  w.world.Step(2);
  EXPECT_TRUE(w.hud.pauseMenuUI->activeSelf());
  EXPECT_EQ(w.world.time().timeScale(), 0.0f);
  // Frozen: walking keys are not taken.
  HoldKey(w, KeyCode::D, 2, [&] { EXPECT_FALSE(w.characterManager->isRunning); });
  // The same key has to work at time scale 0, or the menu could not be closed from the keyboard.
  w.input->PostKeyDown(KeyCode::Escape);
  w.input->PostKeyUp(KeyCode::Escape);
  w.world.Step(2);
  EXPECT_FALSE(w.hud.pauseMenuUI->activeSelf());
  EXPECT_EQ(w.world.time().timeScale(), 1.0f);
}

// The game-over screen covers the HUD: Escape can no more press the pause button under it than
// a finger could, while touches on the screen's own buttons still arrive.
TEST(KeyboardControlsTest, EscapeCannotReachThePauseButtonUnderTheGameOverScreen) {
  HudTestWorld w;
  // The screen is switched on directly instead of through GameOver(), so the cover over the pause
  // button is the only thing that changes.
  w.hud.gameOverMenuUI->SetActive(true);
  w.world.Step(2);
  w.input->PostKeyDown(KeyCode::Escape);
  w.input->PostKeyUp(KeyCode::Escape);
  w.world.Step(2);
  EXPECT_FALSE(w.hud.pauseMenuUI->activeSelf());
  EXPECT_EQ(w.world.time().timeScale(), 1.0f);
  w.Tap(w.hud.pauseButton);
  EXPECT_FALSE(w.hud.pauseMenuUI->activeSelf()) << "a finger cannot reach it either";
  w.hud.gameOverMenuUI->SetActive(false);
  // Pressing Escape once more shows that the screen was what blocked it, and that the earlier
  // presses were not stored up.
  w.input->PostKeyDown(KeyCode::Escape);
  w.input->PostKeyUp(KeyCode::Escape);
  w.world.Step(2);
  EXPECT_TRUE(w.hud.pauseMenuUI->activeSelf()) << "with the screen gone the button is pressed again";
}

TEST(KeyboardControlsTest, AWalkKeyLetGoWhilePausedStillStopsTheFighter) {
  HudTestWorld w;
  w.input->PostKeyDown(KeyCode::D);
  w.world.Step(2);
  w.hud.pauseMenu->Pause();
  // The release arrives while the game is frozen and is not repeated after Resume(), so it must
  // not be lost with the other walking input.
  w.input->PostKeyUp(KeyCode::D);
  w.world.Step(2);
  w.hud.pauseMenu->Resume();
  w.world.Step(2);
  EXPECT_FALSE(w.characterManager->isRunning);
}

// The attack keys draw a swipe that the fighter's own Swipe reads as a finger's, in one direction.
TEST(KeyboardControlsTest, AttackKeysDrawASwipeTheSwipeBehaviourRecognises) {
  struct Case {
    KeyCode key;
    const char* direction;
  };
  const Case cases[] = {{KeyCode::I, "up"}, {KeyCode::K, "down"}, {KeyCode::J, "left"}, {KeyCode::L, "right"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    HudTestWorld w;
    std::vector<std::string> seen;
    bool tapped = false;
    w.input->PostKeyDown(c.key);
    w.input->PostKeyUp(c.key);
    for (int frame = 0; frame < 10; ++frame) {
      w.world.Step();
      const Swipe& s = *w.swipe;
      tapped = tapped || s.Tap();
      if (s.SwipeUp()) seen.push_back("up");
      if (s.SwipeDown()) seen.push_back("down");
      if (s.SwipeLeft()) seen.push_back("left");
      if (s.SwipeRight()) seen.push_back("right");
      for (const engine::Touch& touch : w.input->touches()) {
        EXPECT_EQ(touch.fingerId, KeyboardControls::kSwipeFingerId);
        // Each touch must lie within one swipe length of the screen's centre; the extra 0.01 pixel
        // allows for float rounding.
        EXPECT_LE(glm::length(touch.position - hudtest::kScreen * 0.5f), KeyboardControls::kSwipeLengthPixels + 0.01f);
      }
    }
    EXPECT_TRUE(tapped);
    // The list must hold exactly one entry, so a flag that stays up for a second frame fails just
    // as a wrong direction does.
    EXPECT_EQ(seen, std::vector<std::string>{c.direction});
    // The drawn finger must be lifted again within the ten frames, or it would remain as a touch.
    EXPECT_EQ(w.input->touchCount(), 0);
  }
}

TEST(KeyboardControlsTest, AttackKeysInQuickSuccessionDrawOneSwipeAfterTheOther) {
  HudTestWorld w;
  std::vector<std::string> seen;
  w.input->PostKeyDown(KeyCode::L);
  w.input->PostKeyUp(KeyCode::L);
  // One frame lets the first swipe begin, so the second key arrives while it is under way and has
  // to wait its turn.
  w.world.Step();
  w.input->PostKeyDown(KeyCode::I);
  w.input->PostKeyUp(KeyCode::I);
  for (int frame = 0; frame < 16; ++frame) {
    w.world.Step();
    if (w.swipe->SwipeUp()) seen.push_back("up");
    if (w.swipe->SwipeRight()) seen.push_back("right");
    // Two strokes run together could read as another direction; recording those too makes such a
    // mix fail the comparison.
    if (w.swipe->SwipeLeft() || w.swipe->SwipeDown()) seen.push_back("other");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"right", "up"}));
}
