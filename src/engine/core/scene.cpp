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

Scene::~Scene() {
  // Children before parents is not needed: transforms unlink themselves either way.
  roots_.clear();
  while (!objects_.empty()) objects_.pop_back();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), std::move(transform)));
  GameObject* object = objects_.back().get();
  if (parent) {
    object->transform()->parent_ = parent;
    parent->children_.push_back(object->transform());
  } else {
    roots_.push_back(object);
  }
  object->RefreshActiveInHierarchy();
  return object;
}

void Scene::AddRoot(GameObject* object) {
  if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

void Scene::RegisterBehaviour(Behaviour* behaviour) {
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
  const auto middle = behaviours_.size();
  behaviours_.insert(behaviours_.end(), pending_.begin(), pending_.end());
  pending_.clear();
  std::inplace_merge(behaviours_.begin(), behaviours_.begin() + std::ptrdiff_t(middle), behaviours_.end(), byOrder);
}

}  // namespace engine
