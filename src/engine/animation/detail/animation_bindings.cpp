/*
 * Turns a controller's clips into a flat list of channels, one per animated property of one
 * object, and builds and writes a pose through them. Bind finds the objects and reads the rest
 * values, so it has to run while the objects hold the values they should fall back to. A frame is
 * then BeginPose, BlendLayer per layer from the lowest up, and Apply, which share the pose in
 * value_, indexed by channel. Sprites travel through the same float arrays as indices into
 * palette_.
 */
#include "engine/animation/detail/animation_bindings.h"

#include <algorithm>
#include <set>

#include "engine/animation/animated_visual.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine::detail {

namespace {
bool IsVisualProperty(AnimatedProperty p) {
  return p >= AnimatedProperty::ColorR && p != AnimatedProperty::Active;
}
bool IsStepped(AnimatedProperty p) { return p == AnimatedProperty::Active || p == AnimatedProperty::Sprite; }

// Stepped values must not be averaged: halfway between palette indices 2 and 6 lies 4, an
// unrelated sprite. At t 0.4 the result is 2, from 0.5 on it is 6.
float Mix(float a, float b, float t, bool stepped) {
  if (stepped) return t >= 0.5f ? b : a;
  return a + (b - a) * t;
}

float ReadRest(GameObject& object, AnimatedVisual* visual, AnimatedProperty p) {
  const Transform& t = *object.transform();
  const int i = int(p);
  if (p <= AnimatedProperty::PositionZ) return t.localPosition()[i - int(AnimatedProperty::PositionX)];
  if (p <= AnimatedProperty::RotationZ) return t.localEulerAngles()[i - int(AnimatedProperty::RotationX)];
  if (p <= AnimatedProperty::ScaleZ) return t.localScale()[i - int(AnimatedProperty::ScaleX)];
  if (p == AnimatedProperty::Active) return object.activeSelf() ? 1.0f : 0.0f;
  if (!visual) return 0.0f;
  if (p <= AnimatedProperty::ColorA) return visual->AnimatedColor()[i - int(AnimatedProperty::ColorR)];
  if (p == AnimatedProperty::Fill) return visual->AnimatedFill();
  return 0.0f;  // sprites are set by ChannelFor
}

// Replaces the animated components of v with pose values; true when anything changed.
template <class V>
bool Substitute(V& v, const int* channel, const std::vector<float>& pose) {
  bool changed = false;
  for (int axis = 0; axis < V::length(); ++axis) {
    // An axis without a channel keeps the value the caller read from the object, so a clip that
    // moves y alone leaves x and z to other code.
    if (channel[axis] < 0) continue;
    const float value = pose[channel[axis]];
    if (v[axis] != value) {
      v[axis] = value;
      changed = true;
    }
  }
  return changed;
}
}  // namespace

void AnimationBindings::Clear() {
  bound_ = false;
  targets_.clear();
  channels_.clear();
  palette_.clear();
  clips_.clear();
  stateSlot_.clear();
  value_.clear();
  from_.clear();
  to_.clear();
  fromMark_.clear();
  toMark_.clear();
}

// A path that finds nothing is stored too, as a target without an object, so later curves with the
// same path get -1 without another search of the tree.
int AnimationBindings::TargetFor(GameObject& root, const std::string& path) {
  for (size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].path == path) return targets_[i].object ? int(i) : -1;
  Target target;
  target.path = path;
  // The array has no initialiser of its own, and ChannelFor takes an entry of 0 or more as an
  // existing channel.
  std::fill(std::begin(target.channel), std::end(target.channel), -1);
  if (Transform* found = root.transform()->Find(path)) {
    GameObject* object = found->gameObject();
    target.object = object;
    for (const auto& c : object->components()) {
      if (auto* visual = dynamic_cast<AnimatedVisual*>(c.get())) {
        target.visual = visual;
        target.visualComponent = c.get();
        break;
      }
    }
  }
  targets_.push_back(std::move(target));
  return targets_.back().object ? int(targets_.size()) - 1 : -1;
}

// Sprites match by pointer, and a null one gets an entry like the rest. Entries are appended, not
// moved, so an index stays good until Clear.
int AnimationBindings::PaletteIndex(const std::shared_ptr<const Sprite>& sprite) {
  for (size_t i = 0; i < palette_.size(); ++i)
    if (palette_[i] == sprite) return int(i);
  palette_.push_back(sprite);
  return int(palette_.size()) - 1;
}

