/*
 * Keeps the style total in whole numbers: closing a wave adds its divided points and resets the
 * wave's counters.
 */
#include "match/style_score.h"

void StyleScore::Start() {
  totalScore = 0;
  currentScore = 0;
  currentDivider = 0;
  totalDivider = 1;
}

void StyleScore::EndOfVaweStyleScore() {
  totalDivider += 1;
  // Integer division drops the remainder: 250 points over a divider of 3 add 83.
  if (currentDivider != 0) totalScore += currentScore / currentDivider;
  currentScore = 0;
  currentDivider = 1;
}

// Overwrites the total in place, so a second call would divide it again.
void StyleScore::GameOverStyleScore() { totalScore = totalDivider != 0 ? totalScore / totalDivider : 0; }

ENGINE_OPERATIONS(StyleScore) {
  ops.Add("EndOfVaweStyleScore", &StyleScore::EndOfVaweStyleScore);
  ops.Add("GameOverStyleScore", &StyleScore::GameOverStyleScore);
}
