/*
 * Forwards routine, timer and shortcut calls to the engine, passing this behaviour as the owner so
 * that the engine can stop its work along with it. In the other direction, the component call
 * points become Awake, OnEnable, OnDisable and OnDestroy.
 */
#include "engine/core/behaviour.h"

#include "engine/core/engine.h"

namespace engine {

RoutineId Behaviour::StartCoroutine(Routine routine) { return engine().StartRoutine(this, std::move(routine)); }

void Behaviour::StopCoroutine(RoutineId id) { engine().StopRoutine(this, id); }

void Behaviour::StopAllCoroutines() { engine().StopRoutines(this); }

// A negative interval tells Schedule to run the operation once.
void Behaviour::Invoke(const std::string& operation, float delay) { engine().Schedule(this, operation, delay, -1.0f); }

void Behaviour::InvokeRepeating(const std::string& operation, float delay, float interval) {
  engine().Schedule(this, operation, delay, interval);
}

void Behaviour::CancelInvoke(const std::string& operation) { engine().CancelScheduled(this, &operation); }

void Behaviour::CancelInvoke() { engine().CancelScheduled(this, nullptr); }

bool Behaviour::IsInvoking(const std::string& operation) const { return engine().IsScheduled(this, operation); }

bool Behaviour::CallOperation(std::string_view operation, const OperationArg& arg) {
  // typeid(*this) gives the concrete class, so the operations searched are that class's and not
  // Behaviour's.
  const OperationFn* fn = engine().operations().Find(typeid(*this), operation);
  if (!fn) return false;
  (*fn)(*this, arg);
  return true;
}

Time& Behaviour::time() const { return engine().time(); }
Random& Behaviour::random() const { return engine().random(); }
Log& Behaviour::log() const { return engine().log(); }

void Behaviour::OnEngineAwake() { Awake(); }

void Behaviour::OnEngineActiveChanged(bool active) {
  if (active)
    OnEnable();
  else
    OnDisable();
}

void Behaviour::OnEngineDestroy() { OnDestroy(); }

}  // namespace engine
