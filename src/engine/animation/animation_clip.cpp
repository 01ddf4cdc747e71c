/*
 * Builds animation clips and samples their curves. The builder methods return the clip itself so
 * calls can be chained, and nearly all of them reduce to Curve, which sorts the keys, stretches
 * the clip's length and stores one curve per property. Sprites and events have their own lists but
 * follow the same rules. Sampling relies on that sorting, because keys are found by binary search.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace engine {

namespace {
// The sort is stable, so keys sharing a time keep the order they were given in.
template <class K>
void SortByTime(std::vector<K>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

// The last key at or before time; 0 when time is before every key.
template <class K>
int LastKeyAtOrBefore(const std::vector<K>& keys, float time) {
  // Finds the first key after time and steps back one. With keys at 0, 0.5 and 1, time 0.7 finds
  // index 2 and returns 1; of several keys at the same time the last one wins. An empty list also
  // gives 0, so callers must check for that before indexing.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
  return it == keys.begin() ? 0 : int(it - keys.begin()) - 1;
}
}  // namespace

const char* AnimatedPropertyName(AnimatedProperty property) {
  // Indexed by the enum's value, so the order here must match AnimatedProperty. There is no range
  // check.
  static const char* const names[kAnimatedPropertyCount] = {
      "position x", "position y", "position z", "rotation x", "rotation y", "rotation z",
      "scale x",    "scale y",    "scale z",    "colour red", "colour green", "colour blue",
      "colour alpha", "fill",     "active flag", "sprite"};
  return names[int(property)];
}

int AnimationCurve::KeyIndexAt(float time) const { return LastKeyAtOrBefore(keys, time); }

// Holds the first value before the first key and the last value after the last; an empty curve
// reads as 0. Between keys it blends linearly unless stepped: from 10 at 0.5 to 20 at 1.0, time
// 0.6 is a fifth of the way and gives 12.
float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const int i = KeyIndexAt(time);
  const Key& a = keys[i];
  if (interpolation == KeyInterpolation::Stepped) return a.value;
  // Index i + 1 exists because times at or past the last key have already returned.
  const Key& b = keys[i + 1];
  const float span = b.time - a.time;
  // Sorted keys always leave a span above zero here; the check keeps the division below from a
  // zero divisor.
  if (span <= 0.0f) return b.value;
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

int SpriteCurve::KeyIndexAt(float time) const { return LastKeyAtOrBefore(keys, time); }

AnimationClip::AnimationClip(std::string name, bool loop) : name_(std::move(name)), loop_(loop) {}

// The length only grows, so the latest key or event decides it in whatever order they are added.
void AnimationClip::Extend(float time) { derivedLength_ = std::max(derivedLength_, time); }

// An empty key list adds neither a curve nor any length, so a property without keys stays out of
// the clip.
AnimationClip& AnimationClip::Curve(std::string path, AnimatedProperty property, std::vector<Key> keys,
                                    KeyInterpolation interpolation) {
  if (keys.empty()) return *this;
  SortByTime(keys);
  // Must follow the sort, as it takes the last key to be the latest.
  Extend(keys.back().time);
  // A flag has no halfway value, so blending is overruled whatever the caller asked for.
  if (property == AnimatedProperty::Active) interpolation = KeyInterpolation::Stepped;
  curves_.push_back({std::move(path), property, interpolation, std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::PositionX(std::string path, std::vector<Key> keys) {
  return Curve(std::move(path), AnimatedProperty::PositionX, std::move(keys));
}
AnimationClip& AnimationClip::PositionY(std::string path, std::vector<Key> keys) {
  return Curve(std::move(path), AnimatedProperty::PositionY, std::move(keys));
}
AnimationClip& AnimationClip::PositionZ(std::string path, std::vector<Key> keys) {
  return Curve(std::move(path), AnimatedProperty::PositionZ, std::move(keys));
}

// Splits each point into an x and a y key at the same time. Z gets no curve.
AnimationClip& AnimationClip::Position(std::string path, const std::vector<PointKey>& keys) {
  std::vector<Key> xs, ys;
  for (const PointKey& k : keys) {
    xs.push_back({k.time, k.x});
    ys.push_back({k.time, k.y});
  }
  // Passes a copy of path, because the next call still needs it to move from.
  Curve(path, AnimatedProperty::PositionX, std::move(xs));
  return Curve(std::move(path), AnimatedProperty::PositionY, std::move(ys));
}

// Plain rotation means rotation about z, the turn seen in a 2D view.
AnimationClip& AnimationClip::Rotation(std::string path, std::vector<Key> keys) {
  return Curve(std::move(path), AnimatedProperty::RotationZ, std::move(keys));
}
AnimationClip& AnimationClip::RotationX(std::string path, std::vector<Key> keys) {
  return Curve(std::move(path), AnimatedProperty::RotationX, std::move(keys));
}
AnimationClip& AnimationClip::RotationY(std::string path, std::vector<Key> keys) {
  return Curve(std::move(path), AnimatedProperty::RotationY, std::move(keys));
}

// Scales x and y alike from one set of keys and leaves z without a curve.
AnimationClip& AnimationClip::Scale(std::string path, const std::vector<Key>& keys) {
  Curve(path, AnimatedProperty::ScaleX, keys);
  return Curve(std::move(path), AnimatedProperty::ScaleY, keys);
}
AnimationClip& AnimationClip::ScaleX(std::string path, std::vector<Key> keys) {
  return Curve(std::move(path), AnimatedProperty::ScaleX, std::move(keys));
}
AnimationClip& AnimationClip::ScaleY(std::string path, std::vector<Key> keys) {
  return Curve(std::move(path), AnimatedProperty::ScaleY, std::move(keys));
}
AnimationClip& AnimationClip::ScaleZ(std::string path, std::vector<Key> keys) {
  return Curve(std::move(path), AnimatedProperty::ScaleZ, std::move(keys));
}

AnimationClip& AnimationClip::Color(std::string path, const std::vector<ColorKey>& keys) {
  static constexpr AnimatedProperty channels[4] = {AnimatedProperty::ColorR, AnimatedProperty::ColorG,
                                                   AnimatedProperty::ColorB, AnimatedProperty::ColorA};
  // Each channel becomes a curve of its own, so the four are blended separately.
  for (int c = 0; c < 4; ++c) {
    std::vector<Key> values;
    for (const ColorKey& k : keys) values.push_back({k.time, k.color[c]});
    Curve(path, channels[c], std::move(values));
  }
  return *this;
}

// Adds a curve for alpha only, leaving red, green and blue to other curves.
AnimationClip& AnimationClip::Alpha(std::string path, std::vector<Key> keys) {
  return Curve(std::move(path), AnimatedProperty::ColorA, std::move(keys));
}
AnimationClip& AnimationClip::Fill(std::string path, std::vector<Key> keys) {
  return Curve(std::move(path), AnimatedProperty::Fill, std::move(keys));
}

// Stores the flag as 1 or 0 so that it fits the common float curve.
AnimationClip& AnimationClip::Active(std::string path, const std::vector<ActiveKey>& keys) {
  std::vector<Key> values;
  for (const ActiveKey& k : keys) values.push_back({k.time, k.active ? 1.0f : 0.0f});
  return Curve(std::move(path), AnimatedProperty::Active, std::move(values), KeyInterpolation::Stepped);
}

// Sprites cannot be blended, so their curve carries no interpolation setting.
AnimationClip& AnimationClip::Sprites(std::string path, std::vector<SpriteKey> keys) {
  if (keys.empty()) return *this;
  SortByTime(keys);
  Extend(keys.back().time);
  spriteCurves_.push_back({std::move(path), std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string operation, OperationArg argument) {
  // A negative time is moved to the clip's start.
  time = std::max(time, 0.0f);
  Extend(time);
  // Inserts after events with the same time, which keeps the list sorted and lets simultaneous
  // events stay in the order they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, AnimationEvent{time, std::move(operation), std::move(argument)});
  return *this;
}

// Wraps the text in a std::string before it becomes an argument. The pointer must not be null, as
// std::string cannot be built from one.
AnimationClip& AnimationClip::Event(float time, std::string operation, const char* argument) {
  return Event(time, std::move(operation), OperationArg(std::string(argument)));
}

}  // namespace engine
