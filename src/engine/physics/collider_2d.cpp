/*
 * Keeps one Box2D fixture in step with each collider's settings, pose and layer. Setters and
 * activation only mark the collider dirty and queue it with the world; Sync later picks the
 * carrying body, expresses the shape in that body's frame, and creates, reshapes or retunes the
 * fixture. The runtime_ record holds the links to world, body and fixture, and deactivation tears
 * the latter two down at once instead of waiting for a sync.
 */
#include "engine/physics/collider_2d.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

namespace {
// Box2D dislikes degenerate shapes; anything thinner than this is made this thin.
constexpr float kMinExtent = 0.001f;
// Below this a recomputed shape counts as the same (float noise of moving bodies).
constexpr float kShapeTolerance = 1e-4f;

detail::BodyFrame FrameOf(const Transform& t) {
  const glm::vec3 p = t.position();
  return {{p.x, p.y}, glm::radians(t.eulerAngles().z)};
}

// The stored key changes only when the fixture is built or reshaped, so slow drift adds up against
// it and triggers a reshape once it passes the tolerance.
bool SameKey(const std::array<float, 5>& a, const std::array<float, 5>& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i] - b[i]) > kShapeTolerance) return false;
  return true;
}

void FillShape(b2PolygonShape& box, const detail::ShapeSpec& local) {
  box.SetAsBox(std::max(local.halfSize.x, kMinExtent), std::max(local.halfSize.y, kMinExtent),
               {local.centre.x, local.centre.y}, local.angle);
}

void FillShape(b2CircleShape& circle, const detail::ShapeSpec& local) {
  circle.m_p = {local.centre.x, local.centre.y};
  circle.m_radius = std::max(local.radius, kMinExtent);
}
}  // namespace

Collider2D::~Collider2D() {
  if (runtime_.world) runtime_.world->Unregister(this);
}

// Drops the links without destroying anything in Box2D. With world null, the destructor and
// OnEngineDestroy then skip Unregister.
void Collider2D::Forget() {
  runtime_.world = nullptr;
  runtime_.transform = nullptr;
  runtime_.rigidbody = nullptr;
  runtime_.ownBody = nullptr;
  runtime_.fixture = nullptr;
  runtime_.active = false;
}

// ---- settings ----

void Collider2D::MarkDirty() {
  // Set even without a world, so a change made before waking is still pending at the first sync.
  runtime_.dirty = true;
  if (runtime_.world) runtime_.world->QueueSync(this);
}

void Collider2D::isTrigger(bool value) {
  isTrigger_ = value;
  MarkDirty();
}

void Collider2D::offset(const glm::vec2& value) {
  offset_ = value;
  MarkDirty();
}

void Collider2D::sharedMaterial(const PhysicsMaterial2D& value) {
  material_ = value;
  MarkDirty();
}

bool Collider2D::OverlapPoint(const glm::vec2& point) const {
  return runtime_.fixture && runtime_.fixture->TestPoint({point.x, point.y});
}

// ---- engine call points ----

void Collider2D::OnEngineAwake() {
  PhysicsWorld& world = PhysicsWorld::Of(engine());
  runtime_.world = &world;
  runtime_.transform = transform();
  world.Register(this);
}

void Collider2D::OnEngineActiveChanged(bool active) {
  runtime_.active = active;
  // On deactivation the dirty flag survives, because Sync returns early while inactive;
  // reactivation therefore brings everything up to date.
  MarkDirty();
  if (!active) ReleaseAll();
}

void Collider2D::OnEngineDestroy() {
  if (runtime_.world) runtime_.world->Unregister(this);
}

// ---- attaching ----

Rigidbody2D* Collider2D::FindRigidbody() const {
  // The search starts at the collider's own object and passes over a Rigidbody2D that has no Box2D
  // body yet, so one further up can still be chosen.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* body = t->gameObject()->GetComponent<Rigidbody2D>())
      if (body->runtime_.body) return body;
  return nullptr;
}

bool Collider2D::StillCarriedBy(const Rigidbody2D* rigidbody) const {
  return rigidbody && transform()->IsChildOf(rigidbody->transform());
}

