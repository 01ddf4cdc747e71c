#pragma once
// A scene: the objects of one screen of the game (an arena, the main menu), in creation order,
// and the behaviours the engine calls each frame. The engine also keeps one scene that is never
// live, the template store, for objects that are only ever copied.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Behaviour;
class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name, bool isTemplateStore);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  bool isTemplateStore() const { return isTemplateStore_; }
  // True while the scene's builder runs: objects made then are created all together afterwards.
  bool building() const { return building_; }
  // Live scenes call behaviours; the template store never does.
  bool live() const { return !isTemplateStore_ && !building_; }

  GameObject* CreateObject(std::string name, Transform* parent = nullptr,
                           std::unique_ptr<Transform> transform = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Objects without a parent, in their sibling order.
  const std::vector<GameObject*>& rootObjects() const { return roots_; }
  // Objects carrying a tag, active or not, in creation order; the default tag is not kept
  // (nearly every object has it): null for it and for a tag nobody has.
  const std::vector<GameObject*>* TaggedObjects(std::string_view tag) const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class Component;
  void AddRoot(GameObject* object);
  void RemoveRoot(GameObject* object);
  void RegisterBehaviour(Behaviour* behaviour);
  void AddTagged(GameObject* object);
  void RemoveTagged(GameObject* object);
  void MergePendingBehaviours();

  Engine* engine_;
  std::string name_;
  bool isTemplateStore_;
  bool building_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::map<std::string, std::vector<GameObject*>, std::less<>> tagged_;
  std::uint64_t nextObjectSequence_ = 1;
  struct Entry {
    int order;
    std::uint64_t sequence;
    Behaviour* behaviour;
  };
  std::vector<Entry> behaviours_;  // sorted by (order, sequence); null once removed
  std::vector<Entry> pending_;
  bool hasRemoved_ = false;
};

}  // namespace engine
