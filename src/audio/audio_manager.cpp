/*
 * Awake gives each sound record a player set up from the record's values; both Play overloads then
 * search the records in order and start the first match. The fades take a record by value, but the
 * copy refers to the same player, so they change what is heard. They never write to the record's
 * own volume.
 */
#include "audio/audio_manager.h"

#include "engine/core/engine.h"
#include "vocabulary/names.h"

namespace {
constexpr double kFadeStepSeconds = 0.1;

void LogNotFound(engine::Log& log, const std::string& name) { log.Warning("Sound: " + name + " Not found!"); }
}  // namespace

void AudioManager::Awake() {
  AudioManager* tagged = nullptr;
  if (engine::GameObject* holder = engine().FindWithTag(vocabulary::tags::kAudioManager)) tagged = holder->GetComponent<AudioManager>();
  if (!tagged) {
    log().Warning("No AudioManager on an object tagged AudioManager; using the one on " + name());
    tagged = this;
  }
  instance = tagged;

  for (Sound& record : sounds) {
    // A copied registry arrives with copied players already pointing at its own object.
    engine::AudioSource* player = record.source.get();
    if (!player || player->gameObject() != gameObject()) player = gameObject()->AddComponent<engine::AudioSource>();
    player->clip(record.clip);
    player->volume(record.volume);
    player->pitch(record.pitch);
    player->loop(record.loop);
    record.source = player;
  }
}

void AudioManager::Play(const std::string& name) {
  for (Sound& record : sounds)
    if (record.name == name) {
      // A match without a player still ends the search, with no warning and no try at a later
      // record.
      if (record.source) record.source->Play();
      return;
    }
  LogNotFound(log(), name);
}

void AudioManager::Play(const engine::ClipRef& clip) {
  for (Sound& record : sounds)
    if (record.clip == clip) {
      if (record.source) record.source->Play();
      return;
    }
  LogNotFound(log(), clip ? clip->Name() : std::string());
}

engine::Routine AudioManager::MusicFadeIn(Sound track, float fadeInSpeed) {
  engine::Ref<engine::AudioSource> player = track.source;
  if (!player) co_return;
  // Read before the player is silenced, or the target would be 0 and the loop would never run.
  // With a target of 0.5 and a fadeInSpeed of 0.2 the volume goes 0.2, 0.4, 0.6 and the routine
  // ends after about 0.3 s. The speed must be above 0 for the loop to end.
  const float target = player->volume();
  player->volume(0.0f);
  float running = player->volume();
  while (player->volume() < target) {
    running += fadeInSpeed;
    player->volume(running);
    co_await engine::WaitForSeconds(kFadeStepSeconds);
    // The player can be destroyed during the wait, so it is checked before the loop reads its
    // volume again.
    if (!player) co_return;
  }
}

engine::Routine AudioManager::MusicFadeOut(Sound track, float fadeInSpeed) {
  engine::Ref<engine::AudioSource> player = track.source;
  if (!player) co_return;
  float running = player->volume();
  // The stored volume never reads below 0, so this holds the track silent until it is stopped.
  while (player->volume() >= 0.0f) {
    running -= fadeInSpeed;
    player->volume(running);
    co_await engine::WaitForSeconds(kFadeStepSeconds);
    if (!player) co_return;
  }
}
