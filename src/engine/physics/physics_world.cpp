/*
 * Keeps a Box2D world in step with the scene's colliders and bodies, and turns what Box2D reports
 * into enter and exit calls on behaviours. A fixed step first syncs moved transforms, changed
 * settings and layer switches into Box2D, then ends contacts that are no longer wanted, steps,
 * writes the poses back and delivers the contacts. Overlap and ray queries run the same sync
 * first, so they see moves made since the last step. Box2D's callbacks come through the listener,
 * which works on the same layer tables and contact set as the code before and after the step.
 * Box2D is locked while it steps, so contacts are only noted then, and handlers run afterwards.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <box2d/box2d.h>

#include "engine/core/behaviour.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

namespace {
// Relies on the fixture's user data holding the address of its Collider2D; the filter, the contact
// code and the queries all get from Box2D back to the engine this way.
Collider2D* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// Seconds the calling thread has run: a busy machine's other processes do not count in it.
double ThreadSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
  // The two clocks have different starting points, so a single value means nothing by itself;
  // StepPhysics uses only the difference of two readings.
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
#endif
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// Box2D calls these while it steps (and while fixtures are destroyed): they only read and note.
class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
 public:
  explicit Listener(PhysicsWorld& owner) : owner_(owner) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return owner_.FixturesCollide(a, b);
  }
  void BeginContact(b2Contact* contact) override { owner_.Began(contact); }
  void EndContact(b2Contact* contact) override { owner_.Ended(contact); }
  void PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) override { owner_.PreSolve(contact); }

 private:
  PhysicsWorld& owner_;
};

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* world = engine.GetSystem<PhysicsWorld>()) return *world;
  return *engine.AddSystem<PhysicsWorld>(engine);
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine), world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)) {
  // All bits set means that every layer pair collides. The applied table starts equal, so the
  // first sync finds no switch to carry out.
  collides_.fill(0xFFFFFFFFu);
  applied_ = collides_;
  world_->SetContactListener(listener_.get());
  // This replaces Box2D's default filter, so category bits, mask bits and group indices on
  // fixtures have no effect; the layer tables decide.
  world_->SetContactFilter(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (an engine torn down oddly) must not touch it again.
  for (Transform* moved : movedTransforms_) moved->ClearMoveNoted();
  for (Rigidbody2D* body : bodies_) {
    body->runtime_.transform->Unwatch();
    body->Forget();
  }
  for (Collider2D* collider : colliders_) {
    collider->runtime_.transform->Unwatch();
    collider->Forget();
  }
  world_->SetContactListener(nullptr);
  // Members are destroyed in reverse order of declaration, which would free the listener before
  // the world. Resetting the world here lets it go while the filter object it points to still
  // exists.
  world_.reset();
}

glm::vec2 PhysicsWorld::gravity() const {
  const b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::gravity(const glm::vec2& value) { world_->SetGravity({value.x, value.y}); }

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }

int PhysicsWorld::contactCount() const { return world_->GetContactCount(); }

int PhysicsWorld::touchingCount() const {
  int touching = 0;
  for (const b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext())
    touching += contact->IsTouching();
  return touching;
}

bool PhysicsWorld::locked() const { return world_->IsLocked(); }

// ---- registration ----

void PhysicsWorld::Register(Rigidbody2D* body) {
  body->runtime_.sequence = nextBodySequence_++;
  bodies_.push_back(body);
  body->runtime_.transform->Watch(*this);
  // Colliders on this object or below it may now belong to the new body, so the next sync has
  // every collider look for its body again.
  resolveAll_ = true;
}

void PhysicsWorld::Unregister(Rigidbody2D* body) {
  auto it = std::find(bodies_.begin(), bodies_.end(), body);
  if (it == bodies_.end()) return;
  if (locked()) {
    log().Error("Rigidbody2D destroyed during a physics callback");
    return;
  }
  // Fixtures go before their body, so no collider keeps a pointer into it.
  for (Collider2D* collider : CollidersOf(body)) {
    // The colliders stay registered. They lose only their fixture and their link to this body, and
    // being marked dirty they are built again at the next sync.
    collider->DestroyFixture();
    collider->runtime_.rigidbody = nullptr;
    collider->MarkDirty();
  }
  body->ReleaseBody();
  bodies_.erase(it);
  // The queue must not keep the pointer, since ClearSyncQueues writes through every entry. The
  // flag spares the search when the body was not queued.
  if (body->runtime_.queued) std::erase(queuedBodies_, body);
  body->runtime_.transform->Unwatch();
  body->Forget();
  resolveAll_ = true;
}

void PhysicsWorld::Register(Collider2D* collider) {
  collider->runtime_.sequence = nextSequence_++;
  colliders_.push_back(collider);
  collider->runtime_.transform->Watch(*this);
  collider->MarkDirty();
}

void PhysicsWorld::Unregister(Collider2D* collider) {
  auto it = std::find(colliders_.begin(), colliders_.end(), collider);
  if (it == colliders_.end()) return;
  // The fixture goes while the collider still has its runtime data: contacts that end with it come
  // back through Ended, which reads the collider's object, tag and body.
  collider->ReleaseAll();
  colliders_.erase(it);
  if (collider->runtime_.queued) std::erase(queuedColliders_, collider);
  collider->runtime_.transform->Unwatch();
  collider->Forget();
}

void PhysicsWorld::QueueSync(Collider2D* collider) {
  if (collider->runtime_.queued) return;
  // The flag keeps the queue free of duplicates however many settings change between two syncs;
  // ClearSyncQueues lowers it again.
  collider->runtime_.queued = true;
  queuedColliders_.push_back(collider);
}

void PhysicsWorld::QueueSync(Rigidbody2D* body) {
  if (body->runtime_.queued) return;
  body->runtime_.queued = true;
  queuedBodies_.push_back(body);
}

void PhysicsWorld::TransformMoved(Transform& moved) { movedTransforms_.push_back(&moved); }

// A transform that goes away before the next sync has to leave the list, or GatherMoved and
// ClearMoveNoted would use a dead pointer.
void PhysicsWorld::TransformGone(Transform& gone) { std::erase(movedTransforms_, &gone); }

std::vector<Collider2D*> PhysicsWorld::CollidersOf(const Rigidbody2D* body) const {
  std::vector<Collider2D*> out;
  for (Collider2D* collider : colliders_)
    if (collider->runtime_.rigidbody == body) out.push_back(collider);
  return out;
}

// ---- layer switches ----

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    log().Warning("IgnoreLayerCollision: layers must be 0-31, got " + std::to_string(layerA) + " and " +
                  std::to_string(layerB));
    return;
  }
  if (GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
  const std::uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    // Both rows change together to keep the table symmetric. Ignoring layers 3 and 9 clears bit 9
    // in row 3 and bit 3 in row 9.
    collides_[layerA] &= ~bitB;
    collides_[layerB] &= ~bitA;
  } else {
    collides_[layerA] |= bitB;
    collides_[layerB] |= bitA;
  }
  // Existing contacts are refiltered once, before the next step, and only for layers whose row
  // really differs then: enemies flip a pair back and forth many times a frame.
  pendingLayers_ |= bitA | bitB;
}

// Compares the wanted table with the one last applied, so a pair flipped off and on again between
// two syncs shows no difference and costs nothing. A pair that went off is either kept for some
// steps or marked for culling; a pair that came on is refiltered only if its contacts were not
// being kept.
void PhysicsWorld::ApplyLayerSwitches() {
  if (pendingLayers_ == 0) return;
  std::uint32_t changed = 0;
  std::uint32_t gained = 0;  // layers with a pair back on whose contacts were ended: refiltered
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (!((pendingLayers_ >> layer) & 1u)) continue;
    const std::uint32_t now = collides_[size_t(layer)];
    const std::uint32_t before = applied_[size_t(layer)];
    if (now == before) continue;
    changed |= 1u << layer;
    std::uint32_t& kept = kept_[size_t(layer)];
    const std::uint32_t newlyOn = now & ~before;
    const std::uint32_t newlyOff = before & ~now;
    // A kept pair still has its contacts in Box2D, so switching it back on needs no new search.
    // Only a pair outside the kept set does.
    if (newlyOn & ~kept) gained |= 1u << layer;
    kept &= ~newlyOn;
    if (newlyOff == 0) continue;
    if (keptSteps_ <= 0) {
      cullPending_ = true;
      continue;
    }
    kept |= newlyOff;
    // Both rows report the same pair, so starting at the layer itself stores it once, from its
    // lower layer. With layers 9 and 10 switched off, row 9 adds the pair and row 10 adds nothing,
    // while each row sets its own kept bit.
    for (int other = layer; other < kLayerCount; ++other)
      if ((newlyOff >> other) & 1u) keptPairs_.push_back({layer, other, keptSteps_});
  }
  pendingLayers_ = 0;
  // Has to come before the erase below, because AppliedCollide reads this table.
  applied_ = collides_;
  // Pairs back on before their contacts ended need nothing more.
  std::erase_if(keptPairs_, [this](const KeptPair& pair) { return AppliedCollide(pair.a, pair.b); });
  if (changed == 0) return;
  reconcilePending_ = true;
  for (Collider2D* collider : colliders_) {
    b2Fixture* fixture = collider->runtime_.fixture;
    const int layer = collider->runtime_.layer & 31;
    if (!fixture || !((changed >> layer) & 1u)) continue;
    // A pair back on after its contacts ended has the broad phase look for its overlaps again; a
    // pair switched off only loses its contacts (CullIgnoredContacts): refiltering a crowd of
    // fixtures would requery every one of them.
    if ((gained >> layer) & 1u) fixture->Refilter();
    // Box2D does not update contacts between sleeping bodies, so without waking them a body at
    // rest would not react to the switch.
    fixture->GetBody()->SetAwake(true);
  }
  if (gained != 0) refiltered_ = true;
}

// Counts each kept pair down once per step. A pair stored with 3 goes to 2, 1 and 0 over three
// steps and keeps its contacts through them; before the fourth step it is found at 0, loses its
// kept bits in both rows and is culled.
void PhysicsWorld::AgeKeptPairs() {
  for (KeptPair& pair : keptPairs_) {
    if (pair.stepsLeft > 0) {
      --pair.stepsLeft;
      continue;
    }
    kept_[size_t(pair.a)] &= ~(1u << pair.b);
    kept_[size_t(pair.b)] &= ~(1u << pair.a);
    // Marks the pair for the erase after the loop, since the list must not shrink while it is
    // being walked.
    pair.stepsLeft = -1;
    cullPending_ = true;
  }
  std::erase_if(keptPairs_, [](const KeptPair& pair) { return pair.stepsLeft < 0; });
}

void PhysicsWorld::keptSteps(int steps) {
  keptSteps_ = std::max(steps, 0);
  // Pairs off now follow the new length: with none, their contacts end at the next step.
  for (KeptPair& pair : keptPairs_) pair.stepsLeft = std::min(pair.stepsLeft, keptSteps_);
}

void PhysicsWorld::CullIgnoredContacts() {
  if (!cullPending_) return;
  cullPending_ = false;
  auto& contacts = const_cast<b2ContactManager&>(world_->GetContactManager());
  for (b2Contact* contact = world_->GetContactList(); contact;) {
    // Read before Destroy, which frees the contact and its link to the next one.
    b2Contact* next = contact->GetNext();
    // FixturesCollide also accepts kept pairs, so their contacts survive this pass. Destroying a
    // touching contact calls Ended at once, outside the step, so its exit goes to the held list.
    if (!FixturesCollide(contact->GetFixtureA(), contact->GetFixtureB())) contacts.Destroy(contact);
    contact = next;
  }
}

void PhysicsWorld::EndSwitchedOffContacts() {
  if (announced_.empty()) return;
  for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
    // The contact itself may live on in Box2D as a kept one. Erasing it from the set here makes
    // the exit go out once: when Box2D ends the contact later, Ended no longer finds it.
    if (ContactSwitchedOn(contact) || !announced_.erase(contact)) continue;
    Gather(contact, false);
  }
}

// Box2D reports a begin only when shapes start to touch, so a kept contact that stayed touching
// while its pair was off gets no new begin when the pair comes back on. This pass supplies it;
// contacts announced during the step are already in the set and are skipped.
void PhysicsWorld::BeginSwitchedOnContacts() {
  for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
    if (!contact->IsTouching() || !ContactSwitchedOn(contact)) continue;
    if (announced_.insert(contact)) Gather(contact, true);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return !LayersCollide(layerA, layerB);
}

// ---- the step ----

void PhysicsWorld::Sync() {
  if (locked()) return;
  // Copied and cleared before the work, so a request raised during this sync stays set for the
  // next one.
  const bool resolve = resolveAll_;
  resolveAll_ = false;
  // Colliders first: they read the moves of their bodies' transforms, which the bodies then clear.
  // Either way each list is taken in registration order, so Box2D sees the same calls.
  if (resolve) {
    SyncColliders(colliders_, true);
    SyncBodies(bodies_);
  } else if (!movedTransforms_.empty() || !queuedColliders_.empty() || !queuedBodies_.empty()) {
    syncColliders_.assign(queuedColliders_.begin(), queuedColliders_.end());
    syncBodies_.clear();
    for (Transform* moved : movedTransforms_) GatherMoved(*moved);
    SortBySequence(syncColliders_);
    // A collider can be listed twice, as queued and as moved, or through two moved ancestors.
    // Sequence numbers are unique, so after sorting the copies lie side by side.
    syncColliders_.erase(std::unique(syncColliders_.begin(), syncColliders_.end()), syncColliders_.end());
    SyncColliders(syncColliders_, false);
    // After the colliders, which may have changed their bodies' mass.
    syncBodies_.insert(syncBodies_.end(), queuedBodies_.begin(), queuedBodies_.end());
    std::sort(syncBodies_.begin(), syncBodies_.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
      return a->runtime_.sequence < b->runtime_.sequence;
    });
    syncBodies_.erase(std::unique(syncBodies_.begin(), syncBodies_.end()), syncBodies_.end());
    SyncBodies(syncBodies_);
  }
  ClearSyncQueues();
  ApplyLayerSwitches();
  if (refiltered_) {
    // Pairs that a switch turned back on are made now, so they collide in this very step.
    refiltered_ = false;
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
  }
}

// Walks down from a moved transform, since moving a parent moves everything below it, and turns
// back where a subtree holds nothing watched. The role bits tell which static_cast is valid, and
// the world check skips components not registered here.
void PhysicsWorld::GatherMoved(Transform& moved) {
  if (!moved.holdsWatched()) return;
  if (moved.watched()) {
    for (const auto& component : moved.gameObject()->components()) {
      const std::uint32_t roles = component->roles();
      if (roles & kColliderRole) {
        auto* collider = static_cast<Collider2D*>(component.get());
        if (collider->runtime_.world == this) syncColliders_.push_back(collider);
      } else if (roles & kRigidbodyRole) {
        auto* body = static_cast<Rigidbody2D*>(component.get());
        if (body->runtime_.world == this) syncBodies_.push_back(body);
      }
    }
  }
  // Most moved transforms are fighters' roots: their bones carry nothing of the world's.
  if (!moved.descendantWatched()) return;
  for (Transform* child : moved.children()) GatherMoved(*child);
}

void PhysicsWorld::SyncColliders(const std::vector<Collider2D*>& colliders, bool resolve) {
  for (Collider2D* collider : colliders) {
    collider->Sync(resolve);
    const Rigidbody2D* carrier = collider->runtime_.rigidbody;
    Transform* own = collider->runtime_.transform;
    // When the carrying body sits on the same transform, the flag stays up, because PushTransform
    // has yet to run for that body; SyncBodies clears it afterwards.
    if (!carrier || carrier->runtime_.transform != own) own->ClearPoseChanged();
  }
}

void PhysicsWorld::SyncBodies(const std::vector<Rigidbody2D*>& bodies) {
  for (Rigidbody2D* body : bodies) {
    body->PushTransform();
    if (body->runtime_.massDirty) body->ApplyMass();
    body->runtime_.transform->ClearPoseChanged();
  }
}

void PhysicsWorld::ClearSyncQueues() {
  for (Transform* moved : movedTransforms_) moved->ClearMoveNoted();
  movedTransforms_.clear();
  for (Collider2D* collider : queuedColliders_) collider->runtime_.queued = false;
  queuedColliders_.clear();
  for (Rigidbody2D* body : queuedBodies_) body->runtime_.queued = false;
  queuedBodies_.clear();
}

void PhysicsWorld::StepPhysics(Engine& /*engine*/, float fixedStep) {
  Sync();
  // Read after Sync, which may raise the flag while applying layer switches. Cleared before the
  // step, so a layer change made by a contact handler counts for the next one.
  const bool reconcile = reconcilePending_;
  reconcilePending_ = false;
  if (reconcile) EndSwitchedOffContacts();
  AgeKeptPairs();
  CullIgnoredContacts();
  const double started = ThreadSeconds();
  world_->Step(fixedStep, kVelocityIterations, kPositionIterations);
  box2dSeconds_ += ThreadSeconds() - started;
  if (reconcile) BeginSwitchedOnContacts();
  // Poses are written back before delivery, so handlers see the transforms as they are after the
  // step.
  WriteBack();
  DeliverContacts();
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody2D* body : bodies_) body->PullTransform();
}

