// The fighter's dash streaks take the colours of the equipped weapon's trail in every arena, and
// keep their own when the fighter holds no weapon with a trail.

#include <gtest/gtest.h>

#include "armory/dash_particles_color_control.h"
#include "engine/render/particle_system.h"
#include "game_test_world.h"

namespace gametest {
namespace {

// Picks the first particle system tagged "SwordTrail" at or below the holder, or null if there is
// none. The tag matters because the fighter also carries the dash's own particle system.
engine::ParticleSystem* Trail(engine::GameObject* holder) {
  for (engine::ParticleSystem* p : holder->GetComponentsInChildren<engine::ParticleSystem>(true))
    if (p->gameObject()->CompareTag("SwordTrail")) return p;
  return nullptr;
}

TEST(DashColoursTest, TheDashTakesTheEquippedWeaponsTrailGradient) {
  GameTestWorld w;
  struct Case {
    const char* type;
    int index;
    ArenaKind arena;
  };
  const Case cases[] = {{"Katana", 2, ArenaKind::Forest}, {"HeavySword", 0, ArenaKind::Cave},
                        {"Daggers", 1, ArenaKind::Castle}, {"LightSword", 3, ArenaKind::Forest}};
  // All cases share one world, so each arena opened must take up the weapon just stored and not
  // keep the colours of the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    engine::GameObject* weapon = w.Weapon(c.type, c.index);
    ASSERT_TRUE(weapon);
    w.StoreEquipped(weapon);
    w.OpenArena(c.arena, true);
    w.world.Step();
    engine::GameObject* fighter = w.Fighter();
    ASSERT_TRUE(fighter);
    engine::Transform* dash = fighter->transform()->Find("DashParticles");
    ASSERT_TRUE(dash);
    ASSERT_TRUE(dash->gameObject()->GetComponent<DashParticlesColorControl>());
    const engine::ParticleSystem* streaks = dash->gameObject()->GetComponent<engine::ParticleSystem>();
    const engine::ParticleSystem* trail = Trail(fighter);
    ASSERT_TRUE(streaks && trail);
    EXPECT_EQ(streaks->colorOverLifetime().colorKeys(), trail->colorOverLifetime().colorKeys());
    EXPECT_EQ(streaks->colorOverLifetime().alphaKeys(), trail->colorOverLifetime().alphaKeys());
    // Matching the trail in the hand is not enough, since both could come from another weapon.
    // Comparing with the stored weapon's trail ties the streaks to the one equipped in this case.
    EXPECT_EQ(streaks->colorOverLifetime().colorKeys(), Trail(weapon)->colorOverLifetime().colorKeys());
  }
}

TEST(DashColoursTest, WithoutATrailTheDashKeepsItsOwnColours) {
  GameTestWorld w;
  engine::GameObject* dash = nullptr;
  // A single colour key and a single alpha key, chosen so that a replaced gradient shows up in the
  // comparison.
  engine::Gradient own({{glm::vec3(0.1f, 0.2f, 0.3f), 0.0f}}, {{0.5f, 0.0f}});
  w.world.Build([&](engine::Engine& e) {
    engine::GameObject* root = e.CreateObject("Fighter");
    engine::GameObject* hand = e.CreateObject("r_palm", root->transform());
    // A particle system without the tag sits under the hand, so the test also fails if the control
    // takes colours from any particle system it finds.
    e.CreateObject("NotATrail", hand->transform())->AddComponent<engine::ParticleSystem>();
    dash = e.CreateObject("DashParticles", root->transform());
    // The gradient is set before the control is added, so it is already there whenever the control
    // first runs.
    dash->AddComponent<engine::ParticleSystem>()->colorOverLifetime(own);
    dash->AddComponent<DashParticlesColorControl>();
  });
  w.world.Step();
  EXPECT_EQ(dash->GetComponent<engine::ParticleSystem>()->colorOverLifetime().colorKeys(), own.colorKeys());
}

}  // namespace
}  // namespace gametest
