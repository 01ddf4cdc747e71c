#pragma once
// A particle effect on a scene object: blood, sparks, dust, the dash trail. It emits over time
// and in bursts from a point, a circle or a cone, moves particles with their start speed and
// gravity, fades them through a colour-over-lifetime gradient, and draws them as camera-facing
// quads. Simulation runs in the animation stage on scaled time (RenderSystem::Animate).
//
// Emission shapes live in the object's local space: Point and Circle emit in the local x-y plane;
// Cone emits around the local +z axis, so an emitter turned -90 degrees about x sprays upward
// (+y) and an unturned cone sprays into the depth, which the orthographic camera sees as a spot.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/draw_source.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"

namespace engine {

class RenderSystem;

// A value drawn uniformly between min and max for each particle (equal ends: a constant).
struct MinMaxFloat {
  float min = 0.0f;
  float max = 0.0f;
  MinMaxFloat() = default;
  MinMaxFloat(float constant) : min(constant), max(constant) {}
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

// A colour drawn between two colours (each channel by one shared factor).
struct MinMaxColor {
  glm::vec4 min{1.0f};
  glm::vec4 max{1.0f};
  MinMaxColor() = default;
  MinMaxColor(const glm::vec4& constant) : min(constant), max(constant) {}
  MinMaxColor(const glm::vec4& lo, const glm::vec4& hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;
  int cycles = 1;          // how many times it fires, `interval` apart
  float interval = 0.01f;  // seconds
};

enum class ParticleShape { Point, Circle, Cone };
enum class SimulationSpace { Local, World };
enum class ParticleStopAction { None, Disable, Destroy };

struct Particle {
  glm::vec3 position{0.0f};  // in the simulation space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  glm::vec4 color{1.0f};
};

class ParticleSystem : public Component, public DrawSource {
  ENGINE_COMPONENT(ParticleSystem)

 public:
  static constexpr float kGravity = 9.81f;  // world units per second squared, downward

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);
  ~ParticleSystem() override;

  // Main settings. Seconds of game time, world units.
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  MinMaxFloat startLifetime{5.0f};
  MinMaxFloat startSpeed{5.0f};
  MinMaxFloat startSize{1.0f};
  MinMaxColor startColor;
  float gravityModifier = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  ParticleStopAction stopAction = ParticleStopAction::None;
  int maxParticles = 1000;

  // Emission: particles per second while playing, and bursts at set times of each cycle.
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;

  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;  // degrees from the cone's axis
  float shapeRadius = 1.0f;  // of the circle or the cone's base; 0 emits from the centre

  // Drawing. A null sprite draws plain squares.
  SpritePtr sprite;
  int sortingLayer = 0;
  int sortingOrder = 0;
  MaterialPtr material;
  BlendMode blend = BlendMode::Alpha;

  // The start colour is multiplied by this gradient over each particle's life, while enabled.
  const Gradient& colorOverLifetime() const { return colorOverLifetime_; }
  // Replaces the gradient and enables it.
  void colorOverLifetime(const Gradient& gradient);
  bool colorOverLifetimeEnabled() const { return colorOverLifetimeEnabled_; }
  void colorOverLifetimeEnabled(bool value) { colorOverLifetimeEnabled_ = value; }

  // Starts emitting from the beginning of a cycle; a system already playing goes on as it is.
  void Play();
  // Stops emitting; particles in flight live out their lifetimes.
  void Stop();
  // Removes every particle at once.
  void Clear();
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // From Play until Stop, or until a non-looping system's duration has passed and its last
  // particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return float(time_); }

  // Advances by deltaTime seconds of scaled time; the render system calls it once per frame.
  void Simulate(float deltaTime);

  void CollectDrawItems(DrawList& list, const RenderContext& context) override;
  void OnEngineActiveChanged(bool active) override;

 private:
  void EmitOverCycleSpan(double from, double to);
  void EmitOne();
  void Finish();
  glm::mat4 SimulationToWorld() const;

  Gradient colorOverLifetime_;
  bool colorOverLifetimeEnabled_ = false;
  std::vector<Particle> particles_;
  double time_ = 0.0;
  double emitCarry_ = 0.0;  // fraction of a particle owed by rate-over-time emission
  bool playing_ = false;
  bool emitting_ = false;
  bool awaitingEnd_ = false;  // emission is over; the stop action comes with the last particle
  RenderSystem* registeredWith_ = nullptr;
};

}  // namespace engine
