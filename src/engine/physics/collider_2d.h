#pragma once
// Base of the 2D colliders (box, circle). A collider gives its object a shape in the physics
// world: on the body of the nearest Rigidbody2D on its object or a parent (a compound body),
// otherwise on a static body of its own. Its size follows the object's lossy scale (x, y).
// A trigger only reports contacts; a solid collider also pushes back.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/detail/shape_spec.h"
#include "engine/physics/physics_material_2d.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// Component::roles() bits of the physics components, above those the user interface uses.
inline constexpr std::uint32_t kColliderRole = 1u << 16;
inline constexpr std::uint32_t kRigidbodyRole = 1u << 17;

class Collider2D : public Component {
 public:
  Collider2D() { AddRoles(kColliderRole); }
  // A copy takes the settings, never the original's fixture or body.
  Collider2D(const Collider2D& other) = default;
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool value);
  // Centre of the shape in the object's local space (scaled with it), world units.
  const glm::vec2& offset() const { return offset_; }
  void offset(const glm::vec2& value);
  const PhysicsMaterial2D& sharedMaterial() const { return material_; }
  void sharedMaterial(const PhysicsMaterial2D& value);
  float friction() const { return material_.friction; }
  float bounciness() const { return material_.bounciness; }

  // The body this collider moves with, or nullptr while it is static on its own (or not live).
  Rigidbody2D* attachedRigidbody() const { return runtime_.rigidbody; }
  // In the physics world now: live, active and enabled.
  bool simulated() const { return runtime_.fixture != nullptr; }
  // Order in which colliders entered the physics world; queries return colliders in this order.
  std::uint64_t creationSequence() const { return runtime_.sequence; }
  // Whether the world point lies inside the shape (as of the last physics sync).
  bool OverlapPoint(const glm::vec2& point) const;

  void OnEngineAwake() override;
  void OnEngineActiveChanged(bool active) override;
  void OnEngineDestroy() override;

 protected:
  // The shape in world space from the current transform.
  virtual detail::ShapeSpec WorldShape() const = 0;
  // Derived setters call this so the fixture is rebuilt before the next step or query.
  void ShapeChanged() { MarkDirty(); }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    PhysicsWorld* world = nullptr;
    Transform* transform = nullptr;  // the object's, kept at hand for the per-step sync
    Rigidbody2D* rigidbody = nullptr;
    b2Body* ownBody = nullptr;  // static body when no Rigidbody2D carries the collider
    b2Fixture* fixture = nullptr;
    std::array<float, 5> key{};
    std::uint64_t sequence = 0;
    int layer = 0;
    bool active = false;
    bool dirty = true;
    bool queued = false;  // in the world's list of colliders to sync
  };

  void MarkDirty();

  // Before a step or query: attach to the right body and bring the fixture up to date.
  void Sync(bool resolveBody);
  Rigidbody2D* FindRigidbody() const;
  bool StillCarriedBy(const Rigidbody2D* rigidbody) const;
  void CreateFixture(b2Body* body, const detail::ShapeSpec& local);
  void UpdateFixture(const detail::ShapeSpec& local);
  void DestroyFixture();
  void ReleaseAll();
  void Forget();

  bool isTrigger_ = false;
  glm::vec2 offset_{0.0f};
  PhysicsMaterial2D material_;
  Runtime runtime_;
};

}  // namespace engine