void PhysicsWorld::SceneLoaded(Engine& /*engine*/, Scene& /*scene*/) {
  // Exits noted while the old scene was torn down have nobody left to hear them.
  held_.clear();
}

// ---- contacts ----

bool PhysicsWorld::FixturesCollide(const b2Fixture* a, const b2Fixture* b) const {
  const int layerA = ColliderOf(a)->runtime_.layer, layerB = ColliderOf(b)->runtime_.layer;
  return LayersCollide(layerA, layerB) || ((kept_[size_t(layerA & 31)] >> (layerB & 31)) & 1u);
}

bool PhysicsWorld::ContactSwitchedOn(const b2Contact* contact) const {
  return AppliedCollide(ColliderOf(contact->GetFixtureA())->runtime_.layer,
                        ColliderOf(contact->GetFixtureB())->runtime_.layer);
}

// A contact of a switched-off pair begins unheard and stays out of the set; if its pair comes on
// while it still touches, BeginSwitchedOnContacts announces it.
void PhysicsWorld::Began(b2Contact* contact) {
  if (!ContactSwitchedOn(contact)) return;
  announced_.insert(contact);
  Gather(contact, true);
}

// The set is keyed by address, and Box2D may reuse the memory. A stale entry would make a new
// contact look already announced and swallow its enter. A contact never announced gives no exit.
void PhysicsWorld::Ended(b2Contact* contact) {
  // Box2D frees the contact right after: it must not stay in the set.
  if (announced_.erase(contact)) Gather(contact, false);
}

