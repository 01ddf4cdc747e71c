#pragma once
// The kill score on the arena's heads-up display: 100 per enemy killed, counted up one point a
// frame. On the score label's object; reached through Instance.

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Text;
}

class Score : public engine::Behaviour {
  ENGINE_COMPONENT(Score)

 public:
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::ui::Text> scoreText;
  int scoreTextValue = 0;

  // The scene's Score: the cached one, or the one found in the scene.
  static Score* Instance();
  // One enemy killed: starts a count-up of 100.
  void TextUpdate();
  // The kill score with every running count-up finished: what the match has earned, though the
  // label may still be climbing. Final texts and leaderboard posts read this.
  int FinalValue() const { return scoreTextValue + pointsToCome_; }

  void Awake() override;

 private:
  engine::Routine _TextUpdate();
  static inline engine::Ref<Score> instance;
  int pointsToCome_ = 0;  // what the running count-ups have still to add
  // Tests start every run from fresh class-wide state.
  friend void ResetGameClassState();
};
