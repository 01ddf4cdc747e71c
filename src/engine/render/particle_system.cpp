/*
 * Spawns, moves and retires particles, then turns the living ones into quads. Simulate removes
 * expired particles before it emits, so a new particle first moves in the following step. Timed
 * emission walks the cycle clock in spans, and both it and Emit go through EmitOne, which holds
 * the cap. Play, Stop and the end of a non-looping cycle only change flags and the clock; the stop
 * action waits until Simulate finds the list empty.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
// Rate emission over many frames must not lose a particle to rounding (10 per second for 60
// frames of 1/60 s is exactly 10).
constexpr double kCarryEpsilon = 1e-4;

float Draw(Random& random, const MinMaxFloat& range) {
  return range.min == range.max ? range.min : random.Range(range.min, range.max);
}
}  // namespace

// Copies settings only: particles, clock, play flags and registration start at their defaults, so
// a copy of a running effect begins idle.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      DrawSource(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      simulationSpace(other.simulationSpace),
      stopAction(other.stopAction),
      maxParticles(other.maxParticles),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shape(other.shape),
      shapeAngle(other.shapeAngle),
      shapeRadius(other.shapeRadius),
      sprite(other.sprite),
      sortingLayer(other.sortingLayer),
      sortingOrder(other.sortingOrder),
      material(other.material),
      blend(other.blend),
      colorOverLifetime_(other.colorOverLifetime_),
      colorOverLifetimeEnabled_(other.colorOverLifetimeEnabled_) {}

ParticleSystem::~ParticleSystem() {
  if (registeredWith_) {
    registeredWith_->RemoveDrawSource(this);
    registeredWith_->RemoveParticleSystem(this);
  }
}

void ParticleSystem::OnEngineActiveChanged(bool active) {
  if (active && !registeredWith_) {
    registeredWith_ = RenderSystem::Of(engine());
    if (registeredWith_) {
      registeredWith_->AddDrawSource(this);
      registeredWith_->AddParticleSystem(this);
    }
    // Switching an effect on starts it afresh, as spawning one does.
    if (playOnAwake) {
      Clear();
      // Play returns early for a system that is already emitting, so this flag is dropped first to
      // make the clock and the carry restart.
      playing_ = false;
      Play();
    }
  } else if (!active && registeredWith_) {
    registeredWith_->RemoveDrawSource(this);
    registeredWith_->RemoveParticleSystem(this);
    registeredWith_ = nullptr;
  }
}

void ParticleSystem::colorOverLifetime(const Gradient& gradient) {
  colorOverLifetime_ = gradient;
  colorOverLifetimeEnabled_ = true;
}

void ParticleSystem::Play() {
  // A non-looping system past its duration is still playing but no longer emitting, so Play starts
  // a new cycle and the particles in flight stay.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  awaitingEnd_ = false;
  time_ = 0.0;
  emitCarry_ = 0.0;
}

void ParticleSystem::Stop() {
  if (!playing_ && !emitting_) return;
  playing_ = false;
  emitting_ = false;
  // The stop action runs in a later Simulate, even if no particle is left now.
  awaitingEnd_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
  return simulationSpace == SimulationSpace::Local ? transform()->localToWorldMatrix() : glm::mat4(1.0f);
}

void ParticleSystem::Simulate(float deltaTime) {
  if (deltaTime <= 0.0f) return;

  glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // Local particles are stored in the object's axes, so world-down gravity is turned into them;
  // otherwise a rotated emitter would pull its particles sideways.
  if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform()->rotation()) * gravity;
  for (Particle& p : particles_) {
    p.age += deltaTime;
    p.velocity += gravity * deltaTime;
    p.position += p.velocity * deltaTime;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  if (emitting_) {
    double from = time_;
    double to = time_ + double(deltaTime);
    const double cycle = double(duration);
    if (looping && cycle > 0.0) {
      // With a duration of 5, a step of 0.3 from 4.9 emits over 4.9 to 5, then over 0 to 0.2. A
      // step longer than the cycle goes round several times, so no burst is skipped.
      while (to >= cycle) {
        EmitOverCycleSpan(from, cycle);
        to -= cycle;
        from = 0.0;
      }
      EmitOverCycleSpan(from, to);
      time_ = to;
    } else {
      // A looping system with zero duration also comes here: its span is empty and emission ends
      // at once, where the loop above would never finish.
      EmitOverCycleSpan(from, std::min(to, cycle));
      time_ = std::min(to, cycle);
      if (to >= cycle) {
        emitting_ = false;
        awaitingEnd_ = true;
      }
    }
  }

  // Particles added by Emit after the end also hold the stop action back until they die.
  if (awaitingEnd_ && !emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::EmitOverCycleSpan(double from, double to) {
  if (to <= from) return;
  emitCarry_ += double(rateOverTime) * (to - from);
  const int count = int(std::floor(emitCarry_ + kCarryEpsilon));
  // At 10 per second, a step of 0.25 s owes 2.5: two are emitted and 0.5 is carried, so the next
  // step emits three. The epsilon can round the count up past the carry, hence the floor at zero.
  emitCarry_ = std::max(0.0, emitCarry_ - count);
  Emit(count);
  for (const ParticleBurst& burst : bursts)
    for (int cycle = 0; cycle < std::max(1, burst.cycles); ++cycle) {
      const double at = double(burst.time) + double(cycle) * double(burst.interval);
      // The span includes its start but not its end, so a burst on the border of two steps fires
      // once. One set at or after the cycle's end does not fire.
      if (at >= from && at < to) Emit(burst.count);
    }
}

void ParticleSystem::EmitOne() {
  // Particles over the cap are dropped, not postponed.
  if (int(particles_.size()) >= maxParticles) return;
  Random& random = engine().random();
  Particle p;
  // The lower bound keeps the division by lifetime in CollectDrawItems valid.
  p.lifetime = std::max(1e-4f, Draw(random, startLifetime));
  const float speed = Draw(random, startSpeed);
  p.size = Draw(random, startSize);
  p.color = glm::mix(startColor.min, startColor.max, random.value());

  const float phi = random.Range(0.0f, glm::two_pi<float>());
  const glm::vec3 around(std::cos(phi), std::sin(phi), 0.0f);
  glm::vec3 direction = around;
  glm::vec3 position(0.0f);
  switch (shape) {
    case ParticleShape::Point:
      break;
    case ParticleShape::Circle:
      // The square root spreads particles evenly over the disc: a quarter of its area lies within
      // half the radius, and a draw of 0.25 gives exactly 0.5.
      position = around * (shapeRadius * std::sqrt(random.value()));
      break;
    case ParticleShape::Cone: {
      // Particles from the rim leave at the full angle, those from the centre along the axis.
      const float reach = std::sqrt(random.value());
      position = around * (shapeRadius * reach);
      const float tilt = glm::radians(shapeAngle) * reach;
      direction = glm::vec3(around.x * std::sin(tilt), around.y * std::sin(tilt), std::cos(tilt));
      break;
    }
  }
  p.velocity = direction * speed;
  p.position = position;
  if (simulationSpace == SimulationSpace::World) {
    // World particles take the object's transform once, at birth, and do not follow it afterwards.
    // Velocity gets the rotation alone, so the object's scale does not change the speed.
    p.position = glm::vec3(transform()->localToWorldMatrix() * glm::vec4(position, 1.0f));
    p.velocity = transform()->rotation() * p.velocity;
  }
  particles_.push_back(p);
}

void ParticleSystem::Finish() {
  awaitingEnd_ = false;
  playing_ = false;
  switch (stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      gameObject()->SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      engine().Destroy(gameObject());
      break;
  }
}

void ParticleSystem::CollectDrawItems(DrawList& list, const RenderContext&) {
  if (particles_.empty()) return;
  const glm::mat4 toWorld = SimulationToWorld();
  float sizeScale = 1.0f;
  if (simulationSpace == SimulationSpace::Local) {
    const glm::vec3 scale = glm::abs(transform()->lossyScale());
    // Quads stay square under uneven scale by using the mean: scales of 2 and 4 enlarge them by 3.
    sizeScale = 0.5f * (scale.x + scale.y);
  }
  // All particles sort at the object's depth; their own z is not used.
  const float depth = transform()->position().z;
  const UvRect uv = sprite ? sprite->uv : UvRect{0, 0, 1, 1};
  const TextureId texture = sprite ? sprite->texture : kWhiteTexture;
  for (const Particle& p : particles_) {
    const glm::vec4 world = toWorld * glm::vec4(p.position, 1.0f);
    const float half = 0.5f * p.size * sizeScale;
    glm::vec4 color = p.color;
    if (colorOverLifetimeEnabled_) color *= colorOverLifetime_.Evaluate(p.age / p.lifetime);
    DrawItem item = DrawList::Quad(glm::vec2(world) - half, glm::vec2(world) + half, {uv.u0, uv.v0},
                                   {uv.u1, uv.v1}, color, texture);
    item.sortingLayer = sortingLayer;
    item.order = sortingOrder;
    item.depth = depth;
    item.material = material.get();
    item.blend = blend;
    list.Add(std::move(item));
  }
}

}  // namespace engine