void PhysicsWorld::PreSolve(b2Contact* contact) const {
  // Box2D enables a contact again at each update, so this has to be repeated in every step that
  // the pair is off.
  if (!ContactSwitchedOn(contact)) contact->SetEnabled(false);
}

void PhysicsWorld::Gather(b2Contact* contact, bool begin) {
  auto side = [](Collider2D* collider) {
    GameObject* object = collider->gameObject();
    Rigidbody2D* body = collider->runtime_.rigidbody;
    // Without a Rigidbody2D both object fields are the same, which Deliver uses to avoid telling
    // one object twice. The tag is copied, so handlers get it as it was at this moment.
    return Side{collider, object, body ? body->gameObject() : object, object->tag()};
  };
  NotedContact event;
  event.begin = begin;
  event.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  event.a = side(ColliderOf(contact->GetFixtureA()));
  event.b = side(ColliderOf(contact->GetFixtureB()));
  if (locked()) {
    noted_.push_back(std::move(event));
    return;
  }
  auto hold = [](Side& s) {
    return HeldSide{Ref<Collider2D>(s.collider), Ref<GameObject>(s.object), Ref<GameObject>(s.bodyObject),
                    std::move(s.tag)};
  };
  held_.push_back({event.begin, event.trigger, hold(event.a), hold(event.b)});
}

