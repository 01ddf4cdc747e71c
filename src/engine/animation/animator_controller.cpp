/*
 * Builds the graph that animators play and resolves names to indexes on the way, so that
 * transitions are tested without looking up strings. Parameters and states must be added before
 * the transitions that name them, because AddTransition and AddAnyStateTransition look them up at
 * once through Resolve. A declaration that cannot be used is logged and left out, and the
 * controller keeps what it had. Entries are only appended, so an index handed out stays valid.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>

#include "engine/animation/animation_clip.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Triggers and bools are only on or off, ints take every comparison, and floats take no equality
// test, which rounding makes unreliable.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Trigger:
      return mode == AnimatorConditionMode::If;
    case AnimatorParameterType::Bool:
      return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    case AnimatorParameterType::Int:
      return mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot;
    case AnimatorParameterType::Float:
      return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
  }
  return false;
}
}  // namespace

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Trigger: return "trigger";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Float: return "float";
  }
  return "?";
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

void AnimatorController::AddTrigger(std::string name) {
  AddParameter({std::move(name), AnimatorParameterType::Trigger});
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
  p.defaultBool = defaultValue;
  AddParameter(std::move(p));
}

void AnimatorController::AddInt(std::string name, int defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
  p.defaultInt = defaultValue;
  AddParameter(std::move(p));
}

void AnimatorController::AddFloat(std::string name, float defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
  p.defaultFloat = defaultValue;
  AddParameter(std::move(p));
}

void AnimatorController::AddParameter(AnimatorParameter parameter) {
  // The first declaration wins, so indexes already resolved into transitions keep their meaning.
  if (parameterIndex_.count(parameter.name)) {
    DefaultLog().Warning("Animator controller \"" + name_ + "\": parameter \"" + parameter.name +
                         "\" declared twice; the first stays");
    return;
  }
  // The name is copied before the move below takes it, and the size before the push is the new
  // index.
  parameterIndex_.emplace(parameter.name, int(parameters_.size()));
  parameters_.push_back(std::move(parameter));
}

int AnimatorController::FindParameter(std::string_view name) const {
  auto it = parameterIndex_.find(name);
  return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::AddLayer(std::string name, float defaultWeight) {
  // The first layer gets 1 whatever was asked, as it is the base the others cover; a later one
  // asking for 1.5 is cut to 1.
  const float weight = layers_.empty() ? 1.0f : std::clamp(defaultWeight, 0.0f, 1.0f);
  // Default state 0 means the first state added, until SetDefaultState picks another.
  layers_.push_back(Layer{std::move(name), weight, 0, {}, {}});
  return int(layers_.size()) - 1;
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return int(i);
  return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
  if (layer < 0 || layer >= int(layers_.size())) return -1;
  const auto& states = layers_[layer].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].def.name == name) return int(i);
  return -1;
}

bool AnimatorController::ValidLayer(int layer, std::string_view what) const {
  if (layer >= 0 && layer < int(layers_.size())) return true;
  DefaultLog().Warning("Animator controller \"" + name_ + "\": " + std::string(what) + " on layer " +
                       std::to_string(layer) + ", which does not exist; left out");
  return false;
}

int AnimatorController::AddState(int layer, AnimatorState state) {
  // A controller with a single layer need not declare it; any other index must exist already.
  if (layers_.empty() && layer == 0) AddLayer("Base Layer");
  if (!ValidLayer(layer, "state \"" + state.name + "\"")) return -1;
  if (FindState(layer, state.name) >= 0) {
    DefaultLog().Warning("Animator controller \"" + name_ + "\": state \"" + state.name +
                         "\" declared twice on layer " + std::to_string(layer) + "; the first stays");
    return -1;
  }
  // Settled before state is moved away below: the state's own setting wins, then the clip's, then
  // false. A later change to the clip's flag does not reach this state.
  const bool loop = state.loop.value_or(state.clip ? state.clip->loop() : false);
  // Keeps a state's time from running backwards, which the event interval in Animator relies on.
  state.speed = std::max(state.speed, 0.0f);
  auto& states = layers_[layer].states;
  states.push_back(State{std::move(state), loop, {}});
  return int(states.size()) - 1;
}

void AnimatorController::SetDefaultState(int layer, std::string_view state) {
  if (!ValidLayer(layer, "default state \"" + std::string(state) + "\"")) return;
  const int index = FindState(layer, state);
  // A failed lookup leaves the earlier default in force.
  if (index < 0) {
    DefaultLog().Warning("Animator controller \"" + name_ + "\": default state \"" + std::string(state) +
                         "\" does not exist on layer " + std::to_string(layer));
    return;
  }
  layers_[layer].defaultState = index;
}

// Turns a transition by names into one by indexes, or into nothing if a name or test is unusable.
// The target is looked up on the given layer, so a transition cannot cross layers.
std::optional<AnimatorController::Transition> AnimatorController::Resolve(int layer,
                                                                          const AnimatorTransition& t) const {
  const int to = FindState(layer, t.to);
  if (to < 0) {
    DefaultLog().Warning("Animator controller \"" + name_ + "\": transition to \"" + t.to +
                         "\", which is no state of layer " + std::to_string(layer) + "; left out");
    return std::nullopt;
  }
  // The separate flag tells no exit time from one of 0. A negative duration becomes 0, which
  // Animator plays as a cut.
  Transition out{to, {}, t.exitTime.has_value(), t.exitTime.value_or(0.0f), std::max(t.duration, 0.0f),
                 t.canTransitionToSelf};
  for (const AnimatorCondition& c : t.conditions) {
    const int p = FindParameter(c.parameter);
    // p is tested first, as -1 must not be used to index parameters_.
    if (p < 0 || !ModeFits(c.mode, parameters_[p].type)) {
      // A condition that cannot be tested must not make the transition fire unconditionally.
      DefaultLog().Warning("Animator controller \"" + name_ + "\": transition to \"" + t.to +
                           "\" tests parameter \"" + c.parameter +
                           (p < 0 ? "\", which is not declared" : "\" in a way its type does not allow") +
                           "; left out");
      return std::nullopt;
    }
    out.conditions.push_back({c.mode, p, c.threshold});
  }
  return out;
}

bool AnimatorController::AddTransition(int layer, std::string_view from, AnimatorTransition transition) {
  if (!ValidLayer(layer, "transition from \"" + std::string(from) + "\"")) return false;
  const int source = FindState(layer, from);
  if (source < 0) {
    DefaultLog().Warning("Animator controller \"" + name_ + "\": transition from \"" + std::string(from) +
                         "\", which is no state of layer " + std::to_string(layer) + "; left out");
    return false;
  }
  auto resolved = Resolve(layer, transition);
  if (!resolved) return false;
  // The order of adding is the priority: Animator fires the first that holds, so a broad
  // transition added early hides narrower ones after it.
  layers_[layer].states[source].transitions.push_back(std::move(*resolved));
  return true;
}

bool AnimatorController::AddAnyStateTransition(int layer, AnimatorTransition transition) {
  if (!ValidLayer(layer, "any-state transition")) return false;
  auto resolved = Resolve(layer, transition);
  if (!resolved) return false;
  // Stored on the layer, not on a state, so it also applies to states added later.
  layers_[layer].anyState.push_back(std::move(*resolved));
  return true;
}

}  // namespace engine
