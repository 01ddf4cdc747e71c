/*
 * Checks that ParticlesScaleManager sets its object's scale from the static
 * CharacterManager::facingRight, giving x the sign of the facing, and leaves the scale alone in a
 * world without a CharacterManager. The flag belongs to the class, so the tests write it directly
 * and step one frame for the effect to follow.
 */
#include "scenery/particles_scale_manager.h"

#include <gtest/gtest.h>

#include "combat/character_manager.h"
#include "scenery_world.h"

using engine::Engine;
using engine::GameObject;

namespace {

struct FacingCase {
  const char* name;
  bool facingRight;
  glm::vec3 expectedScale;
};

class ParticlesScaleManagerTest : public ::testing::TestWithParam<FacingCase> {};

TEST_P(ParticlesScaleManagerTest, MirrorsToThePlayersFacing) {
  const FacingCase& c = GetParam();
  SceneryWorld world;
  GameObject* effect = nullptr;
  world.Build([&](Engine& e) {
    e.CreateObject("Character")->AddComponent<CharacterManager>();
    effect = e.CreateObject("DashParticles");
    // No component matches an expected one, so the test shows that the whole scale is replaced,
    // not just the sign of x.
    effect->transform()->localScale({0.5f, 2.0f, 3.0f});
    effect->AddComponent<ParticlesScaleManager>();
  });
  // This frame runs before the flag is written, so start-up work done in it cannot overwrite the
  // case's value.
  world.Step();
  CharacterManager::facingRight = c.facingRight;
  world.Step();
  EXPECT_EQ(effect->transform()->localScale(), c.expectedScale);
  // And back, every frame.
  CharacterManager::facingRight = !c.facingRight;
  world.Step();
  // The flag was flipped, so Right goes from 1 to -1 and Left from -1 to 1.
  EXPECT_EQ(effect->transform()->localScale().x, -c.expectedScale.x);
}

INSTANTIATE_TEST_SUITE_P(Facing, ParticlesScaleManagerTest,
                         ::testing::Values(FacingCase{"Right", true, {1, 1, 1}}, FacingCase{"Left", false, {-1, 1, 1}}),
                         [](const ::testing::TestParamInfo<FacingCase>& info) { return info.param.name; });

TEST(ParticlesScaleManagerNoPlayerTest, WithoutFighterLeavesScale) {
  SceneryWorld world;
  GameObject* effect = nullptr;
  world.Build([&](Engine& e) {
    effect = e.CreateObject("Sparks");
    effect->transform()->localScale({0.5f, 2.0f, 3.0f});
    effect->AddComponent<ParticlesScaleManager>();
  });
  world.Step(3);
  EXPECT_EQ(effect->transform()->localScale(), glm::vec3(0.5f, 2.0f, 3.0f));
}

}  // namespace
