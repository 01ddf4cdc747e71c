#pragma once
// The engine: one object that shells and tests create. It owns the active scene, the template
// store, the clocks, the random generator, the log, the timed routines and scheduled operations,
// and the facilities (physics, input, animation, audio, rendering) that plug in as systems.
// Nothing here blocks: a shell calls RunFrame once per displayed frame.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class Engine;

// A facility that takes part in the frame. Each hook is called once per frame (StepPhysics once
// per fixed step), systems in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // 1: platform events become the frame's input snapshot.
  virtual void BeginFrame(Engine&) {}
  // 2: pointer events reach the user interface.
  virtual void DeliverPointerEvents(Engine&) {}
  // 4: after every behaviour's physics step: step the world, then deliver contacts.
  virtual void StepPhysics(Engine&, float /*fixedStep*/) {}
  // 7: animation advances by the scaled frame time.
  virtual void Animate(Engine&, float /*deltaTime*/) {}
  // 9: draw (not headless).
  virtual void Render(Engine&) {}
  // 10: after removals and any scene change.
  virtual void EndFrame(Engine&) {}
  // 1: the application lost or regained focus, went to or came back from the background.
  virtual void ApplicationFocus(Engine&, bool /*hasFocus*/) {}
  virtual void ApplicationPause(Engine&, bool /*paused*/) {}
  // The application is closing (shells call Engine::Shutdown).
  virtual void Shutdown(Engine&) {}
  // Around a scene change.
  virtual void SceneUnloading(Engine&, Scene&) {}
  // The old scene is gone and the one named is about to be built.
  virtual void SceneOpening(Engine&, const std::string& /*name*/) {}
  virtual void SceneLoaded(Engine&, Scene&) {}
};

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
 public:
  explicit Engine(std::uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running: the one whose frame or scene change is in progress, else the one
  // made last. Class-wide look-ups of the game (an `Instance` that searches the scene) use it.
  static Engine* Current();

  // Tells every system that the application closes (preferences are written then).
  void Shutdown();

  Time& time() { return time_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  // The operations by name this engine's behaviours offer (scheduled operations, animation events,
  // interface bindings); register every class whose operations a scene calls before its first frame.
  OperationRegistry& operations() { return operations_; }
  const OperationRegistry& operations() const { return operations_; }

  // Scenes by name. LoadScene changes scene at the end of the frame; an unknown name logs one
  // line and the current scene stays. OpenScene changes at once (shells and tests, between frames).
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  const std::vector<std::string>& sceneNames() const { return sceneOrder_; }
  void LoadScene(const std::string& name);
  bool OpenScene(const std::string& name);
  // Replaces the scene with an empty one of this name, then builds it with the function.
  void OpenEmptyScene(const std::string& name, const SceneBuilder& builder = {});
  Scene& activeScene() { return *scene_; }
  const std::string& activeSceneName() const { return scene_->name(); }
  Scene& templateStore() { return *templates_; }

  // A new object in the active scene (or the scene being built), under parent if given. A parent
  // in the template store puts the object there.
  // A transform may be given: a user-interface rectangle.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr,
                           std::unique_ptr<Transform> transform = nullptr);
  // A new template root, kept for the whole run.
  GameObject* CreateTemplate(std::string name);
  // Copies a template or a live object with every component; handles inside the copied tree
  // point into the copy. The copy is created at once (in the active scene).
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                          bool worldPositionStays = false);
  GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  // Destroyed at the end of this frame (or after delay seconds of game time), with its children.
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component, float delay = 0.0f);

  // Active objects only.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& object : scene_->objects())
      if (includeInactive || object->activeInHierarchy())
        for (const auto& c : object->components())
          if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& object : scene_->objects())
      if (includeInactive || object->activeInHierarchy())
        for (const auto& c : object->components())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }

  // One frame (see the stage list at the top of engine.cpp). realDeltaSeconds is the wall time
  // since the last frame as the shell measured it, or a fixed step in headless runs.
  void RunFrame(float realDeltaSeconds);
  // The game asks to close (a menu's quit button); the shell that runs it closes after this frame.
  // Shells without a way to close (the browser) ignore it.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Delivered at the start of the next frame.
  void PostApplicationFocus(bool hasFocus);
  void PostApplicationPause(bool paused);

  // Systems.
  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = system.get();
    systems_.push_back(std::move(system));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Stops in an attached debugger; does nothing otherwise.
  void DebugPause();

  // Behaviours of a class with a lower order are created and updated before others (default 0).
  // Set before the class's first behaviour is created, as its operations are registered.
  void SetExecutionOrder(std::type_index type, int order) { executionOrders_[type] = order; }
  int ExecutionOrder(std::type_index type) const;

  // Internals used by the runtime's own classes.
  void SyncTree(GameObject* root);
  void SyncTrees(std::span<GameObject* const> roots);
  void SyncComponent(Component* component);
  RoutineId StartRoutine(Behaviour* owner, Routine routine);
  void StopRoutine(Behaviour* owner, RoutineId id);
  void StopRoutines(Behaviour* owner);
  void Schedule(Behaviour* owner, const std::string& operation, float delay, float interval);
  void CancelScheduled(Behaviour* owner, const std::string* operation);
  bool IsScheduled(const Behaviour* owner, const std::string& operation) const;
  std::size_t routineCount() const;

 private:
  void WarnNoSuchScene(const std::string& name);  // names the scenes there are
  struct RoutineEntry {
    std::uint64_t id;
    Behaviour* owner;
    Routine::Handle handle;
    double wakeTime;
    std::int64_t suspendFrame;
    bool dead;
  };
  struct ScheduledEntry {
    std::uint64_t id;
    Behaviour* owner;
    std::string name;
    const OperationFn* fn;
    double next;
    double interval;  // < 0: once
    bool dead;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    bool isObject;
    double at;
  };

  void DeliverApplicationEvents();
  void RunStarts();
  void RunFixedSteps();
  void RunUpdates(void (Behaviour::*call)());
  void ResumeRoutines();
  void RunScheduled();
  void RunDelayedDestroys();
  void EndOfFrame();
  void AfterResume(std::size_t index);
  void CollectRoutines();
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void StopEverythingOf(GameObject* object);
  void ChangeScene(const std::string& name);
  // Each handle block of the original tree and the block of its copy.
  using HandleRemap = std::pair<const detail::HandleBlock*, std::shared_ptr<detail::HandleBlock>>;
  void CopyTree(const GameObject* original, Transform* parent, Scene& target,
                std::vector<std::pair<GameObject*, GameObject*>>& made, std::vector<HandleRemap>& remap);

  Time time_;
  Random random_;
  Log log_;
  OperationRegistry operations_;
  std::map<std::type_index, int> executionOrders_;
  std::map<std::string, SceneBuilder> scenes_;
  std::vector<std::string> sceneOrder_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> templates_;
  std::unique_ptr<Scene> buildingScene_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  bool quitRequested_ = false;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<RoutineEntry> routines_;
  std::vector<ScheduledEntry> scheduled_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  // Scratch lists of the end of frame and of syncs, kept from frame to frame for their room.
  struct SyncEntry {
    int order;
    std::uint32_t place;
    Component* component;
  };
  std::vector<Ref<GameObject>> destroyObjectsTaken_;
  std::vector<Ref<Component>> destroyComponentsTaken_;
  std::vector<GameObject*> destroySubtree_;
  std::vector<GameObject*> destroyStack_;
  std::vector<SyncEntry> syncComponents_;
  std::vector<GameObject*> syncStack_;
  std::vector<std::pair<GameObject*, GameObject*>> copyMade_;
  std::vector<HandleRemap> copyRemap_;
  std::vector<detail::RefBase*> copyNoted_;
  std::vector<std::pair<bool, bool>> applicationEvents_;  // (isFocus, value)
  std::uint64_t nextRoutineId_ = 1;
  std::uint64_t nextScheduledId_ = 1;
  bool routinesDirty_ = false;
};

}  // namespace engine
