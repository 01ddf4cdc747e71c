#pragma once
// A scene object: name, tag, collision layer, its own active flag, and an ordered list of
// components whose first is always its Transform. Objects live in a scene (or in the template
// store) which owns them; game code refers to them through Ref<GameObject>.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  // A transform may be given (a user-interface rectangle); by default a plain one is made.
  GameObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform = nullptr);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  static constexpr std::string_view kDefaultTag = "Untagged";
  const std::string& tag() const { return tag_; }
  void tag(std::string value);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // Collision layer, 0-31.
  int layer() const { return layer_; }
  void layer(int value);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Switching off calls every enabled behaviour's "disabled", ends its timed routines and
  // scheduled operations; switching on for the first time creates the behaviours.
  void SetActive(bool value);

  Transform* transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;
  // In the template store rather than a live scene.
  bool isTemplate() const;
  bool destroyRequested() const { return destroyRequested_; }

  // Adds a component built with the given arguments. On an active object of a live scene the
  // component is created at once (outside scene building).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), true);
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its parents upward.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (Transform* t = transform_; t; t = t->parent()) {
      GameObject* o = t->gameObject();
      if (!includeInactive && !o->activeInHierarchy()) continue;
      if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // This object first, then its descendants depth first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : transform_->children())
      if (T* found = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Engine internals.
  void HierarchyActiveMayHaveChanged(bool wasActive);
  void ParentChanged(bool wasActive);
  int RootIndex() const;
  void SetRootIndex(int index);

 private:
  friend class Scene;
  friend class Engine;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_->children())
      child->gameObject()->template CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component, bool sync);
  void RefreshActiveInHierarchy();

  Scene* scene_;
  std::string name_;
  std::string tag_{kDefaultTag};
  std::uint64_t sequence_ = 0;  // creation order in its scene
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace engine
