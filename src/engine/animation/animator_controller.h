#pragma once
// The state machine an Animator runs, as data: parameters, layers, states and the transitions
// between them. Content code builds one per kind of figure or widget and hands it to every
// Animator of that kind as std::shared_ptr<const AnimatorController>; each animator keeps its own
// parameter values and current states.
//
// Build order: parameters first, then each layer's states, then the transitions that test the
// parameters and name the states. A name that is not declared yet logs one line and the
// condition or transition is left out.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Trigger, Bool, Int, Float };
const char* AnimatorParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  bool defaultBool = false;
  int defaultInt = 0;
  float defaultFloat = 0.0f;
};

enum class AnimatorConditionMode {
  If,        // trigger set, or bool true
  IfNot,     // bool false
  Equals,    // int ==
  NotEqual,  // int !=
  Greater,   // int or float >
  Less,      // int or float <
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;

  static AnimatorCondition Trigger(std::string name) { return {AnimatorConditionMode::If, std::move(name), 0.0f}; }
  static AnimatorCondition IsTrue(std::string name) { return {AnimatorConditionMode::If, std::move(name), 0.0f}; }
  static AnimatorCondition IsFalse(std::string name) { return {AnimatorConditionMode::IfNot, std::move(name), 0.0f}; }
  static AnimatorCondition Equals(std::string name, int value) {
    return {AnimatorConditionMode::Equals, std::move(name), float(value)};
  }
  static AnimatorCondition NotEqual(std::string name, int value) {
    return {AnimatorConditionMode::NotEqual, std::move(name), float(value)};
  }
  static AnimatorCondition Greater(std::string name, float value) {
    return {AnimatorConditionMode::Greater, std::move(name), value};
  }
  static AnimatorCondition Less(std::string name, float value) {
    return {AnimatorConditionMode::Less, std::move(name), value};
  }
};

struct AnimatorState {
  std::string name;
  std::string tag;
  std::shared_ptr<const AnimationClip> clip;  // may be null: the state then poses nothing
  float speed = 1.0f;                          // clip time per second of animator time, >= 0
  std::optional<bool> loop;                    // the clip's own setting when unset
};

struct AnimatorTransition {
  std::string to;
  // All must hold. Triggers tested here are consumed when the transition fires.
  std::vector<AnimatorCondition> conditions;
  // The transition may only fire once the current state's normalised time (clip passes so far,
  // 1 = one full pass) has reached this value.
  std::optional<float> exitTime;
  // Seconds of animator time over which the previous state's pose blends into the new one.
  float duration = 0.0f;
  // Any-state transitions only: may restart the state the layer is already in.
  bool canTransitionToSelf = false;
};

class AnimatorController {
 public:
  // The forms the animator reads: names resolved to indices.
  struct Condition {
    AnimatorConditionMode mode;
    int parameter;
    float threshold;
  };
  struct Transition {
    int to;
    std::vector<Condition> conditions;
    bool hasExitTime;
    float exitTime;
    float duration;
    bool canTransitionToSelf;
  };
  struct State {
    AnimatorState def;
    bool loop;
    std::vector<Transition> transitions;
  };
  struct Layer {
    std::string name;
    float defaultWeight;
    int defaultState = 0;
    std::vector<State> states;
    std::vector<Transition> anyState;
  };

  explicit AnimatorController(std::string name = "");

  const std::string& name() const { return name_; }

  void AddTrigger(std::string name);
  void AddBool(std::string name, bool defaultValue = false);
  void AddInt(std::string name, int defaultValue = 0);
  void AddFloat(std::string name, float defaultValue = 0.0f);
  void AddParameter(AnimatorParameter parameter);

  // Returns the layer's index. The first layer is the base layer and always weighs 1.
  int AddLayer(std::string name, float defaultWeight = 0.0f);
  // Returns the state's index in the layer, or -1. The first state of a layer is its default
  // state. States added to layer 0 before any layer exists create a base layer.
  int AddState(int layer, AnimatorState state);
  void SetDefaultState(int layer, std::string_view state);
  // From a named state of the layer, or from whichever state the layer is in. Any-state
  // transitions are checked before the current state's own, each list in the order added.
  bool AddTransition(int layer, std::string_view from, AnimatorTransition transition);
  bool AddAnyStateTransition(int layer, AnimatorTransition transition);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  // Index of the parameter of this name, or -1.
  int FindParameter(std::string_view name) const;
  const std::vector<Layer>& layers() const { return layers_; }
  int FindLayer(std::string_view name) const;
  int FindState(int layer, std::string_view name) const;

 private:
  bool ValidLayer(int layer, std::string_view what) const;
  std::optional<Transition> Resolve(int layer, const AnimatorTransition& transition) const;

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::map<std::string, int, std::less<>> parameterIndex_;
  std::vector<Layer> layers_;
};

}  // namespace engine