void Collider2D::Sync(bool resolveBody) {
  if (!runtime_.active) return;
  Transform& t = *runtime_.transform;
  const bool moved = t.poseChanged();
  const bool layerChanged = runtime_.fixture && gameObject()->layer() != runtime_.layer;
  if (!runtime_.dirty && !moved && !resolveBody && !layerChanged) return;

  Rigidbody2D* rigidbody = runtime_.rigidbody;
  // The walk up the parents is skipped while the known body still carries the collider. A nearer
  // Rigidbody2D isn't noticed by that check, so it takes resolveBody to force a new search.
  if (resolveBody || !runtime_.fixture || (moved && !StillCarriedBy(rigidbody))) rigidbody = FindRigidbody();

  b2World& world = runtime_.world->box2d();
  b2Body* body = nullptr;
  detail::BodyFrame frame;
  if (rigidbody) {
    body = rigidbody->runtime_.body;
    frame = FrameOf(*rigidbody->transform());
  } else {
    frame = FrameOf(t);
    if (!runtime_.ownBody) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = {frame.position.x, frame.position.y};
      def.angle = frame.angle;
      runtime_.ownBody = world.CreateBody(&def);
    } else if (moved) {
      runtime_.ownBody->SetTransform({frame.position.x, frame.position.y}, frame.angle);
    }
    body = runtime_.ownBody;
  }

  // A Box2D fixture can't change bodies, so it is destroyed here and created again below. This has
  // to come before ownBody is destroyed, which would free the fixture and leave a dangling
  // pointer, and before runtime_.rigidbody changes, so that the old carrier gets its mass marked
  // dirty.
  if (runtime_.fixture && runtime_.fixture->GetBody() != body) DestroyFixture();
  if (rigidbody && runtime_.ownBody) {
    world.DestroyBody(runtime_.ownBody);
    runtime_.ownBody = nullptr;
  }
  runtime_.rigidbody = rigidbody;

  // The shape is stored relative to the body, so a collider moving rigidly with its Rigidbody2D
  // keeps the same key and needs no reshape.
  const detail::ShapeSpec local = frame.ToLocal(WorldShape());
  if (!runtime_.fixture) {
    CreateFixture(body, local);
  } else {
    if (!SameKey(local.Key(), runtime_.key)) UpdateFixture(local);
    b2Fixture& f = *runtime_.fixture;
    if (f.IsSensor() != isTrigger_) {
      f.SetSensor(isTrigger_);
      f.SetDensity(isTrigger_ ? 0.0f : 1.0f);
      if (rigidbody) rigidbody->MarkMassDirty();
    }
    f.SetFriction(material_.friction);
    f.SetRestitution(material_.bounciness);
    // Refilter makes Box2D check existing contacts against the new layer; the body is woken so
    // that this happens even if it was asleep.
    if (layerChanged) {
      runtime_.layer = gameObject()->layer();
      f.Refilter();
      body->SetAwake(true);
      runtime_.world->NoteRefiltered();
    }
  }
  runtime_.dirty = false;
}

void Collider2D::CreateFixture(b2Body* body, const detail::ShapeSpec& local) {
  // Box2D clones the shape in CreateFixture, so these locals may go out of scope afterwards.
  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef def;
  if (local.circle) {
    FillShape(circle, local);
    def.shape = &circle;
  } else {
    FillShape(box, local);
    def.shape = &box;
  }
  // Triggers add no mass; the body's mass comes from its Rigidbody2D anyway.
  def.density = isTrigger_ ? 0.0f : 1.0f;
  def.isSensor = isTrigger_;
  def.friction = material_.friction;
  def.restitution = material_.bounciness;
  // Leads from a fixture back to its collider. The address stored is that of the Collider2D base,
  // so it must be cast back to that type.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  runtime_.layer = gameObject()->layer();
  runtime_.fixture = body->CreateFixture(&def);
  runtime_.key = local.Key();
  if (runtime_.rigidbody) runtime_.rigidbody->MarkMassDirty();
  body->SetAwake(true);
}

void Collider2D::UpdateFixture(const detail::ShapeSpec& local) {
  // Reshaped in place so that contacts (and their enter and exit calls) live on.
  b2Shape* shape = runtime_.fixture->GetShape();
  // The casts hold because a collider keeps its kind for life: the box and circle overrides of
  // WorldShape each set a fixed circle flag.
  if (local.circle)
    FillShape(*static_cast<b2CircleShape*>(shape), local);
  else
    FillShape(*static_cast<b2PolygonShape*>(shape), local);
  runtime_.key = local.Key();
  b2Body* body = runtime_.fixture->GetBody();
  // Re-setting the pose refreshes the shape's box in the broad phase.
  body->SetTransform(body->GetPosition(), body->GetAngle());
  body->SetAwake(true);
  if (runtime_.rigidbody) runtime_.rigidbody->MarkMassDirty();
}

void Collider2D::DestroyFixture() {
  if (!runtime_.fixture) return;
  b2Body* body = runtime_.fixture->GetBody();
  b2Fixture* fixture = runtime_.fixture;
  // Cleared first because destroying a fixture ends its contacts and may call the contact
  // listener, which then already sees simulated() as false.
  runtime_.fixture = nullptr;
  body->DestroyFixture(fixture);
  if (runtime_.rigidbody) runtime_.rigidbody->MarkMassDirty();
}

void Collider2D::ReleaseAll() {
  if (!runtime_.world) return;
  // Box2D can't destroy fixtures or bodies in the middle of a step, so nothing is released in that
  // case.
  if (runtime_.world->locked()) {
    runtime_.world->log().Error("Collider2D removed during a physics callback; ignored");
    return;
  }
  // The fixture goes before its static body, since destroying the body would free the fixture as
  // well.
  DestroyFixture();
  if (runtime_.ownBody) {
    runtime_.world->box2d().DestroyBody(runtime_.ownBody);
    runtime_.ownBody = nullptr;
  }
  runtime_.rigidbody = nullptr;
}

}  // namespace engine