int AnimationBindings::ChannelFor(int target, AnimatedProperty property) {
  Target& t = targets_[target];
  int& slot = t.channel[int(property)];
  if (slot >= 0) return slot;
  float rest = 0.0f;
  if (property == AnimatedProperty::Sprite)
    rest = float(PaletteIndex(t.visual->AnimatedSprite()));
  else
    rest = ReadRest(*t.object, t.visual, property);
  slot = int(channels_.size());
  channels_.push_back({property, target, rest});
  if (property <= AnimatedProperty::ScaleZ) t.anyTransform = true;
  if (property >= AnimatedProperty::ColorR && property <= AnimatedProperty::ColorA) t.anyColor = true;
  return slot;
}

AnimationBindings::ClipBinding AnimationBindings::BindClip(GameObject& root, const AnimationClip& clip, Log& log) {
  ClipBinding binding{&clip, {}, {}, {}};
  std::set<std::string> reported;
  auto skip = [&](const std::string& path, const char* why) {
    if (!reported.insert(path).second) return;
    log.Warning("Animator on \"" + root.name() + "\": clip \"" + clip.name() + "\" animates \"" + path + "\", " +
                why + "; skipped");
  };
  auto resolve = [&](const std::string& path, AnimatedProperty property) {
    const int target = TargetFor(root, path);
    if (target < 0) {
      skip(path, "which names no object");
      return -1;
    }
    if (IsVisualProperty(property) && !targets_[target].visual) {
      skip(path, "which has no animated visual for its colour, sprite or fill");
      return -1;
    }
    return ChannelFor(target, property);
  };
  // A skipped curve still pushes its -1, which keeps the list in step with clip.curves() for
  // Sample.
  for (const AnimationCurve& curve : clip.curves()) binding.curveChannel.push_back(resolve(curve.path, curve.property));
  for (const SpriteCurve& curve : clip.spriteCurves()) {
    const int channel = resolve(curve.path, AnimatedProperty::Sprite);
    binding.spriteChannel.push_back(channel);
    std::vector<float> indices;
    if (channel >= 0)
      for (const SpriteKey& key : curve.keys) indices.push_back(float(PaletteIndex(key.sprite)));
    binding.spriteIndex.push_back(std::move(indices));
  }
  return binding;
}

// ClipBinding holds plain pointers, so the controller's clips must outlive the binding.
void AnimationBindings::Bind(GameObject& root, const AnimatorController& controller, Log& log) {
  Clear();
  for (const auto& layer : controller.layers()) {
    std::vector<int> slots;
    for (const auto& state : layer.states) {
      const AnimationClip* clip = state.def.clip.get();
      int slot = -1;
      if (clip) {
        // States that share a clip share its slot, so its paths are resolved, and the skipped ones
        // logged, once.
        for (size_t i = 0; i < clips_.size() && slot < 0; ++i)
          if (clips_[i].clip == clip) slot = int(i);
        if (slot < 0) {
          clips_.push_back(BindClip(root, *clip, log));
          slot = int(clips_.size()) - 1;
        }
      }
      slots.push_back(slot);
    }
    stateSlot_.push_back(std::move(slots));
  }
  const size_t n = channels_.size();
  value_.assign(n, 0.0f);
  from_.assign(n, 0.0f);
  to_.assign(n, 0.0f);
  fromMark_.assign(n, 0);
  toMark_.assign(n, 0);
  stamp_ = 0;
  bound_ = true;
}

int AnimationBindings::ClipSlot(int layer, int state) const {
  if (layer < 0 || layer >= int(stateSlot_.size())) return -1;
  const auto& slots = stateSlot_[layer];
  return state >= 0 && state < int(slots.size()) ? slots[state] : -1;
}

// Without this reset the layers would lie over the previous pose, and a channel that no current
// state animates would keep its last value instead of returning to rest.
void AnimationBindings::BeginPose() {
  for (size_t c = 0; c < channels_.size(); ++c) value_[c] = channels_[c].rest;
}

