/*
 * Keeps a scene object's cached active flag, tag, layer and component list in step with the scene
 * that owns it. Switching the object on or off and changing its parent both end in
 * HierarchyActiveMayHaveChanged, which recomputes the subtree's flags before a live scene's engine
 * syncs it. Components join through Attach, which links them to the object before any sync can
 * reach them.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform)
    : scene_(&scene), name_(std::move(name)) {
  if (!transform) transform = std::make_unique<Transform>();
  transform_ = transform.get();
  transform_->gameObject_ = this;
  transform_->Component::transform_ = transform_;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  scene_->RemoveTagged(this);
  // Last added first, the transform last: components may still look at their transform.
  while (!components_.empty()) components_.pop_back();
}

Engine& GameObject::engine() const { return scene_->engine(); }

bool GameObject::isTemplate() const { return scene_->isTemplateStore(); }

void GameObject::tag(std::string value) {
  if (value == tag_) return;
  // Must precede the assignment: the scene is handed only the object, which still carries the old
  // tag here.
  scene_->RemoveTagged(this);
  tag_ = std::move(value);
  scene_->AddTagged(this);
}

void GameObject::layer(int value) {
  // Clamped before the comparison, so 40 on an object already at 31 changes nothing.
  value = std::clamp(value, 0, 31);
  if (value == layer_) return;
  layer_ = value;
  // Physics refilters a collider whose object changed layer.
  transform_->NoteMoved();
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = value;
  HierarchyActiveMayHaveChanged(was);
}

// Reads the parent's cached flag, so parents are refreshed before children; an object with
// activeSelf_ true under an inactive parent gets false.
void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_->parent();
  activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  for (Transform* child : transform_->children()) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::HierarchyActiveMayHaveChanged(bool /*wasActive*/) {
  RefreshActiveInHierarchy();
  if (scene_->live()) engine().SyncTree(this);
}

void GameObject::ParentChanged(bool wasActive) {
  if (transform_->parent())
    scene_->RemoveRoot(this);
  else
    scene_->AddRoot(this);
  HierarchyActiveMayHaveChanged(wasActive);
}

// An object that is not a root yields the number of roots.
int GameObject::RootIndex() const {
  const auto& roots = scene_->roots_;
  return int(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::SetRootIndex(int index) {
  auto& roots = scene_->roots_;
  // Removed first, so index counts among the other roots: moving A to 2 in A, B, C gives B, C, A.
  roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  index = std::clamp(index, 0, int(roots.size()));
  roots.insert(roots.begin() + index, this);
}

void GameObject::Attach(std::unique_ptr<Component> component, bool sync) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->transform_ = transform_;
  components_.push_back(std::move(component));
  if (!scene_->isTemplateStore())
    if (auto* behaviour = dynamic_cast<Behaviour*>(raw)) scene_->RegisterBehaviour(behaviour);
  if (sync && scene_->live()) engine().SyncComponent(raw);
}

}  // namespace engine
