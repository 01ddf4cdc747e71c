#pragma once
// The style score: points for every enemy struck, divided by the breaks of each wave (being hit,
// a lapsed combo), totalled over the waves and settled at game over. On the match master's object.

#include "engine/core/behaviour.h"

class StyleScore : public engine::Behaviour {
  ENGINE_COMPONENT(StyleScore)

 public:
  int totalScore = 0;
  int currentScore = 0;
  int currentDivider = 0;
  int totalDivider = 0;

  // Before the first frame: a fresh match.
  void Start() override;
  // The wave spawner closes a wave.
  void EndOfVaweStyleScore();
  // The match master settles the match.
  void GameOverStyleScore();
};
