/*
 * Searches the parent's whole subtree, since the trail sits on the weapon and not beside the dash
 * effect, and takes the first particle system with the sword trail tag.
 */
#include "armory/dash_particles_color_control.h"

#include "engine/render/particle_system.h"
#include "vocabulary/names.h"

void DashParticlesColorControl::Awake() {
  dashPartilces = GetComponent<engine::ParticleSystem>();
  weaponParticles = nullptr;
  if (engine::Transform* parent = transform()->parent())
    for (engine::ParticleSystem* particles : parent->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
      if (particles->gameObject()->CompareTag(vocabulary::tags::kSwordTrail)) {
        weaponParticles = particles;
        break;
      }
  // Without a trail the dash particles keep their own colours.
  if (dashPartilces && weaponParticles) dashPartilces->colorOverLifetime(weaponParticles->colorOverLifetime());
}
