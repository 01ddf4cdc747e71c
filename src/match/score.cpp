/*
 * Moves each kill's 100 points one by one from a pending amount to the shown score, in one
 * coroutine per kill, so overlapping kills count up side by side.
 */
#include "match/score.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "vocabulary/animator.h"

namespace {
constexpr int kPointsPerKill = 100;
// Short enough to end at the next frame: the score climbs one point a frame.
constexpr double kCountStepSeconds = 0.00000001;
}  // namespace

Score* Score::Instance() {
  if (!instance)
    if (engine::Engine* current = engine::Engine::Current()) instance = current->FindObjectOfType<Score>();
  return instance.get();
}

void Score::Awake() { anim = GetComponent<engine::Animator>(); }

void Score::TextUpdate() { StartCoroutine(_TextUpdate()); }

engine::Routine Score::_TextUpdate() {
  if (anim) anim->SetTrigger(vocabulary::score_anim::kChangeScore);
  // The whole kill is owed before the first step, and each pass moves one point across, so
  // FinalValue stays level: from 200 it is 300 at once, and still 240 + 60 after 40 steps.
  pointsToCome_ += kPointsPerKill;
  for (int i = 0; i < kPointsPerKill; ++i) {
    ++scoreTextValue;
    --pointsToCome_;
    if (scoreText) scoreText->text(std::to_string(scoreTextValue));
    co_await engine::WaitForSeconds(kCountStepSeconds);
  }
}

ENGINE_OPERATIONS(Score) { ops.Add("TextUpdate", &Score::TextUpdate); }
