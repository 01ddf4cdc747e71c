#pragma once
// Internals of Animator: where each curve of each clip of a controller writes on one animated
// object tree, and the per-frame pose built from the layers and written to the objects. Values
// not animated by the current states go back to their rest values (read when binding).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/object.h"

namespace engine {

class AnimatedVisual;
class AnimatorController;
class Component;
class GameObject;
class Log;

namespace detail {

class AnimationBindings {
 public:
  // Resolves every curve of every clip of the controller under root. A path that names no
  // object, or a visual property of an object without an AnimatedVisual, logs one line per clip
  // and path and is skipped.
  void Bind(GameObject& root, const AnimatorController& controller, Log& log);
  void Clear();
  bool bound() const { return bound_; }
  // Slot of the clip of a state, or -1 when the state has none.
  int ClipSlot(int layer, int state) const;

  // Starts a pose from the rest values.
  void BeginPose();
  // Lays one layer over the pose so far: the layer's pose is `to` at toTime blended from `from`
  // (a slot or -1) by fade (0 all from, 1 all to); it covers what lies below by weight. Numbers
  // are lerped; sprites and active flags take the upper side once its share reaches one half.
  void BlendLayer(int fromSlot, float fromTime, int toSlot, float toTime, float fade, float weight);
  // Writes the pose; only values that differ from the objects' current ones are set.
  void Apply();

  int channelCount() const { return int(channels_.size()); }

 private:
  struct Channel {
    AnimatedProperty property;
    int target;
    float rest;
  };
  struct Target {
    std::string path;
    Ref<GameObject> object;
    Ref<Component> visualComponent;
    AnimatedVisual* visual = nullptr;
    int channel[kAnimatedPropertyCount];
    bool anyTransform = false;
    bool anyColor = false;
  };
  struct ClipBinding {
    const AnimationClip* clip;
    std::vector<int> curveChannel;                 // per curve; -1 skipped
    std::vector<int> spriteChannel;                // per sprite curve; -1 skipped
    std::vector<std::vector<float>> spriteIndex;   // per sprite curve and key: index into palette_
  };

  int TargetFor(GameObject& root, const std::string& path);
  int ChannelFor(int target, AnimatedProperty property);
  int PaletteIndex(const std::shared_ptr<const Sprite>& sprite);
  ClipBinding BindClip(GameObject& root, const AnimationClip& clip, Log& log);
  void Sample(int slot, float time, std::vector<float>& values, std::vector<std::uint32_t>& marks);
  void ApplyTarget(const Target& target);

  bool bound_ = false;
  std::vector<Target> targets_;
  std::vector<Channel> channels_;
  std::vector<std::shared_ptr<const Sprite>> palette_;
  std::vector<ClipBinding> clips_;
  std::vector<std::vector<int>> stateSlot_;
  std::vector<float> value_, from_, to_;
  std::vector<std::uint32_t> fromMark_, toMark_;
  std::uint32_t stamp_ = 0;
};

}  // namespace detail
}  // namespace engine