void PhysicsWorld::DeliverContacts() {
  if (held_.empty() && noted_.empty()) return;
  // Handlers may end contacts themselves (switching objects off): those wait for the next step.
  std::vector<HeldContact>& held = heldDelivering_;
  std::vector<NotedContact>& noted = notedDelivering_;
  // Swapping empties the live lists before the first handler runs, so whatever handlers add lands
  // there and not in the lists being walked.
  held.swap(held_);
  noted.swap(noted_);
  auto get = [](const HeldSide& s) { return Side{s.collider.get(), s.object.get(), s.bodyObject.get(), s.tag}; };
  for (const HeldContact& event : held) {
    const Side a = get(event.a);
    const Side b = get(event.b);
    // Each contact is told twice, once from either side, with the roles of self and other
    // exchanged.
    Deliver(event.begin, event.trigger, a, b);
    Deliver(event.begin, event.trigger, b, a);
  }
  for (const NotedContact& event : noted) {
    Deliver(event.begin, event.trigger, event.a, event.b);
    Deliver(event.begin, event.trigger, event.b, event.a);
  }
  held.clear();
  noted.clear();
}

void PhysicsWorld::Deliver(bool begin, bool trigger, const Side& self, const Side& other) {
  const Contact2D contact{Ref<Collider2D>(other.collider), Ref<GameObject>(other.object), other.tag,
                          Ref<Collider2D>(self.collider)};
  if (self.object) DeliverTo(self.object, begin, trigger, contact);
  if (self.bodyObject && self.bodyObject != self.object) DeliverTo(self.bodyObject, begin, trigger, contact);
}

