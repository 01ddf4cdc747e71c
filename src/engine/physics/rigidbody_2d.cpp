/*
 * Keeps stored settings and a Box2D body in step. Setters record a value and also hand it to the
 * body if there is one; CreateBody takes up whatever was stored earlier, and ReleaseBody saves the
 * velocities for the next body. PushTransform carries a changed pose into the body and
 * PullTransform carries the simulated pose back out. Angles are degrees in the settings and
 * radians in Box2D, so they are converted at each crossing.
 */
#include "engine/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
b2BodyType ToBox2d(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

float ZAngleRadians(const Transform& t) { return glm::radians(t.eulerAngles().z); }
}  // namespace

Rigidbody2D::Rigidbody2D() { AddRoles(kRigidbodyRole); }

// The velocities are read through the getters because a live body's motion has moved on from the
// values last stored. The runtime part starts empty, so the copy has no world or body until its
// own OnEngineAwake.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other) : Component(other), settings_(other.settings_) {
  settings_.velocity = other.velocity();
  settings_.angularVelocity = other.angularVelocity();
}

Rigidbody2D::~Rigidbody2D() {
  if (runtime_.world) runtime_.world->Unregister(this);
}

// Nothing is destroyed or saved here, as the body goes with its world. With the pointers null,
// setters only store values and the destructor has no world to unregister from.
void Rigidbody2D::Forget() {
  runtime_.world = nullptr;
  runtime_.transform = nullptr;
  runtime_.body = nullptr;
  runtime_.active = false;
}

// ---- engine call points ----

void Rigidbody2D::OnEngineAwake() {
  PhysicsWorld& world = PhysicsWorld::Of(engine());
  runtime_.world = &world;
  runtime_.transform = transform();
  world.Register(this);
  // CreateBody dereferences the world pointer, so it has to come after the assignment above.
  CreateBody();
}

void Rigidbody2D::OnEngineActiveChanged(bool active) {
  // Recorded even without a body, since CreateBody takes the new body's enabled state from this
  // flag.
  runtime_.active = active;
  if (!runtime_.body) return;
  if (runtime_.world->locked()) {
    runtime_.world->log().Error("Rigidbody2D switched during a physics callback; ignored");
    return;
  }
  runtime_.body->SetEnabled(active);
}

void Rigidbody2D::OnEngineDestroy() {
  if (runtime_.world) runtime_.world->Unregister(this);
}

// ---- body ----

void Rigidbody2D::CreateBody() {
  PhysicsWorld& world = *runtime_.world;
  // An existing body is kept, so a repeated call changes nothing. Box2D cannot create bodies while
  // it is stepping.
  if (runtime_.body || world.locked()) return;
  const Transform& t = *transform();
  b2BodyDef def;
  def.type = ToBox2d(settings_.bodyType);
  def.position = {t.position().x, t.position().y};
  def.angle = ZAngleRadians(t);
  def.linearVelocity = {settings_.velocity.x, settings_.velocity.y};
  // 180 degrees per second becomes about 3.14 radians. freezeRotation(true) leaves the stored spin
  // as it was, so it is dropped here.
  def.angularVelocity = settings_.freezeRotation ? 0.0f : glm::radians(settings_.angularVelocity);
  def.linearDamping = settings_.drag;
  def.angularDamping = settings_.angularDrag;
  def.gravityScale = settings_.gravityScale;
  def.fixedRotation = settings_.freezeRotation;
  def.enabled = runtime_.active;
  // Leads from the Box2D body back to this component; it is a raw address, so the body must not
  // outlive the component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  runtime_.body = world.box2d().CreateBody(&def);
  // The new body has no shapes yet, so this sets the mass with zero inertia; MarkMassDirty asks
  // for another pass once shapes change.
  ApplyMass();
  // The body was just built from this pose, so PushTransform need not teleport it there again.
  transform()->ClearPoseChanged();
}

void Rigidbody2D::ReleaseBody() {
  if (!runtime_.body) return;
  // Must precede DestroyBody: the getters read the live body, and CreateBody starts the next one
  // from these values.
  settings_.velocity = velocity();
  settings_.angularVelocity = angularVelocity();
  runtime_.world->box2d().DestroyBody(runtime_.body);
  runtime_.body = nullptr;
}

void Rigidbody2D::MarkMassDirty() {
  runtime_.massDirty = true;
  if (runtime_.world) runtime_.world->QueueSync(this);
}

void Rigidbody2D::ApplyMass() {
  // Cleared before the early return, so a body that is not dynamic does not stay dirty; bodyType()
  // calls this again when the type changes.
  runtime_.massDirty = false;
  b2Body* body = runtime_.body;
  if (!body || body->GetType() != b2_dynamicBody) return;
  // Shapes give the centre of mass and the spread of inertia; the scene gives the mass.
  body->ResetMassData();
  b2MassData fromShapes;
  body->GetMassData(&fromShapes);
  b2MassData data;
  data.mass = settings_.mass;
  data.center = fromShapes.center;
  // Inertia scales with mass: shapes weighing 2 with inertia 4 and a set mass of 5 give 4 * 5 / 2
  // = 10. Without shape mass the result is 0, which also avoids dividing by zero.
  data.I = fromShapes.mass > 0.0f && fromShapes.I > 0.0f ? fromShapes.I * settings_.mass / fromShapes.mass : 0.0f;
  body->SetMassData(&data);
}

