/*
 * Keeps a scene's objects in creation order, with side lists of raw pointers for roots, tags and
 * behaviours. The side lists own nothing, so an object has to leave them before it dies. New
 * behaviours wait in pending_ until MergePendingBehaviours sorts them into the list the engine
 * runs.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"

namespace engine {

namespace {
std::uint64_t gBehaviourSequence = 0;
}

Scene::Scene(Engine& engine, std::string name, bool isTemplateStore)
    : engine_(&engine), name_(std::move(name)), isTemplateStore_(isTemplateStore) {}

// The side lists go first, so a RemoveRoot or RemoveTagged during teardown finds nothing. Objects
// then die newest first.
Scene::~Scene() {
  // Children before parents is not needed: transforms unlink themselves either way.
  roots_.clear();
  tagged_.clear();
  while (!objects_.empty()) objects_.pop_back();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), std::move(transform)));
  GameObject* object = objects_.back().get();
  // Set only after construction; an object tagged earlier would sort as sequence 0.
  object->sequence_ = nextObjectSequence_++;
  if (parent) {
    object->transform()->AttachTo(parent);
  } else {
    roots_.push_back(object);
  }
  object->RefreshActiveInHierarchy();
  return object;
}

// Adding a root twice keeps its sibling position.
void Scene::AddRoot(GameObject* object) {
  if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

// The result points into the map, so tag changes can reallocate the list during a caller's loop.
const std::vector<GameObject*>* Scene::TaggedObjects(std::string_view tag) const {
  auto it = tagged_.find(tag);
  return it == tagged_.end() ? nullptr : &it->second;
}

void Scene::AddTagged(GameObject* object) {
  if (object->tag() == GameObject::kDefaultTag) return;
  auto it = tagged_.find(object->tag());
  if (it == tagged_.end()) it = tagged_.emplace(object->tag(), std::vector<GameObject*>()).first;
  std::vector<GameObject*>& list = it->second;
  // Sorted by creation, not tagging time: with 2 and 7 listed, object 5 goes between them.
  auto at = std::lower_bound(list.begin(), list.end(), object, [](const GameObject* a, const GameObject* b) {
    return a->sequence_ < b->sequence_;
  });
  list.insert(at, object);
}

// Looks up the current tag, so call it before the tag changes.
void Scene::RemoveTagged(GameObject* object) {
  if (object->tag() == GameObject::kDefaultTag) return;
  auto it = tagged_.find(object->tag());
  if (it == tagged_.end()) return;
  std::erase(it->second, object);
}

void Scene::RegisterBehaviour(Behaviour* behaviour) {
  // typeid gives the most derived class only once the behaviour is fully constructed.
  pending_.push_back({engine_->ExecutionOrder(typeid(*behaviour)), ++gBehaviourSequence, behaviour});
}

void Scene::MergePendingBehaviours() {
  if (hasRemoved_) {
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                     [](const Entry& e) { return e.behaviour == nullptr; }),
                      behaviours_.end());
    hasRemoved_ = false;
  }
  if (pending_.empty()) return;
  auto byOrder = [](const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  };
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [](const Entry& e) { return e.behaviour == nullptr; }),
                 pending_.end());
  std::stable_sort(pending_.begin(), pending_.end(), byOrder);
  // An index, because the insert may reallocate and invalidate iterators.
  const auto middle = behaviours_.size();
  behaviours_.insert(behaviours_.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // Existing (0,1), (10,2) and pending (0,3) merge to (0,1), (0,3), (10,2).
  std::inplace_merge(behaviours_.begin(), behaviours_.begin() + std::ptrdiff_t(middle), behaviours_.end(), byOrder);
}

}  // namespace engine