void PhysicsWorld::DeliverTo(GameObject* object, bool begin, bool trigger, const Contact2D& contact) {
  // Collected first: a handler may add components to the object. Nothing is freed before the end
  // of the frame, so the pointers stay good while the handlers run.
  std::vector<Behaviour*> behaviours = std::move(behaviourScratch_);
  // The scratch list is moved out of the member while in use, so a nested delivery would fill a
  // list of its own and leave this one alone.
  behaviours.clear();
  for (const auto& component : object->components())
    if (Behaviour* behaviour = component->AsBehaviour()) behaviours.push_back(behaviour);
  for (Behaviour* b : behaviours) {
    // Checked just before each call, because an earlier handler in this loop may have switched the
    // behaviour or its object off.
    if (!b->isActiveAndEnabled()) continue;
    if (trigger && begin)
      b->OnTriggerEnter2D(contact);
    else if (trigger)
      b->OnTriggerExit2D(contact);
    else if (begin)
      b->OnCollisionEnter2D(contact);
    else
      b->OnCollisionExit2D(contact);
  }
  behaviourScratch_ = std::move(behaviours);
}

// ---- queries ----

namespace {
// Collects the colliders whose real shape overlaps the query shape. It keeps a reference to that
// shape, which must outlive the query. Returning true tells Box2D to go on, so no match ends the
// search early.
class OverlapQuery : public b2QueryCallback {
 public:
  OverlapQuery(const b2Shape& shape, const b2Transform& pose, LayerMask mask)
      : shape_(shape), pose_(pose), mask_(mask) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* collider = ColliderOf(fixture);
    if (!MaskHasLayer(mask_, collider->gameObject()->layer())) return true;
    // The broad phase boxes are fattened: only a real overlap counts.
    if (b2TestOverlap(&shape_, 0, fixture->GetShape(), 0, pose_, fixture->GetBody()->GetTransform()))
      found.push_back(collider);
    return true;
  }
  std::vector<Collider2D*> found;

