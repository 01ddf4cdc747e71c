/*
 * Moves a fighter toward the player. Start draws a speed and, unless a target is already set,
 * launches a search that repeats until the player's object exists. From then on Update turns the
 * fighter and steps it closer, stopping in reach or while Enemy reports an attack or stun through
 * isAttacking.
 */
#include "enemies/enemy_ai.h"

#include "enemies/enemy.h"
#include "engine/core/engine.h"
#include "vocabulary/names.h"

namespace {
constexpr double kSearchInterval = 1.5;
}  // namespace

void EnemyAI::Start() {
  enemy = GetComponent<Enemy>();
  if (enemy) speed = random().Range(enemy->stats.minSpeed, enemy->stats.maxSpeed);
  if (target) {
    facingLeft = true;
    return;
  }
  if (!searachingForPlayer) {
    searachingForPlayer = true;
    StartCoroutine(SearchForPlayer());
  }
}

// Looks once per run; on failure it waits 1.5 seconds and starts a fresh copy of itself. The
// searching flag stays set across these retries.
engine::Routine EnemyAI::SearchForPlayer() {
  engine::GameObject* player = engine().FindWithTag(vocabulary::tags::kCharacter);
  if (!player) {
    co_await engine::WaitForSeconds(kSearchInterval);
    StartCoroutine(SearchForPlayer());
    co_return;
  }
  target = player->transform();
  searachingForPlayer = false;
  co_await engine::NextFrame();
}

void EnemyAI::Turn() {
  if (!target) return;
  const float x = transform()->position().x;
  const float targetX = target->position().x;
  // Flips only when the facing disagrees with the target's side, so equal x changes nothing.
  // Mirroring negates x scale and keeps its size.
  if ((x > targetX && !facingLeft) || (x < targetX && facingLeft)) {
    facingLeft = !facingLeft;
    glm::vec3 scale = transform()->localScale();
    scale.x = -scale.x;
    transform()->localScale(scale);
  }
}

void EnemyAI::Update() {
  Turn();
  if (!target) return;
  const glm::vec2 from(transform()->position());
  const glm::vec2 to(target->position());
  const glm::vec2 offset = to - from;
  const float d = glm::length(offset);
  if (d > Enemy::kAttackReach && !(enemy && enemy->isAttacking)) {
    // Speed 3 over a 0.02 second frame moves 0.06 units.
    const float step = time().deltaTime() * float(speed);
    // Never past the target, whatever the frame time.
    const glm::vec2 next = step >= d ? to : from + offset / d * step;
    transform()->position({next.x, next.y, 0.0f});
    isRunning = true;
  } else {
    isRunning = false;
  }
}
