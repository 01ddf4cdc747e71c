/*
 * Runs a state machine per layer and turns the result into a pose and a list of due events.
 * Advance drives the frame: for each layer EvaluateTransitions may switch the state and
 * AdvanceLayer moves its clock and queues events, then Pose blends the layers, and DispatchEvents
 * calls the handlers last, with the new pose in place. Parameters and layers sit in vectors
 * parallel to the controller's, so both are rebuilt when it is replaced. An index of -1 means a
 * layer without states, or no fade when it stands for the state being left.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_system.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// A state without a clip, or with a clip of no length, runs on a one-second timeline.
constexpr double kEmptyStateLength = 1.0;

std::string FormatFloat(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { this->controller(std::move(controller)); }

Animator::Animator(const Animator& other)
    : Component(other),
      controller_(other.controller_),
      parameters_(other.parameters_),
      speed_(other.speed_) {
  // Copied so that ResetLayers can read the weights; the states start over. Bindings and pending
  // events are not copied, as they belong to the original's own objects and frame.
  layers_ = other.layers_;
  ResetLayers(true);
}

Animator::~Animator() = default;

Log& Animator::log() const { return gameObject() ? engine().log() : DefaultLog(); }

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
  if (!warned_.insert(key).second) return;
  log().Warning("Animator on \"" + (gameObject() ? gameObject()->name() : std::string()) + "\": " + text);
}

// ---- controller and parameters ----

void Animator::controller(std::shared_ptr<const AnimatorController> value) {
  controller_ = std::move(value);
  ResetParameters();
  ResetLayers(false);
  bindings_.Clear();
  // Before waking, binding is left to OnEngineAwake. Rebind rather than Bind, because it puts the
  // work off if a step is under way.
  if (awake_) Rebind();
}

void Animator::ResetParameters() {
  parameters_.clear();
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters())
    parameters_.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
}

void Animator::ResetLayers(bool keepWeights) {
  std::vector<float> weights;
  if (keepWeights)
    for (const LayerRuntime& rt : layers_) weights.push_back(rt.weight);
  layers_.clear();
  if (!controller_) return;
  const auto& layers = controller_->layers();
  for (size_t i = 0; i < layers.size(); ++i) {
    LayerRuntime rt;
    rt.state = layers[i].states.empty() ? -1 : layers[i].defaultState;
    rt.weight = i < weights.size() ? weights[i] : layers[i].defaultWeight;
    layers_.push_back(rt);
  }
}

// Index into parameters_, or -1 after a warning. The type is part of the warning key, so one name
// asked for as two wrong types logs two lines.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  if (index >= 0 && controller_->parameters()[index].type == type) return index;
  WarnOnce(std::string(AnimatorParameterTypeName(type)) + ":" + std::string(name),
           "no " + std::string(AnimatorParameterTypeName(type)) + " parameter \"" + std::string(name) + "\"" +
               (controller_ ? " in controller \"" + controller_->name() + "\"" : " (no controller)"));
  return -1;
}

void Animator::SetTrigger(std::string_view name) {
  if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) parameters_[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) parameters_[i].b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (const int i = Parameter(name, AnimatorParameterType::Bool); i >= 0) parameters_[i].b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Bool);
  return i >= 0 && parameters_[i].b;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (const int i = Parameter(name, AnimatorParameterType::Int); i >= 0) parameters_[i].i = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Int);
  return i >= 0 ? parameters_[i].i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (const int i = Parameter(name, AnimatorParameterType::Float); i >= 0) parameters_[i].f = value;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Float);
  return i >= 0 ? parameters_[i].f : 0.0f;
}

// ---- layers and queries ----

int Animator::GetLayerIndex(std::string_view name) const {
  const int index = controller_ ? controller_->FindLayer(name) : -1;
  if (index < 0) WarnOnce("layer:" + std::string(name), "no layer \"" + std::string(name) + "\"");
  return index;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= int(layers_.size())) {
    WarnOnce("layer#" + std::to_string(layer), "no layer " + std::to_string(layer));
    return;
  }
  if (layer == 0) return;
  layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= int(layers_.size())) {
    WarnOnce("layer#" + std::to_string(layer), "no layer " + std::to_string(layer));
    return 0.0f;
  }
  return layers_[layer].weight;
}

const AnimatorController::State& Animator::StateOf(int layer, int state) const {
  return controller_->layers()[layer].states[state];
}

// Seconds of one pass, always above 0, because normalised times and exit times divide by it.
double Animator::PassLength(const AnimatorController::State& state) {
  const double length = state.def.clip ? state.def.clip->length() : 0.0;
  return length > 0.0 ? length : kEmptyStateLength;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= int(layers_.size())) {
    WarnOnce("layer#" + std::to_string(layer), "no layer " + std::to_string(layer));
    return info;
  }
  const LayerRuntime& rt = layers_[layer];
  if (rt.state < 0) return info;
  const auto& state = StateOf(layer, rt.state);
  const double length = PassLength(state);
  info.name = state.def.name;
  info.tag = state.def.tag;
  info.normalizedTime = float(rt.time / length);
  info.length = float(length);
  info.speed = state.def.speed;
  info.loop = state.loop;
  return info;
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < int(layers_.size()) && layers_[layer].fromState >= 0;
}

// ---- engine call points ----

void Animator::OnEngineAwake() {
  awake_ = true;
  if (!controller_) WarnOnce("controller", "no controller; nothing is animated");
  Bind();
}

void Animator::OnEngineActiveChanged(bool active) {
  if (active) {
    // The flag is set by switching off, so a switch-on with no switch-off before it keeps the
    // layers as they are.
    if (restartOnEnable_) ResetLayers(true);
    restartOnEnable_ = false;
    AnimationSystem::Of(engine()).Add(this);
    registered_ = true;
  } else {
    if (registered_) AnimationSystem::Of(engine()).Remove(this);
    registered_ = false;
    restartOnEnable_ = true;
  }
}

void Animator::OnEngineDestroy() {
  // Of would add a system to an engine that has none, so it is asked only when this animator has
  // joined one.
  if (registered_) AnimationSystem::Of(engine()).Remove(this);
  registered_ = false;
}

void Animator::Rebind() {
  // The bindings may be in use during a step; the request is kept and Advance binds at its end,
  // after the events.
  if (advancing_) {
    rebindPending_ = true;
    return;
  }
  Bind();
}

void Animator::Bind() {
  bindings_.Clear();
  if (controller_ && gameObject()) bindings_.Bind(*gameObject(), *controller_, log());
}

// ---- the frame ----

void Animator::Advance(float deltaTime) {
  const double step = double(deltaTime) * speed_;
  // A step of 0 or less leaves everything as it is, waiting triggers included. advancing_ turns
  // away a nested call while layers and bindings are in use.
  if (!controller_ || step <= 0.0 || advancing_) return;
  if (!bindings_.bound()) Bind();
  // Events may drop the last other owner of the controller; the clips must outlive the dispatch.
  const std::shared_ptr<const AnimatorController> keep = controller_;
  advancing_ = true;
  for (int layer = 0; layer < int(layers_.size()); ++layer) {
    if (layers_[layer].state < 0) continue;
    // Transitions come first, so a state entered now also moves by the whole step: with 0.02 s and
    // all speeds at 1, the pose shows it at 0.02 and its events from 0 to 0.02 are due.
    EvaluateTransitions(layer);
    AdvanceLayer(layer, step);
  }
  Pose();
  advancing_ = false;
  DispatchEvents();
  if (rebindPending_) {
    rebindPending_ = false;
    Bind();
  }
}

// All conditions must be met; with none and no exit time, the transition holds at the first check.
bool Animator::Holds(int layer, const AnimatorController::Transition& t, bool fromAnyState) const {
  const LayerRuntime& rt = layers_[layer];
  if (fromAnyState && !t.canTransitionToSelf && t.to == rt.state) return false;
  // Exit time counts passes since entry, not the place within a loop: 0.75 on a 2 s clip holds
  // from 1.5 s on, in later loops too. The time is still that of the previous step, as the layer
  // has not advanced yet.
  if (t.hasExitTime && rt.time / PassLength(StateOf(layer, rt.state)) < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    const ParameterValue& v = parameters_[c.parameter];
    const AnimatorParameterType type = controller_->parameters()[c.parameter].type;
    const float number = type == AnimatorParameterType::Float ? v.f : float(v.i);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Equals: ok = v.i == int(c.threshold); break;
      case AnimatorConditionMode::NotEqual: ok = v.i != int(c.threshold); break;
      case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
      case AnimatorConditionMode::Less: ok = number < c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::EvaluateTransitions(int layer) {
  LayerRuntime& rt = layers_[layer];
  const auto& data = controller_->layers()[layer];
  for (const auto& t : data.anyState)
    if (Holds(layer, t, true)) return Fire(rt, t);
  for (const auto& t : data.states[rt.state].transitions)
    if (Holds(layer, t, false)) return Fire(rt, t);
}

void Animator::Fire(LayerRuntime& rt, const AnimatorController::Transition& t) {
  // Parameters are shared by the layers, which are handled in index order: a trigger used up on
  // layer 0 is already clear when layer 1 is checked in the same frame. Bools and numbers keep
  // their values.
  for (const auto& c : t.conditions)
    if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger) parameters_[c.parameter].b = false;
  // The old state and its time are saved before they are overwritten below. If a fade from A to B
  // is interrupted by a transition to C, it becomes B to C and A drops out of the pose at once.
  // Without a duration the switch is a cut, which also ends a running fade.
  if (t.duration > 0.0f) {
    rt.fromState = rt.state;
    rt.fromTime = rt.time;
    rt.fadeDuration = t.duration;
    rt.fadeElapsed = 0.0f;
  } else {
    rt.fromState = -1;
  }
  rt.state = t.to;
  rt.time = 0.0;
  // Lets an event at time 0 fire, which the open start of the interval would otherwise exclude.
  rt.fresh = true;
}

void Animator::AdvanceLayer(int layer, double step) {
  LayerRuntime& rt = layers_[layer];
  const auto& state = StateOf(layer, rt.state);
  const double before = rt.time;
  rt.time += step * state.def.speed;
  // A layer of weight 0 moves on silently; the events it passes are not made up for when its
  // weight rises.
  if (rt.weight > 0.0f) CollectEvents(state, before, rt.time, rt.fresh);
  rt.fresh = false;
  // The fade runs on the animator's step, without the state's speed. With a duration of 0.1 and
  // steps of 0.04 it stands at 0.4, then 0.8, and at 0.12 the old state is dropped before Pose.
  if (rt.fromState >= 0) {
    rt.fromTime += step * StateOf(layer, rt.fromState).def.speed;
    rt.fadeElapsed += float(step);
    if (rt.fadeElapsed >= rt.fadeDuration) rt.fromState = -1;
  }
}

// Queues the events in (from, to], with from itself included on entry. Consecutive steps share an
// end point, and the half-open interval keeps an event lying on it from firing twice.
void Animator::CollectEvents(const AnimatorController::State& state, double from, double to, bool includeStart) {
  if (!state.def.clip) return;
  const auto& events = state.def.clip->events();
  if (events.empty()) return;
  auto passes = [&](double t) { return (t > from || (includeStart && t == from)) && t <= to; };
  if (!state.loop) {
    for (const AnimationEvent& e : events)
      if (passes(e.time)) pendingEvents_.push_back(&e);
    return;
  }
  const double period = PassLength(state);
  // Starts with the pass that from lies in and shifts the events by whole periods. With a period
  // of 1, going from 0.9 to 2.1 with events at 0 and 0.5 queues those at 1.0, 1.5 and 2.0, in that
  // order.
  for (double pass = std::floor(from / period); pass * period <= to; pass += 1.0) {
    const double base = pass * period;
    for (const AnimationEvent& e : events)
      if (passes(base + e.time)) pendingEvents_.push_back(&e);
  }
}

void Animator::Pose() {
  if (!bindings_.bound() || bindings_.channelCount() == 0) return;
  bindings_.BeginPose();
  for (int layer = 0; layer < int(layers_.size()); ++layer) {
    const LayerRuntime& rt = layers_[layer];
    if (rt.state < 0 || rt.weight <= 0.0f) continue;
    // Brings the ever-growing state time into the clip: 5 s in a 2 s clip reads 1 s when looping
    // and 2 s, the end, when not. A clip of no length is read at 0, although its state runs on a
    // one-second timeline.
    auto clipTime = [&](int state, double time) {
      const auto& s = StateOf(layer, state);
      const double length = s.def.clip ? s.def.clip->length() : 0.0;
      if (length <= 0.0) return 0.0f;
      return float(s.loop ? std::fmod(time, length) : std::min(time, length));
    };
    const int fromSlot = rt.fromState >= 0 ? bindings_.ClipSlot(layer, rt.fromState) : -1;
    // The division is by a duration above 0, as Fire sets fromState only together with one.
    const float fade = rt.fromState >= 0 ? std::clamp(rt.fadeElapsed / rt.fadeDuration, 0.0f, 1.0f) : 1.0f;
    bindings_.BlendLayer(fromSlot, rt.fromState >= 0 ? clipTime(rt.fromState, rt.fromTime) : 0.0f,
                         bindings_.ClipSlot(layer, rt.state), clipTime(rt.state, rt.time), fade, rt.weight);
  }
  bindings_.Apply();
}

void Animator::DispatchEvents() {
  if (pendingEvents_.empty()) return;
  // Taken out first, so a handler that steps this animator again collects into an empty list and
  // cannot disturb the loop.
  std::vector<const AnimationEvent*> events;
  events.swap(pendingEvents_);
  for (const AnimationEvent* e : events) {
    // An event may switch this object off (a panel hiding itself at the end of its clip).
    if (!isActiveAndEnabled()) break;
    // By index over the components there are now: a handler may add more, never remove any.
    const auto& components = gameObject()->components();
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i)
      if (Behaviour* behaviour = components[i]->AsBehaviour()) behaviour->CallOperation(e->operation, e->argument);
  }
  // Events skipped by the break above are dropped here, not kept for the next frame. The emptied
  // storage goes back to be used again.
  events.clear();
  if (pendingEvents_.empty()) pendingEvents_.swap(events);
}

std::string Animator::DebugDump() const {
  std::string out = "Animator on \"" + (gameObject() ? gameObject()->name() : std::string()) + "\"";
  if (!controller_) return out + ": no controller\n";
  out += ", controller \"" + controller_->name() + "\", speed " + FormatFloat(speed_) + "\n";
  for (int layer = 0; layer < int(layers_.size()); ++layer) {
    const LayerRuntime& rt = layers_[layer];
    out += "  layer " + std::to_string(layer) + " \"" + controller_->layers()[layer].name + "\" weight " +
           FormatFloat(rt.weight) + ": ";
    if (rt.state < 0) {
      out += "no states\n";
      continue;
    }
    const AnimatorStateInfo info = GetCurrentStateInfo(layer);
    out += "\"" + std::string(info.name) + "\"";
    if (!info.tag.empty()) out += " [" + std::string(info.tag) + "]";
    out += " at " + FormatFloat(info.normalizedTime);
    if (rt.fromState >= 0)
      out += ", fading from \"" + StateOf(layer, rt.fromState).def.name + "\" " +
             FormatFloat(100.0 * rt.fadeElapsed / rt.fadeDuration) + "%";
    out += "\n";
  }
  const auto& parameters = controller_->parameters();
  // One index serves both lists, as ResetParameters filled parameters_ in declared order.
  for (size_t i = 0; i < parameters.size(); ++i) {
    const ParameterValue& v = parameters_[i];
    out += "  " + std::string(AnimatorParameterTypeName(parameters[i].type)) + " \"" + parameters[i].name + "\" = ";
    switch (parameters[i].type) {
      case AnimatorParameterType::Trigger: out += v.b ? "set" : "clear"; break;
      case AnimatorParameterType::Bool: out += v.b ? "true" : "false"; break;
      case AnimatorParameterType::Int: out += std::to_string(v.i); break;
      case AnimatorParameterType::Float: out += FormatFloat(v.f); break;
    }
    out += "\n";
  }
  return out;
}

}  // namespace engine