 private:
  const b2Shape& shape_;
  b2Transform pose_;
  LayerMask mask_;
};

// Box2D reads the returned value as an instruction: -1 skips the fixture and goes on, a fraction
// cuts the ray off there. After a hit at 0.4, a collider at 0.7 is out of reach, so a later report
// is at least as near and may overwrite the stored hit.
class NearestRay : public b2RayCastCallback {
 public:
  explicit NearestRay(LayerMask mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* collider = ColliderOf(fixture);
    if (!MaskHasLayer(mask_, collider->gameObject()->layer())) return -1.0f;
    // Equal fractions: the earlier collider wins, whatever order Box2D reports them in.
    if (hit.collider && fraction == hit.fraction && hit.collider->creationSequence() < collider->creationSequence())
      return fraction;
    hit.collider = collider;
    hit.point = {point.x, point.y};
    hit.normal = {normal.x, normal.y};
    hit.fraction = fraction;
    return fraction;
  }
  RaycastHit2D hit;

 private:
  LayerMask mask_;
};
}  // namespace

void PhysicsWorld::SortBySequence(std::vector<Collider2D*>& colliders) const {
  std::sort(colliders.begin(), colliders.end(), [](const Collider2D* a, const Collider2D* b) {
    return a->creationSequence() < b->creationSequence();
  });
}