void Rigidbody2D::PushTransform() {
  Transform& t = *runtime_.transform;
  if (!runtime_.body || !t.poseChanged()) return;
  const glm::vec3 p = t.position();
  runtime_.body->SetTransform({p.x, p.y}, ZAngleRadians(t));
  // SetTransform does not wake a body, and a sleeping one would hang where it was put, even in
  // mid-air.
  if (runtime_.active) runtime_.body->SetAwake(true);
}

void Rigidbody2D::PullTransform() {
  b2Body* body = runtime_.body;
  // Static, sleeping and disabled bodies are not moved by a step, so their transforms are already
  // right.
  if (!body || body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) return;
  Transform& t = *runtime_.transform;
  const b2Vec2 p = body->GetPosition();
  glm::vec3 euler = t.eulerAngles();
  const float z = glm::degrees(body->GetAngle());
  // Physics knows only z, so the x and y angles are kept. Below a difference of 0.0001 degrees the
  // old quaternion is reused, which spares it rounding from repeated conversion through Euler
  // angles.
  const glm::quat rotation = std::abs(euler.z - z) < 1e-4f ? t.rotation() : Transform::EulerToQuat({euler.x, euler.y, z});
  t.SetWorldPoseFromPhysics({p.x, p.y, t.position().z}, rotation);
}

// ---- settings ----

void Rigidbody2D::bodyType(RigidbodyType2D value) {
  settings_.bodyType = value;
  if (!runtime_.body || runtime_.world->locked()) return;
  runtime_.body->SetType(ToBox2d(value));
  // Box2D's SetType recomputes the mass from the shapes, so the configured mass has to be put
  // back.
  ApplyMass();
}

void Rigidbody2D::mass(float kilograms) {
  // Written as a negation so that NaN is refused too, as it fails every comparison.
  if (!(kilograms > 0.0f)) {
    // A component without an object has no engine to ask for a log.
    Log& log = gameObject() ? engine().log() : DefaultLog();
    log.Warning("Rigidbody2D on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                "': mass must be above 0; kept " + std::to_string(settings_.mass));
    return;
  }
  settings_.mass = kilograms;
  if (runtime_.body) ApplyMass();
}

void Rigidbody2D::gravityScale(float value) {
  settings_.gravityScale = value;
  // This does not wake a sleeping body, so the new scale shows only once it is awake.
  if (runtime_.body) runtime_.body->SetGravityScale(value);
}

void Rigidbody2D::drag(float value) {
  settings_.drag = value;
  if (runtime_.body) runtime_.body->SetLinearDamping(value);
}

void Rigidbody2D::angularDrag(float value) {
  settings_.angularDrag = value;
  if (runtime_.body) runtime_.body->SetAngularDamping(value);
}

void Rigidbody2D::freezeRotation(bool value) {
  settings_.freezeRotation = value;
  if (!runtime_.body) return;
  runtime_.body->SetFixedRotation(value);
  // SetFixedRotation also recomputes the mass from the shapes; this restores the configured one.
  ApplyMass();
}

glm::vec2 Rigidbody2D::velocity() const {
  if (!runtime_.body) return settings_.velocity;
  const b2Vec2 v = runtime_.body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::velocity(const glm::vec2& value) {
  settings_.velocity = value;
  if (runtime_.body) runtime_.body->SetLinearVelocity({value.x, value.y});
}

float Rigidbody2D::angularVelocity() const {
  if (!runtime_.body) return settings_.angularVelocity;
  return glm::degrees(runtime_.body->GetAngularVelocity());
}

void Rigidbody2D::angularVelocity(float degreesPerSecond) {
  // Box2D would still turn a fixed-rotation body by a velocity set from outside.
  if (settings_.freezeRotation) degreesPerSecond = 0.0f;
  settings_.angularVelocity = degreesPerSecond;
  if (runtime_.body) runtime_.body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

glm::vec2 Rigidbody2D::position() const {
  if (!runtime_.body) return gameObject() ? glm::vec2(transform()->position()) : glm::vec2(0.0f);
  const b2Vec2 p = runtime_.body->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  if (!runtime_.body) return gameObject() ? transform()->eulerAngles().z : 0.0f;
  // Box2D does not wrap its angle, so one and a half turns read as 540.
  return glm::degrees(runtime_.body->GetAngle());
}

// ---- forces ----

void Rigidbody2D::AddForce(const glm::vec2& force, ForceMode2D mode) {
  // Forces are not stored: a call without an active body is lost, not applied later.
  if (!runtime_.body || !runtime_.active) return;
  // Both calls act at the centre of mass, so they add no spin; the true argument wakes a sleeping
  // body.
  if (mode == ForceMode2D::Impulse)
    runtime_.body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else
    runtime_.body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!runtime_.body || !runtime_.active) return;
  if (mode == ForceMode2D::Impulse)
    runtime_.body->ApplyAngularImpulse(torque, true);
  else
    runtime_.body->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return runtime_.body && runtime_.body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (runtime_.body) runtime_.body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  // Box2D zeroes a body's velocities and pending forces when it is put to sleep, so WakeUp does
  // not resume the old motion.
  if (runtime_.body) runtime_.body->SetAwake(false);
}

bool Rigidbody2D::simulated() const { return runtime_.body && runtime_.active; }

}  // namespace engine
