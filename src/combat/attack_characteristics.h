#pragma once
// One step of one combo of a weapon's combo table: the swipe that performs it, the animation it
// plays, its combo window and lockout, its forces and damage, and where it sits in its combo.
// Weapon templates carry a table of these in their AttackSystem.

#include <string>

#include "vocabulary/kinds.h"

struct AttackCharacteristics {
  // The swipe of a step, compared everywhere by its name (vocabulary::AttackSwipeName).
  using AttackSwipe = vocabulary::AttackSwipe;

  std::string nameOfTheCombo;
  AttackSwipe attackSwipe = AttackSwipe::Up;
  std::string animTriger;
  float comboMaxTime = 0.0f;         // seconds to chain the next step
  float durationOfTheAttack = 0.0f;  // seconds before another attack may start
  float stepForceX = 0.0f;  // newtons, toward the side faced, while the step pushes
  float stepForceY = 0.0f;  // newtons while the step pushes; newton-seconds for a jumping step
  float knockBackForce = 0.0f;  // newtons on each enemy struck
  int damage = 0;
  bool finalAttack = false;
  int comboIndex = 0;
  int attackIndex = 0;
};
