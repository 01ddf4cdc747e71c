#pragma once
// The 2D physics world of an engine (Box2D underneath), one per engine for the whole run: it
// survives scene changes, and so do its layer-pair switches. Each fixed step it pushes transforms
// moved by code into their bodies, steps, writes the bodies' poses back to their transforms and
// then delivers the step's contacts to behaviours. Game code reaches it through
// PhysicsWorld::Of(engine) or the Physics2D helpers. Units: world units (metres), seconds.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/physics/detail/pointer_set.h"
#include "engine/physics/layer_mask.h"

class b2World;
class b2Contact;
class b2Fixture;

namespace engine {

class Behaviour;
class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};
  float distance = 0.0f;
  float fraction = 0.0f;  // of the asked distance
  explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld : public EngineSystem, public TransformWatch {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  // The engine's physics world, added on first use.
  static PhysicsWorld& Of(Engine& engine);

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // World units per second squared; default (0, -9.81).
  glm::vec2 gravity() const;
  void gravity(const glm::vec2& value);

  // Layer-pair switches (layers 0-31, symmetric, all colliding by default). A change takes effect
  // at the next step, contacts that already exist included; writing the current value costs
  // nothing. An out-of-range layer logs one line and changes nothing.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Physics steps for which a pair switched off keeps its contacts (disabled, unheard) before
  // they end: a pair switched back on within them finds no pairs anew, later it refilters its
  // layers. 0 ends them at the next step. A few steps keep the crowd's flicker cheap; kept for
  // longer, a heap of enemies passing through one another costs Box2D every overlapping pair.
  static constexpr int kDefaultKeptSteps = 3;
  int keptSteps() const { return keptSteps_; }
  void keptSteps(int steps);

  // Every collider (triggers included) on a layer of the mask whose shape overlaps the box or
  // circle, in the order the colliders entered the world. Centre and size in world units,
  // angle in degrees counter-clockwise.
  std::vector<Collider2D*> OverlapBoxAll(const glm::vec2& centre, const glm::vec2& size, float angleDegrees,
                                         LayerMask layerMask = kAllLayers);
  std::vector<Collider2D*> OverlapCircleAll(const glm::vec2& centre, float radius, LayerMask layerMask = kAllLayers);
  // The nearest collider on a layer of the mask hit by the ray, or an empty hit. A ray that
  // starts inside a shape does not hit that shape.
  RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                       LayerMask layerMask = kAllLayers);

  // Bodies in the Box2D world, the colliders' own static ones included.
  int bodyCount() const;
  // Pairs whose boxes overlap, touching or not.
  int contactCount() const;
  // Of those, the pairs whose shapes touch.
  int touchingCount() const;
  // Seconds spent inside Box2D's own step since the world began, counted on the stepping thread's
  // own clock (wall-clock where there is none): what the engine's side of a frame is measured
  // against.
  double box2dSeconds() const { return box2dSeconds_; }

  // Brings bodies and fixtures up to date with the scene (done before every step and query):
  // only those whose transforms moved, or whose settings changed, since the last sync.
  void Sync();

  void StepPhysics(Engine& engine, float fixedStep) override;
  void SceneLoaded(Engine& engine, Scene& scene) override;

  // Internals used by the bodies and colliders.
  b2World& box2d() { return *world_; }
  Log& log() { return engine_->log(); }
  bool locked() const;
  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  // Settings of this collider or body changed: it is brought up to date at the next sync.
  void QueueSync(Collider2D* collider);
  void QueueSync(Rigidbody2D* body);
  void TransformMoved(Transform& moved) override;
  void TransformGone(Transform& gone) override;
  // A body appeared or went: every collider looks for its body again at the next sync.
  void ResolveBodiesLater() { resolveAll_ = true; }
  // Fixtures were refiltered: look for the pairs they now make before the next step.
  void NoteRefiltered() {
    refiltered_ = true;
    reconcilePending_ = true;
  }
  bool LayersCollide(int layerA, int layerB) const { return (collides_[layerA & 31] >> (layerB & 31)) & 1u; }
  // The switch as the contacts of the step being taken (or the last one) see it.
  bool AppliedCollide(int layerA, int layerB) const { return (applied_[layerA & 31] >> (layerB & 31)) & 1u; }
  // Colliders attached to this body, in creation order.
  std::vector<Collider2D*> CollidersOf(const Rigidbody2D* body) const;

 private:
  class Listener;
  // One collider of a contact as it was when the contact began or ended.
  struct Side {
    Collider2D* collider = nullptr;
    GameObject* object = nullptr;
    GameObject* bodyObject = nullptr;
    std::string tag;
  };
  // A contact noted during a step is delivered right after it, before anything can be freed, so
  // plain pointers do. One noted at any other time (a fixture removed while game code runs) waits
  // for the next step and holds handles.
  struct NotedContact {
    bool begin = true;
    bool trigger = false;
    Side a, b;
  };
  struct HeldSide {
    Ref<Collider2D> collider;
    Ref<GameObject> object;
    Ref<GameObject> bodyObject;
    std::string tag;
  };
  struct HeldContact {
    bool begin = true;
    bool trigger = false;
    HeldSide a, b;
  };

  double box2dSeconds_ = 0.0;

  bool FixturesCollide(const b2Fixture* a, const b2Fixture* b) const;
  bool ContactSwitchedOn(const b2Contact* contact) const;
  // Box2D's begin and end, passed on only while the contact's pair is switched on.
  void Began(b2Contact* contact);
  void Ended(b2Contact* contact);
  void PreSolve(b2Contact* contact) const;
  void Gather(b2Contact* contact, bool begin);
  void WriteBack();
  void DeliverContacts();
  void Deliver(bool begin, bool trigger, const Side& self, const Side& other);
  void DeliverTo(GameObject* object, bool begin, bool trigger, const Contact2D& contact);
  void SortBySequence(std::vector<Collider2D*>& colliders) const;
  // The colliders and bodies on the watched transforms at and below one that moved.
  void GatherMoved(Transform& moved);
  void SyncColliders(const std::vector<Collider2D*>& colliders, bool resolve);
  void SyncBodies(const std::vector<Rigidbody2D*>& bodies);
  void ClearSyncQueues();

  Engine* engine_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<Rigidbody2D*> bodies_;      // in registration order
  std::vector<Collider2D*> colliders_;    // in registration order
  // What to bring up to date at the next sync: transforms moved (each noted once), colliders and
  // bodies whose settings changed; and the lists a sync gathers from them, kept for their room.
  std::vector<Transform*> movedTransforms_;
  std::vector<Collider2D*> queuedColliders_;
  std::vector<Rigidbody2D*> queuedBodies_;
  std::vector<Collider2D*> syncColliders_;
  std::vector<Rigidbody2D*> syncBodies_;
  std::uint64_t nextBodySequence_ = 1;
  std::vector<NotedContact> noted_;  // during the step being taken
  std::vector<HeldContact> held_;    // outside a step, for delivery after the next one
  std::vector<NotedContact> notedDelivering_;  // the two lists being delivered, kept for their room
  std::vector<HeldContact> heldDelivering_;
  std::vector<Behaviour*> behaviourScratch_;  // reused by every delivery of a step
  std::array<std::uint32_t, kLayerCount> collides_;
  std::array<std::uint32_t, kLayerCount> applied_;  // the switches existing contacts were filtered by
  // Pairs switched off whose contacts live on for a few steps, disabled in pre-solve, so that a
  // pair flipped back soon needs no pair search; then their contacts end.
  struct KeptPair {
    int a = 0, b = 0;
    int stepsLeft = 0;
  };
  std::array<std::uint32_t, kLayerCount> kept_{};
  std::vector<KeptPair> keptPairs_;
  int keptSteps_ = kDefaultKeptSteps;
  std::uint32_t pendingLayers_ = 0;                 // layers switched since then
  bool cullPending_ = false;                        // a pair switched off is to lose its contacts
  bool reconcilePending_ = false;                   // a switch or a layer changed since the last step
  // Touching contacts whose begin behaviours have heard and whose end they have not.
  detail::PointerSet announced_;
  void ApplyLayerSwitches();
  // Before a step: pairs off for their kept steps lose their contacts.
  void AgeKeptPairs();
  // Before a step: contacts of pairs not kept that are switched off end (and their exits are noted).
  void CullIgnoredContacts();
  // Before a step: contacts heard of whose pair is now off end; after it: touching contacts of
  // pairs now on that were never heard of begin.
  void EndSwitchedOffContacts();
  void BeginSwitchedOnContacts();
  std::uint64_t nextSequence_ = 1;
  bool resolveAll_ = false;
  bool refiltered_ = false;
};

}  // namespace engine