std::vector<Collider2D*> PhysicsWorld::OverlapBoxAll(const glm::vec2& centre, const glm::vec2& size,
                                                     float angleDegrees, LayerMask layerMask) {
  Sync();
  b2PolygonShape box;
  // SetAsBox takes half extents. Negative sizes count as positive, and the floor keeps the polygon
  // from collapsing: a size of (2, 0) gives half extents of 1 and 0.0001.
  box.SetAsBox(std::max(std::abs(size.x) * 0.5f, 1e-4f), std::max(std::abs(size.y) * 0.5f, 1e-4f));
  box.m_radius = 0.0f;  // the query box is exact; the colliders keep their own skin
  const b2Transform pose({centre.x, centre.y}, b2Rot(glm::radians(angleDegrees)));
  b2AABB bounds;
  box.ComputeAABB(&bounds, pose, 0);
  OverlapQuery query(box, pose, layerMask);
  world_->QueryAABB(&query, bounds);
  SortBySequence(query.found);
  // The list is a member of a local object, so returning it without the move would copy it.
  return std::move(query.found);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(const glm::vec2& centre, float radius, LayerMask layerMask) {
  Sync();
  b2CircleShape circle;
  circle.m_radius = std::max(std::abs(radius), 1e-4f);
  const b2Transform pose({centre.x, centre.y}, b2Rot(0.0f));
  b2AABB bounds;
  circle.ComputeAABB(&bounds, pose, 0);
  OverlapQuery query(circle, pose, layerMask);
  world_->QueryAABB(&query, bounds);
  SortBySequence(query.found);
  return std::move(query.found);
}

RaycastHit2D PhysicsWorld::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                   LayerMask layerMask) {
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN is turned away along with zero and negative values,
  // before the division by length.
  if (!(length > 0.0f) || !(distance > 0.0f)) return {};
  Sync();
  const glm::vec2 end = origin + direction / length * distance;
  NearestRay ray(layerMask);
  world_->RayCast(&ray, {origin.x, origin.y}, {end.x, end.y});
  // The direction's length does not matter: (0, 3) with distance 5 ends 5 units up, and a hit at
  // fraction 0.4 lies at distance 2. With no hit the fraction is still 0, and so is the distance.
  ray.hit.distance = ray.hit.fraction * distance;
  return ray.hit;
}

}  // namespace engine
