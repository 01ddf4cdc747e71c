/*
 * Replaces the enemies of an open arena with a fixed number placed around the fighter. Spawners
 * are switched off first, then the present enemies are destroyed and the new ones created, so the
 * count stays under the caller's control.
 */
#include "harness/bot/arena_crowd.h"

#include "combat/character_manager.h"
#include "combat/player.h"
#include "enemies/enemy.h"
#include "enemies/wave_spawner.h"

namespace content::bot {

namespace {
constexpr float kFirstDistance = 0.8f;   // metres from the fighter
constexpr float kSpacing = 0.02f;        // metres between one enemy and the next on a side
constexpr float kDropHeight = 0.05f;
}  // namespace

void CrowdArena(engine::Engine& engine, const content::game::GameContent& content, int count) {
  for (WaveSpawner* spawner : engine.FindObjectsOfType<WaveSpawner>()) spawner->enabled(false);
  for (Enemy* enemy : engine.FindObjectsOfType<Enemy>()) engine.Destroy(enemy->gameObject());
  CharacterManager* fighter = CharacterManager::Instance();
  if (Player* player = fighter ? fighter->GetComponent<Player>() : nullptr) {
    // 1 << 30 is 1,073,741,824 health points, far from the int limit of about twice that.
    player->stats.maxHealth = 1 << 30;
    player->stats.Init();
  }
  const glm::vec3 at = fighter ? fighter->transform()->position() : glm::vec3(0.0f);
  for (int i = 0; i < count; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const glm::vec3 position = at + glm::vec3(side * (kFirstDistance + kSpacing * float(i)), kDropHeight, 0.0f);
    // Even i goes left and odd i right: offsets run -0.80, +0.82, -0.84, +0.86. The prefabs are
    // taken in turn, so content.enemies must not be empty.
    engine.Instantiate(content.enemies[std::size_t(i) % content.enemies.size()], position,
                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

}  // namespace content::bot
