/*
 * Drives the waves as a cycle of three states. Update counts down the pause and starts SpawnWave,
 * which leaves the state at WAITING after its last spawn; Update then polls for living enemies and
 * WaveCompleted begins the next pause.
 */
#include "enemies/wave_spawner.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "match/style_score.h"
#include "vocabulary/names.h"

void WaveSpawner::Start() {
  if (spawnPoints.empty()) {
    log().Info("No spawn points referenced");
    standsStill_ = true;
  }
  if (waves.empty()) {
    log().Warning("WaveSpawner: the wave table is empty; no enemies will come");
    standsStill_ = true;
  }
  waveCountdown = timeBetweenWaves;
  styleScore = GetComponent<StyleScore>();
}

void WaveSpawner::Update() {
  // Also protects the indexing further on, which needs at least one wave and one spawn point.
  if (standsStill_) return;
  if (state == SpawnState::WAITING) {
    if (EnemyIsAlive()) return;
    WaveCompleted();
  }
  if (waveCountdown > 0.0f || state == SpawnState::SPAWNING) {
    waveCountdown -= time().deltaTime();
    return;
  }
  StartCoroutine(SpawnWave(waves[size_t(nextWave)]));
}

// Searches once per second and answers true in between, so a wave can close up to a second after
// its last enemy is gone.
bool WaveSpawner::EnemyIsAlive() {
  searchCountdown -= time().deltaTime();
  if (searchCountdown <= 0.0f) {
    searchCountdown = kSearchInterval;
    if (!engine().FindWithTag(vocabulary::tags::kEnemy)) return false;
  }
  return true;
}

void WaveSpawner::WaveCompleted() {
  if (styleScore) styleScore->EndOfVaweStyleScore();
  state = SpawnState::COUNTING;
  waveCountdown = timeBetweenWaves;
  // Stops at the last index: three waves run as 0, 1, 2, 2 and so on.
  nextWave = std::min(nextWave + 1, int(waves.size()) - 1);
}

// Takes the wave by value, so the coroutine keeps its own copy across the waits.
engine::Routine WaveSpawner::SpawnWave(Wave wave) {
  state = SpawnState::SPAWNING;
  // Kinds are interleaved, one of each per round while its count lasts. Counts of 3 light, 1 heavy
  // and 2 daggers spawn as light, heavy, daggers, light, daggers, light.
  const int rounds = std::max({wave.lightSwordsmanCount, wave.heavySwordsmanCount, wave.daggersEnemyCount});
  for (int i = 0; i < rounds; ++i) {
    if (i < wave.lightSwordsmanCount) {
      SpawnEnemy(wave.lightSwordsman);
      co_await engine::WaitForSeconds(wave.rate);
    }
    if (i < wave.heavySwordsmanCount) {
      SpawnEnemy(wave.heavySwordsman);
      co_await engine::WaitForSeconds(wave.rate);
    }
    if (i < wave.daggersEnemyCount) {
      SpawnEnemy(wave.daggersEnemy);
      co_await engine::WaitForSeconds(wave.rate);
    }
  }
  state = SpawnState::WAITING;
}

void WaveSpawner::SpawnEnemy(const engine::Ref<engine::Transform>& enemyTemplate) {
  if (!enemyTemplate) {
    log().Warning("WaveSpawner: a wave names no template for one of its enemies");
    return;
  }
  log().Info("Spawning Enemy: " + enemyTemplate->gameObject()->name());
  int index = random().Range(0, int(spawnPoints.size()));
  // An empty slot falls back to the first spawn point, which is checked in turn below.
  if (!spawnPoints[size_t(index)]) index = 0;
  engine::Transform* point = spawnPoints[size_t(index)].get();
  if (!point) {
    log().Warning("WaveSpawner: the first spawn point is empty");
    return;
  }
  engine().Instantiate(enemyTemplate->gameObject(), point->position(), point->rotation());
}
