#pragma once
// A component is a part of a scene object: its transform, a physics body, a sprite renderer, a
// behaviour. Components are copied with their object (every field by value, handles remapped),
// so every concrete class declares ENGINE_COMPONENT(ClassName) to get its copy operation.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

class Behaviour;
class Engine;
class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), roles_(other.roles_), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // The copy made when the owning object is copied; see ENGINE_COMPONENT.
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual std::string_view TypeName() const = 0;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return transform_; }
  Engine& engine() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // This component as a behaviour, or null: cheaper than a cast where every contact asks.
  virtual Behaviour* AsBehaviour() { return nullptr; }
  // What the component is to an engine area that looks for it among many every frame (the user
  // interface's graphics, masks and canvases); each area defines its own bits. Cheaper than a cast.
  std::uint32_t roles() const { return roles_; }

  // Behaviours, colliders and renderers can be switched off on their own; others ignore it.
  bool enabled() const { return enabled_; }
  void enabled(bool value);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Asked to be destroyed at the end of this frame.
  bool destroyRequested() const { return destroyRequested_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

  // Engine call points for every kind of component, in the main thread:
  // once, when the object is active for the first time (or the component is added to an active one);
  virtual void OnEngineAwake() {}
  // whenever "active and enabled" changes after that;
  virtual void OnEngineActiveChanged(bool /*active*/) {}
  // once, at the end of the frame in which it is destroyed, before it is freed (only if awoken).
  virtual void OnEngineDestroy() {}

 protected:
  void AddRoles(std::uint32_t bits) { roles_ |= bits; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, which it keeps for life; read every frame
  std::uint32_t roles_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool liveActive_ = false;  // the last "active and enabled" state reported to the component
  bool destroyRequested_ = false;
};

}  // namespace engine

// Gives a concrete component class its copy operation and its class name.
#define ENGINE_COMPONENT(ClassName)                                              \
 public:                                                                         \
  std::unique_ptr<::engine::Component> Clone() const override {                  \
    return std::make_unique<ClassName>(*this);                                   \
  }                                                                              \
  std::string_view TypeName() const override { return #ClassName; }              \
                                                                                 \
 private:
