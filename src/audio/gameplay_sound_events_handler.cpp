/*
 * Start prepares what the other methods use: the settings, the registry reference and the groups,
 * which hold pointers to the registry's records. A sound request picks a group by its string,
 * draws a member at random and has the registry play that member's clip. Music is found by tag,
 * remembered in gameplayMusic, and faded by routines that run on this object. Because the groups
 * point into the registry's vector, records must not be added or removed after Start.
 */
#include "audio/gameplay_sound_events_handler.h"

#include "audio/audio_manager.h"
#include "engine/core/engine.h"
#include "persistence/save_system.h"
#include "vocabulary/animator.h"

namespace {
constexpr const char* kMainThemeTag = "GameplayMusicMain";
constexpr const char* kIntroTag = "GameplayMusicIntro";
constexpr const char* kFootstepTag = "Footstep";
constexpr const char* kGameOverTheme = "GameOverTheme";
// Each step is applied every 0.1 s. Over a full volume of 1 the intro rises in about 1 s, the
// gameplay music falls in about 2 s and the game-over theme rises in about 20 s.
constexpr float kIntroFadeStep = 0.1f;
constexpr float kGameplayMusicFadeOutStep = 0.05f;
constexpr float kGameOverFadeStep = 0.005f;

Sound* FirstTagged(AudioManager& registry, const std::string& tag) {
  for (Sound& record : registry.sounds)
    if (record.tag == tag) return &record;
  return nullptr;
}
}  // namespace

void GameplaySoundEventsHandler::Start() {
  loadedData = ::Save{};
  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Load(loadedData);
  else
    log().Warning("GameplaySoundEventsHandler: no SaveSystem in the scene, default settings kept");

  // A copied handler starts over with the groups of its own scene.
  for (auto* group : {&footsteps, &SwordSwings, &HeavySwordSwings, &swordsCollision, &damageSound, &deathSound,
                      &gameplayMusic})
    group->clear();
  registry = AudioManager::instance;
  if (!registry) {
    log().Warning("GameplaySoundEventsHandler: no AudioManager in the scene");
    return;
  }

  for (Sound& record : registry->sounds) {
    // A record joins at most one group, and the footstep tag is tested before the names. Several
    // records may share a name; that is how a swing or damage group gets more than one member to
    // choose from.
    if (record.tag == kFootstepTag)
      footsteps.push_back(&record);
    else if (record.name == "SwordSwing")
      SwordSwings.push_back(&record);
    else if (record.name == "HeavySwordSwing")
      HeavySwordSwings.push_back(&record);
    else if (record.name == "SwordsCollision")
      swordsCollision.push_back(&record);
    else if (record.name == "Damage")
      damageSound.push_back(&record);
    else if (record.name == "Death")
      deathSound.push_back(&record);

    // Muting the players once covers sounds that others start through the registry as well, so
    // those callers need not check the setting. The two gameplay music tags are left out because
    // music has a switch of its own.
    if (!loadedData.soundsIsActive && record.tag != kMainThemeTag && record.tag != kIntroTag && record.source)
      record.source->mute(true);
  }

  // Comes last because it reads the settings and the registry reference set above.
  PlayBackgroundMusic();
}

AudioManager* GameplaySoundEventsHandler::Registry() const { return registry.get(); }

void GameplaySoundEventsHandler::PlayBackgroundMusic() {
  if (!loadedData.musicIsActive) return;
  AudioManager* manager = Registry();
  if (!manager) return;

  Sound* main = FirstTagged(*manager, kMainThemeTag);
  if (main) {
    // Keeps a main theme that is already playing from sounding under the intro.
    if (main->source) main->source->Stop();
    gameplayMusic.push_back(main);
  } else {
    log().Warning(std::string("Sound tagged ") + kMainThemeTag + " Not found!");
  }
  Sound* intro = FirstTagged(*manager, kIntroTag);
  if (!intro) {
    log().Warning(std::string("Sound tagged ") + kIntroTag + " Not found!");
    // With no intro to wait for, the main theme starts at once and without a fade.
    if (main) manager->Play(main->name);
    return;
  }
  gameplayMusic.push_back(intro);
  manager->Play(intro->name);
  StartCoroutine(manager->MusicFadeIn(*intro, kIntroFadeStep));
  if (main) StartCoroutine(WaitForMainTheme(intro->source, main->name));
}

