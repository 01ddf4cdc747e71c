#pragma once
// The scene's sound registry, on the object tagged "AudioManager": every record gets an audio
// player of its own, and every sound of the scene is played through here by name or by clip.
// Music fades are routines the caller runs on itself, so they live as long as the caller.

#include <string>
#include <vector>

#include "audio/sound.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

class AudioManager : public engine::Behaviour {
  ENGINE_COMPONENT(AudioManager)

 public:
  // Created before the other behaviours of its scene: the menu sound events play the menu theme
  // from their own creation step.
  static constexpr int kExecutionOrder = -1000;

  // The scene's records in scene order; every lookup takes the first match.
  std::vector<Sound> sounds;
  // The current scene's registry; reads as none once its scene has ended.
  static inline engine::Ref<AudioManager> instance;
  static AudioManager* Instance() { return instance.get(); }

  // Created (before the other behaviours of its scene): becomes `instance` and makes the players.
  void Awake() override;

  // Starts (or restarts) the first record of that name; an unknown name logs one line.
  void Play(const std::string& name);
  // Starts the first record holding this very clip; an unknown clip logs one line.
  void Play(const engine::ClipRef& clip);

  // Not started: the caller runs it. Raises the track from silence to its current volume by
  // fadeInSpeed every 0.1 s of game time; the last step may pass the target.
  engine::Routine MusicFadeIn(Sound track, float fadeInSpeed);
  // Not started: lowers the track by fadeInSpeed every 0.1 s of game time, then holds it silent
  // until the caller's object ends. The player is never stopped.
  engine::Routine MusicFadeOut(Sound track, float fadeInSpeed);
};
