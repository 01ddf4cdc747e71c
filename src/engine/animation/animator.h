#pragma once
// Plays an AnimatorController on the object it sits on and on that object's descendants: keeps
// the parameter values and each layer's current state, advances them by the scaled frame time
// (from AnimationSystem, after the frame's routines), writes the pose and fires the clips' events
// at every behaviour of this object. Game code sets parameters and reads the current states.
//
// Rules of play:
// - A trigger stays set until a transition that tests it fires, or it is reset.
// - Each layer takes at most one transition per frame, before its time advances: any-state
//   transitions first, then the current state's own, each in declared order; the first that holds
//   fires. A cross-fade that is interrupted starts over from the state the layer is in.
// - Events fire once per pass through their time: over (previous, now] of the state's time, with
//   the instant a state is entered included, so an event at 0 fires on entry and, in a looping
//   clip, on every wrap. Long frames fire every event they pass, in time order. Only the current
//   state's clip fires events (not a state fading out), and only on layers of weight above 0.
// - Higher layers cover lower ones by their weight (layer 0 always weighs 1); sprites and active
//   flags take the higher layer's value once its weight is at least one half.
// - Frame time 0 (time scale 0) changes nothing: no transition, no pose, no event.
// - Switching the object off and on again restarts every layer in its default state; parameter
//   values stay.
// - A copy shares the controller and takes the parameter values and layer weights the original
//   has then; its states start from the defaults and its bindings are its own.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/detail/animation_bindings.h"
#include "engine/core/component.h"

namespace engine {

// A snapshot of a layer's current state, taken when asked for.
// Name and tag point into the animator's controller: read them while it keeps that controller
// (game code asks every frame, so the answer copies nothing).
struct AnimatorStateInfo {
  std::string_view name;
  std::string_view tag;
  // Passes through the clip so far (1.5 = one and a half); it keeps growing in a clip that holds.
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds of one pass
  float speed = 1.0f;
  bool loop = false;

  bool IsName(std::string_view value) const { return !name.empty() && name == value; }
  bool IsTag(std::string_view value) const { return !tag.empty() && tag == value; }
};

class Animator : public Component {
  ENGINE_COMPONENT(Animator)

 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  Animator(const Animator& other);
  ~Animator() override;

  // Replaces the controller: parameters take their defaults, layers their default states and
  // weights, and the clips are bound again.
  void controller(std::shared_ptr<const AnimatorController> value);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Parameters by name. An unknown name (or one of another type) logs one line per name and
  // animator; getters then read false or 0.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // Layer weights, 0-1. Layer 0 always weighs 1.
  int layerCount() const { return int(layers_.size()); }
  int GetLayerIndex(std::string_view name) const;
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // The state a layer is in (the one being faded to during a cross-fade). An unknown layer logs
  // one line per layer and reads as a state with no name.
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // Multiplies the frame time; 0 holds the pose. Negative values count as 0.
  float speed() const { return speed_; }
  void speed(float value) { speed_ = value > 0.0f ? value : 0.0f; }

  // Binds the clips again, after the animated hierarchy has changed.
  void Rebind();
  // One step of deltaTime seconds (AnimationSystem calls it every frame with the scaled time).
  void Advance(float deltaTime);

  // The current states and parameter values, several lines, for logs and test failures.
  std::string DebugDump() const;

  void OnEngineAwake() override;
  void OnEngineActiveChanged(bool active) override;
  void OnEngineDestroy() override;

 private:
  struct LayerRuntime {
    int state = -1;
    double time = 0.0;  // seconds of clip time since the state was entered
    bool fresh = true;  // entered and not advanced yet
    int fromState = -1;
    double fromTime = 0.0;
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    float weight = 0.0f;
  };
  struct ParameterValue {
    bool b = false;
    int i = 0;
    float f = 0.0f;
  };

  void ResetParameters();
  void ResetLayers(bool keepWeights);
  void Bind();
  int Parameter(std::string_view name, AnimatorParameterType type) const;
  void WarnOnce(const std::string& key, const std::string& text) const;
  Log& log() const;
  const AnimatorController::State& StateOf(int layer, int state) const;
  static double PassLength(const AnimatorController::State& state);
  bool Holds(int layer, const AnimatorController::Transition& t, bool fromAnyState) const;
  void EvaluateTransitions(int layer);
  void Fire(LayerRuntime& rt, const AnimatorController::Transition& t);
  void AdvanceLayer(int layer, double step);
  void CollectEvents(const AnimatorController::State& state, double from, double to, bool includeStart);
  void Pose();
  void DispatchEvents();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<ParameterValue> parameters_;
  std::vector<LayerRuntime> layers_;
  float speed_ = 1.0f;
  detail::AnimationBindings bindings_;
  std::vector<const AnimationEvent*> pendingEvents_;
  mutable std::set<std::string, std::less<>> warned_;
  bool awake_ = false;
  bool registered_ = false;
  bool advancing_ = false;
  bool rebindPending_ = false;
  bool restartOnEnable_ = false;
};

}  // namespace engine