// Both parameters are taken by value because the routine outlives the call that starts it.
engine::Routine GameplaySoundEventsHandler::WaitForMainTheme(engine::Ref<engine::AudioSource> Sound,
                                                             std::string nameOfMain) {
  // A destroyed player counts as ended, so the wait cannot hang on it. The registry is looked up
  // again afterwards, since it too may be gone by then.
  auto introEnded = [Sound] { return !Sound || !Sound->isPlaying(); };
  co_await engine::WaitUntil(introEnded);
  if (AudioManager* manager = Registry()) manager->Play(nameOfMain);
}

void GameplaySoundEventsHandler::PlaySound(std::string typeOfSound) {
  if (typeOfSound == vocabulary::anim_events::kFootstep)
    PlayRandomMember(footsteps);
  else if (typeOfSound == "SwordsCollision")
    PlayRandomMember(swordsCollision);
  else if (typeOfSound == "Damage")
    PlayRandomMember(damageSound);
  else if (typeOfSound == "Death")
    PlayRandomMember(deathSound);
}

void GameplaySoundEventsHandler::PlaySwordSwing(std::string typeOfSword) {
  if (typeOfSword == vocabulary::anim_events::kSwordSwingKind)
    PlayRandomMember(SwordSwings);
  else if (typeOfSword == vocabulary::anim_events::kHeavySwordSwingKind)
    PlayRandomMember(HeavySwordSwings);
}

void GameplaySoundEventsHandler::PlayRandomMember(const std::vector<Sound*>& group) {
  // In an empty group the size is 0, so a draw of 0 already fails the check below and nothing
  // plays.
  randomSound = random().Range(0, int(group.size()));
  AudioManager* manager = Registry();
  if (!manager || randomSound >= int(group.size())) return;
  // Played by clip, because members can share a name and a lookup by name would start the first of
  // them every time.
  manager->Play(group[size_t(randomSound)]->clip);
}

void GameplaySoundEventsHandler::PlayGameOverMusic() {
  AudioManager* manager = Registry();
  if (!manager) return;
  // Both tracks are faded, even one that is not playing yet. If the game ends during the intro,
  // WaitForMainTheme still starts the main theme later, and the fade that is still running on its
  // player keeps it silent.
  for (Sound* track : gameplayMusic) StartCoroutine(manager->MusicFadeOut(*track, kGameplayMusicFadeOutStep));

  for (Sound& record : manager->sounds)
    if (record.name == kGameOverTheme) {
      if (record.source) record.source->Play();
      StartCoroutine(manager->MusicFadeIn(record, kGameOverFadeStep));
      return;
    }
  log().Warning(std::string("Sound: ") + kGameOverTheme + " Not found!");
}

void GameplaySoundEventsHandler::ButtonClickSound() {
  if (AudioManager* manager = Registry()) manager->Play("ButtonClickSound");
}

ENGINE_OPERATIONS(GameplaySoundEventsHandler) {
  ops.Add("PlaySound", &GameplaySoundEventsHandler::PlaySound);
  ops.Add("PlaySwordSwing", &GameplaySoundEventsHandler::PlaySwordSwing);
  ops.Add("PlayGameOverMusic", &GameplaySoundEventsHandler::PlayGameOverMusic);
  ops.Add("PlayBackgroundMusic", &GameplaySoundEventsHandler::PlayBackgroundMusic);
  ops.Add("ButtonClickSound", &GameplaySoundEventsHandler::ButtonClickSound);
}
