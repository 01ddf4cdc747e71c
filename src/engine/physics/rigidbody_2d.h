#pragma once
// A 2D physics body on a scene object: the fighter's and every enemy's root carry one. It moves
// the object's transform after every physics step, and colliders on the object or its children
// move with it. Units: world units (metres), seconds of game time, kilograms, degrees.
// Every call may be made at any stage of the frame (the world is never stepping while game code
// runs); before the body exists (a template, an object never active) values are only stored.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: a continuous force in newtons, acting during the next physics step only (apply it every
// step to keep pushing); it changes the velocity by force * step / mass. Impulse: newton-seconds,
// changes the velocity by impulse / mass at once.
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
  ENGINE_COMPONENT(Rigidbody2D)

 public:
  Rigidbody2D();
  // A copy takes the settings and the current velocities, never the original's body.
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  // Dynamic bodies are moved by forces, gravity and contacts; kinematic ones only by their
  // velocity; static ones never move. Contacts need at least one dynamic body.
  RigidbodyType2D bodyType() const { return settings_.bodyType; }
  void bodyType(RigidbodyType2D value);
  bool isKinematic() const { return settings_.bodyType == RigidbodyType2D::Kinematic; }

  // Kilograms, whatever the size of the colliders; a value of 0 or below is refused with a log line.
  float mass() const { return settings_.mass; }
  void mass(float kilograms);
  // Multiplies the world's gravity for this body (0: floats, 2: falls twice as fast).
  float gravityScale() const { return settings_.gravityScale; }
  void gravityScale(float value);
  // Linear and angular damping, per second.
  float drag() const { return settings_.drag; }
  void drag(float value);
  float angularDrag() const { return settings_.angularDrag; }
  void angularDrag(float value);
  // No rotation from contacts or torques.
  bool freezeRotation() const { return settings_.freezeRotation; }
  void freezeRotation(bool value);

  // World units per second; setting a non-zero velocity wakes the body.
  glm::vec2 velocity() const;
  void velocity(const glm::vec2& value);
  // Degrees per second, counter-clockwise; always 0 while rotation is frozen.
  float angularVelocity() const;
  void angularVelocity(float degreesPerSecond);

  // The body's pose as the physics world has it (the transform's after each step).
  glm::vec2 position() const;
  float rotation() const;  // degrees

  void AddForce(const glm::vec2& force, ForceMode2D mode = ForceMode2D::Force);
  // Newton-metres (Force) or newton-metre-seconds (Impulse).
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // A body at rest falls asleep and costs nothing until something touches or moves it.
  bool IsAwake() const;
  void WakeUp();
  void Sleep();
  // Taking part in the simulation: created and on an active object.
  bool simulated() const;

  void OnEngineAwake() override;
  void OnEngineActiveChanged(bool active) override;
  void OnEngineDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  struct Settings {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    glm::vec2 velocity{0.0f};
    float angularVelocity = 0.0f;  // degrees per second
  };
  // What only the live component has; a copy starts without it.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    PhysicsWorld* world = nullptr;
    Transform* transform = nullptr;  // the object's, kept at hand for the per-step sync
    b2Body* body = nullptr;
    bool active = false;
    bool massDirty = false;
    bool queued = false;  // in the world's list of bodies to sync
    std::uint64_t sequence = 0;
  };

  // Shapes were added, removed or changed: the mass is spread again at the next sync.
  void MarkMassDirty();

  void CreateBody();
  void ReleaseBody();
  void ApplyMass();
  // Before a step: a transform moved by code teleports the body, keeping its velocity.
  void PushTransform();
  // After a step: the body's pose goes to the transform.
  void PullTransform();
  // The world is going away: drop every pointer into it.
  void Forget();

  Settings settings_;
  Runtime runtime_;
};

}  // namespace engine
