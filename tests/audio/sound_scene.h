#pragma once
// A headless world with sound for the audio tests: the null audio device (playback runs with
// unscaled time, so "playing" ends with the clip), silent clips of chosen lengths, a registry
// built from records, and the saved settings written to the store before a scene opens.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"
#include "engine/backends/headless/test_world.h"
#include "engine/store/preferences.h"
#include "persistence/save_system.h"
#include "support/game_world.h"

namespace audio_test {

inline engine::ClipRef Clip(const std::string& name, double seconds = 1.0) {
  return engine::AudioClip::Make(name, std::vector<float>(size_t(seconds * engine::AudioClip::kDefaultSampleRate), 0.0f));
}

inline Sound Record(const std::string& name, const std::string& tag, double seconds = 1.0, float volume = 1.0f,
                    bool loop = false) {
  Sound sound;
  sound.name = name;
  sound.tag = tag;
  sound.clip = Clip(name + "_" + tag, seconds);
  sound.volume = volume;
  sound.pitch = 1.0f;
  sound.loop = loop;
  return sound;
}

class SoundScene {
 public:
  explicit SoundScene(float frameTime = 0.05f) : world_(1, frameTime) {
    world_.engine().AddSystem<engine::AudioSystem>(std::make_unique<engine::NullAudioDevice>());
  }

  void StoreSettings(bool musicIsActive, bool soundsIsActive) {
    Save record;
    record.musicIsActive = musicIsActive;
    record.soundsIsActive = soundsIsActive;
    engine::Preferences::Of(world_.engine()).SetString(kSavedDataKey, engine::ToJson(record));
  }

  // `before` adds objects ahead of the registry in the scene, `after` behind it.
  AudioManager* Build(std::vector<Sound> sounds, const std::function<void(engine::Engine&)>& before = {},
                      const std::function<void(engine::Engine&)>& after = {}, bool withSaveSystem = true) {
    world_.Build([&](engine::Engine& e) {
      if (withSaveSystem) e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
      if (before) before(e);
      engine::GameObject* holder = e.CreateObject("AudioManager");
      holder->tag("AudioManager");
      registry_ = holder->AddComponent<AudioManager>();
      registry_->sounds = std::move(sounds);
      if (after) after(e);
    });
    return registry_;
  }

  engine::TestWorld& world() { return world_; }
  AudioManager& registry() { return *registry_; }
  Sound& record(size_t index) { return registry_->sounds.at(index); }
  engine::AudioSource& player(size_t index) { return *record(index).source; }

 private:
  GameWorld world_;
  AudioManager* registry_ = nullptr;
};

}  // namespace audio_test
