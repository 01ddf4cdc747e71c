#pragma once
// Base of every game class attached to a scene object. The engine calls the virtual call points
// below at fixed points of the frame (see Engine::RunFrame), only while the behaviour is enabled
// on an object active in the hierarchy. Each says which clock it runs on.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/operations.h"
#include "engine/core/routine.h"

namespace engine {

class Collider2D;
class Time;
class Random;
class Log;

// What a collision or trigger call point receives about the other side.
struct Contact2D {
  Ref<Collider2D> collider;       // the other collider
  Ref<GameObject> gameObject;     // the other collider's object
  std::string tag;                // that object's tag
  Ref<Collider2D> otherCollider;  // our own collider in this contact
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other) {}
  ~Behaviour() override = default;

  Behaviour* AsBehaviour() override { return this; }

  // Created: once, when the object is active for the first time; all behaviours of a scene that
  // is being built are created before any of them gets Start.
  virtual void Awake() {}
  virtual void OnEnable() {}
  // Before the first frame: once, the first frame the behaviour is enabled on an active object.
  virtual void Start() {}
  // Every frame, scaled frame time.
  virtual void Update() {}
  // Every fixed physics step (0.02 s of game time); the frame time reads as the fixed step here.
  virtual void FixedUpdate() {}
  // Every frame after all frame updates, routines, scheduled operations and animation.
  virtual void LateUpdate() {}
  // After the physics step in which the contact began or ended.
  virtual void OnCollisionEnter2D(const Contact2D& /*contact*/) {}
  virtual void OnCollisionExit2D(const Contact2D& /*contact*/) {}
  virtual void OnTriggerEnter2D(const Contact2D& /*contact*/) {}
  virtual void OnTriggerExit2D(const Contact2D& /*contact*/) {}
  // The application lost (false) or regained (true) focus; went to (true) or came back from
  // (false) the background.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Timed routines on this behaviour. Starting one on a switched-off object logs and does nothing.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Scheduled operations by name, in seconds of scaled game time. An interval repeats and catches
  // up every interval that has passed. An unknown name logs one line and schedules nothing.
  void Invoke(const std::string& operation, float delay);
  void InvokeRepeating(const std::string& operation, float delay, float interval);
  void CancelInvoke(const std::string& operation);
  void CancelInvoke();
  bool IsInvoking(const std::string& operation) const;

  // Runs one of this behaviour's operations by name; false when it has none of that name.
  bool CallOperation(std::string_view operation, const OperationArg& arg = {});

  bool started() const { return started_; }

  // Shortcuts into the engine.
  Time& time() const;
  Random& random() const;
  Log& log() const;

  void OnEngineAwake() override;
  void OnEngineActiveChanged(bool active) override;
  void OnEngineDestroy() override;

 private:
  friend class Engine;
  friend class Scene;
  bool started_ = false;
};

}  // namespace engine