// Writes and stamps just the channels this clip animates. Other entries keep numbers from earlier
// calls, which their older marks tell BlendLayer to ignore.
void AnimationBindings::Sample(int slot, float time, std::vector<float>& values, std::vector<std::uint32_t>& marks) {
  const ClipBinding& b = clips_[slot];
  const auto& curves = b.clip->curves();
  for (size_t i = 0; i < curves.size(); ++i) {
    const int c = b.curveChannel[i];
    if (c < 0) continue;
    values[c] = curves[i].Evaluate(time);
    marks[c] = stamp_;
  }
  const auto& sprites = b.clip->spriteCurves();
  for (size_t i = 0; i < sprites.size(); ++i) {
    const int c = b.spriteChannel[i];
    if (c < 0) continue;
    values[c] = b.spriteIndex[i][sprites[i].KeyIndexAt(time)];
    marks[c] = stamp_;
  }
}

// With below 0, from 10, to 20, fade 0.25 and weight 0.5, the layer's own value is 12.5 and the
// pose gets 6.25. The next call takes that 6.25 as its below, so call order matters.
void AnimationBindings::BlendLayer(int fromSlot, float fromTime, int toSlot, float toTime, float fade, float weight) {
  if (weight <= 0.0f || channels_.empty()) return;
  if (++stamp_ == 0) {
    // The marks wrapped around: clear them so that no old mark reads as current.
    std::fill(fromMark_.begin(), fromMark_.end(), 0);
    std::fill(toMark_.begin(), toMark_.end(), 0);
    // Bind and the fills above leave marks at 0, so 0 must not serve as a stamp.
    stamp_ = 1;
  }
  if (fromSlot >= 0 && fade < 1.0f) Sample(fromSlot, fromTime, from_, fromMark_);
  if (toSlot >= 0) Sample(toSlot, toTime, to_, toMark_);
  for (size_t c = 0; c < channels_.size(); ++c) {
    const bool hasFrom = fromMark_[c] == stamp_;
    const bool hasTo = toMark_[c] == stamp_;
    if (!hasFrom && !hasTo) continue;
    const bool stepped = IsStepped(channels_[c].property);
    const float below = value_[c];
    // The pose below stands in for a side that does not animate the channel, so a value driven by
    // the old state alone eases out: below 0 and from 10 give 7.5 at fade 0.25.
    const float layer = Mix(hasFrom ? from_[c] : below, hasTo ? to_[c] : below, fade, stepped);
    value_[c] = Mix(below, layer, weight, stepped);
  }
}

void AnimationBindings::ApplyTarget(const Target& t) {
  GameObject* object = t.object.get();
  if (!object) return;
  if (t.anyTransform) {
    Transform& transform = *object->transform();
    glm::vec3 position = transform.localPosition();
    // Substitute reads three entries from PositionX on, which needs X, Y and Z side by side in the
    // enum; the groups below need the same.
    if (Substitute(position, &t.channel[int(AnimatedProperty::PositionX)], value_)) transform.localPosition(position);
    glm::vec3 euler = transform.localEulerAngles();
    if (Substitute(euler, &t.channel[int(AnimatedProperty::RotationX)], value_)) transform.localEulerAngles(euler);
    glm::vec3 scale = transform.localScale();
    if (Substitute(scale, &t.channel[int(AnimatedProperty::ScaleX)], value_)) transform.localScale(scale);
  }
  if (t.visual && t.visualComponent) {
    if (t.anyColor) {
      glm::vec4 color = t.visual->AnimatedColor();
      if (Substitute(color, &t.channel[int(AnimatedProperty::ColorR)], value_)) t.visual->SetAnimatedColor(color);
    }
    if (const int c = t.channel[int(AnimatedProperty::Fill)]; c >= 0 && t.visual->AnimatedFill() != value_[c])
      t.visual->SetAnimatedFill(value_[c]);
    if (const int c = t.channel[int(AnimatedProperty::Sprite)]; c >= 0) {
      // Mix does not average stepped values, so this is a whole number; adding a half makes the
      // cast round to nearest.
      const auto& sprite = palette_[size_t(value_[c] + 0.5f)];
      if (t.visual->AnimatedSprite() != sprite) t.visual->SetAnimatedSprite(sprite);
    }
  }
  // Comes last so that code run by SetActive finds this object's transform and visual already in
  // the new pose; targets later in the list still hold their old values.
  if (const int c = t.channel[int(AnimatedProperty::Active)]; c >= 0) {
    const bool active = value_[c] >= 0.5f;
    if (object->activeSelf() != active) object->SetActive(active);
  }
}

void AnimationBindings::Apply() {
  // By index: switching an object on or off may run code that binds other animators, never this.
  for (size_t i = 0; i < targets_.size(); ++i) ApplyTarget(targets_[i]);
}

}  // namespace engine::detail
