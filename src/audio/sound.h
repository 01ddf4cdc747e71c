#pragma once
// One record of a scene's sound registry: which clip a sound name (and group tag) plays and how.
// Records are scene data listed on AudioManager; the registry gives each its own audio player.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"

struct Sound {
  std::string name;
  // A group label of the record, not a scene-object tag.
  std::string tag;
  engine::ClipRef clip;
  float volume = 0.0f;
  float pitch = 0.0f;
  bool loop = false;
  // Made by the registry when it is created; not set in the scene.
  engine::Ref<engine::AudioSource> source;
};
