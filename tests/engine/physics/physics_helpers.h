#pragma once
// Builders for physics test scenes, and a behaviour that records every contact it is told about.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backends/headless/test_world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace physicstest {

// One physics step per frame, so a frame is exactly one step of 0.02 s.
inline constexpr float kStep = 0.02f;

struct ContactNote {
  std::string kind;   // "CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"
  std::string other;  // the other collider's object
  std::string tag;
  std::string own;    // our own collider's object
};

class ContactRecorder : public engine::Behaviour {
  ENGINE_COMPONENT(ContactRecorder)
 public:
  std::vector<ContactNote> notes;
  void OnCollisionEnter2D(const engine::Contact2D& c) override { Note("CollisionEnter", c); }
  void OnCollisionExit2D(const engine::Contact2D& c) override { Note("CollisionExit", c); }
  void OnTriggerEnter2D(const engine::Contact2D& c) override { Note("TriggerEnter", c); }
  void OnTriggerExit2D(const engine::Contact2D& c) override { Note("TriggerExit", c); }
  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& note : notes) n += note.kind == kind;
    return n;
  }

 private:
  void Note(const std::string& kind, const engine::Contact2D& c) {
    notes.push_back({kind, c.gameObject ? c.gameObject->name() : "", c.tag,
                     c.otherCollider ? c.otherCollider->gameObject()->name() : ""});
  }
};

// A box at a position; with a body of the given type unless `staticOnly`.
inline engine::GameObject* MakeBox(engine::Engine& e, const std::string& name, glm::vec2 position,
                                   glm::vec2 size = glm::vec2(1.0f), bool staticOnly = true,
                                   engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
  engine::GameObject* o = e.CreateObject(name);
  o->transform()->position({position, 0.0f});
  o->AddComponent<engine::BoxCollider2D>()->size(size);
  if (!staticOnly) o->AddComponent<engine::Rigidbody2D>()->bodyType(type);
  return o;
}

inline engine::GameObject* MakeBody(engine::Engine& e, const std::string& name, glm::vec2 position,
                                    float gravityScale = 0.0f, glm::vec2 size = glm::vec2(1.0f)) {
  engine::GameObject* o = MakeBox(e, name, position, size, false);
  o->GetComponent<engine::Rigidbody2D>()->gravityScale(gravityScale);
  return o;
}

inline engine::Rigidbody2D* BodyOf(engine::GameObject* o) { return o->GetComponent<engine::Rigidbody2D>(); }

inline std::vector<std::string> Names(const std::vector<engine::Collider2D*>& colliders) {
  std::vector<std::string> out;
  for (auto* c : colliders) out.push_back(c->gameObject()->name());
  return out;
}

}  // namespace physicstest
