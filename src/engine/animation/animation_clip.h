#pragma once
// A clip: curves over time that animate the transform and visual of an object and of its
// descendants (addressed by a path of child names, "" for the object itself), and events that call
// operations by name at set times. Content code builds clips once; controllers share them.
//
//   auto clip = std::make_shared<AnimationClip>("Slash");
//   clip->Rotation("Body/ArmR", {{0, 10}, {0.1f, -80}, {0.3f, -60}});
//   clip->Event(0.12f, "ApplyDamage");
//   clip->Event(clip->Frame(12), "PlaySound", "Footstep");

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/operations.h"

namespace engine {

struct Sprite;

enum class AnimatedProperty : std::uint8_t {
  PositionX, PositionY, PositionZ,   // local position, world units
  RotationX, RotationY, RotationZ,   // local Euler angles, degrees
  ScaleX, ScaleY, ScaleZ,            // local scale
  ColorR, ColorG, ColorB, ColorA,    // visual colour, 0-1
  Fill,                              // image fill amount, 0-1
  Active,                            // the object's own active flag (stepped)
  Sprite,                            // the visual's sprite (stepped)
};
inline constexpr int kAnimatedPropertyCount = int(AnimatedProperty::Sprite) + 1;
const char* AnimatedPropertyName(AnimatedProperty property);

enum class KeyInterpolation : std::uint8_t {
  Linear,   // straight line between keys
  Stepped,  // each key's value holds until the next key
};

// Times are seconds from the start of the clip.
struct Key {
  float time = 0.0f;
  float value = 0.0f;
};
struct PointKey {
  float time = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
};
struct ColorKey {
  float time = 0.0f;
  glm::vec4 color{1.0f};
};
struct ActiveKey {
  float time = 0.0f;
  bool active = true;
};
struct SpriteKey {
  float time = 0.0f;
  std::shared_ptr<const Sprite> sprite;
};

// One number of one object over time. Before the first key it reads the first key's value, after
// the last key the last one's. Active curves hold 0 or 1 and are always stepped.
struct AnimationCurve {
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  std::vector<Key> keys;  // by time

  float Evaluate(float time) const;
  // Index of the key in force at this time (the last key at or before it; 0 before the first).
  int KeyIndexAt(float time) const;
};

struct SpriteCurve {
  std::string path;
  std::vector<SpriteKey> keys;  // by time, stepped
  int KeyIndexAt(float time) const;
};

// Calls `operation` on every behaviour of the animated object when the clip's time passes `time`.
struct AnimationEvent {
  float time = 0.0f;
  std::string operation;
  OperationArg argument;
};

class AnimationClip {
 public:
  explicit AnimationClip(std::string name = "", bool loop = false);

  const std::string& name() const { return name_; }
  // A looping clip starts over at its end; otherwise it holds its last pose. A state may override.
  bool loop() const { return loop_; }
  void loop(bool value) { loop_ = value; }
  // Seconds; the latest key or event unless set explicitly.
  float length() const { return explicitLength_ >= 0.0f ? explicitLength_ : derivedLength_; }
  void length(float seconds) { explicitLength_ = seconds < 0.0f ? 0.0f : seconds; }
  // Frames per second used by Frame(); 60 unless set.
  float frameRate() const { return frameRate_; }
  void frameRate(float fps) { frameRate_ = fps > 0.0f ? fps : frameRate_; }
  // The time in seconds of a frame at the clip's frame rate.
  float Frame(float frame) const { return frame / frameRate_; }

  // Curves. Keys are sorted by time; numbers are linear unless asked otherwise.
  AnimationClip& Curve(std::string path, AnimatedProperty property, std::vector<Key> keys,
                       KeyInterpolation interpolation = KeyInterpolation::Linear);
  AnimationClip& PositionX(std::string path, std::vector<Key> keys);
  AnimationClip& PositionY(std::string path, std::vector<Key> keys);
  AnimationClip& PositionZ(std::string path, std::vector<Key> keys);
  // Local x and y together.
  AnimationClip& Position(std::string path, const std::vector<PointKey>& keys);
  // About z, the rotation of a side-view figure's bones.
  AnimationClip& Rotation(std::string path, std::vector<Key> keys);
  AnimationClip& RotationX(std::string path, std::vector<Key> keys);
  AnimationClip& RotationY(std::string path, std::vector<Key> keys);
  // Uniform x and y scale.
  AnimationClip& Scale(std::string path, const std::vector<Key>& keys);
  AnimationClip& ScaleX(std::string path, std::vector<Key> keys);
  AnimationClip& ScaleY(std::string path, std::vector<Key> keys);
  AnimationClip& ScaleZ(std::string path, std::vector<Key> keys);
  AnimationClip& Color(std::string path, const std::vector<ColorKey>& keys);
  AnimationClip& Alpha(std::string path, std::vector<Key> keys);
  AnimationClip& Fill(std::string path, std::vector<Key> keys);
  AnimationClip& Active(std::string path, const std::vector<ActiveKey>& keys);
  AnimationClip& Sprites(std::string path, std::vector<SpriteKey> keys);

  // Events at a time in seconds, with no argument or one (int, float, string).
  AnimationClip& Event(float time, std::string operation, OperationArg argument = {});
  AnimationClip& Event(float time, std::string operation, const char* argument);
  // Numbers by kind, so a literal 0 is never taken for an empty text.
  AnimationClip& Event(float time, std::string operation, int argument) {
    return Event(time, std::move(operation), OperationArg(argument));
  }
  AnimationClip& Event(float time, std::string operation, float argument) {
    return Event(time, std::move(operation), OperationArg(argument));
  }
  AnimationClip& Event(float time, std::string operation, double argument) {
    return Event(time, std::move(operation), OperationArg(float(argument)));
  }

  const std::vector<AnimationCurve>& curves() const { return curves_; }
  const std::vector<SpriteCurve>& spriteCurves() const { return spriteCurves_; }
  // By time; events at the same time keep the order they were added in.
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  void Extend(float time);

  std::string name_;
  bool loop_;
  float explicitLength_ = -1.0f;
  float derivedLength_ = 0.0f;
  float frameRate_ = 60.0f;
  std::vector<AnimationCurve> curves_;
  std::vector<SpriteCurve> spriteCurves_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
