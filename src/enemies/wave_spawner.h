#pragma once
// Runs the match's waves: a pause, then the wave's enemies one by one at random spawn points,
// then waiting until no enemy is left, which closes the wave (and settles its style points).
// The last wave of the table repeats. On the match master's object beside StyleScore.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

class StyleScore;

enum class SpawnState { SPAWNING = 0, WAITING = 1, COUNTING = 2 };

struct Wave {
  engine::Ref<engine::Transform> lightSwordsman;
  engine::Ref<engine::Transform> heavySwordsman;
  engine::Ref<engine::Transform> daggersEnemy;
  int lightSwordsmanCount = 0;
  int heavySwordsmanCount = 0;
  int daggersEnemyCount = 0;
  // Seconds waited after each single spawn.
  float rate = 0.0f;
};

class WaveSpawner : public engine::Behaviour {
  ENGINE_COMPONENT(WaveSpawner)

 public:
  static constexpr float kSearchInterval = 1.0f;

  std::vector<Wave> waves;
  int nextWave = 0;
  std::vector<engine::Ref<engine::Transform>> spawnPoints;
  float timeBetweenWaves = 2.0f;
  float waveCountdown = 0.0f;
  float searchCountdown = 1.0f;
  SpawnState state = SpawnState::COUNTING;
  engine::Ref<StyleScore> styleScore;

  void Start() override;
  void Update() override;

 private:
  bool EnemyIsAlive();
  void WaveCompleted();
  engine::Routine SpawnWave(Wave wave);
  void SpawnEnemy(const engine::Ref<engine::Transform>& enemyTemplate);

  // Without waves or spawn points the spawner stands still for the whole match.
  bool standsStill_ = false;
};
