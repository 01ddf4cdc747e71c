/*
 * Checks which Light2D components end up in a rendered frame, how the light falloff is fitted, and
 * what a lit or unlit material reports. The light tests build a scene, change components or
 * objects, and call Frame() again to see the new list of lights. The falloff and material tests
 * need no world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/light_2d.h"
#include "engine/render/material.h"
#include "render_world.h"

using namespace engine;

namespace {

TEST(Light2DTest, ShinesWhileEnabledOnAnActiveObject) {
  RenderWorld world;
  Light2D* torch = nullptr;
  Light2D* lamp = nullptr;
  GameObject* lights = nullptr;
  world.Build([&](Engine& e) {
    lights = e.CreateObject("Lights");
    torch = e.CreateObject("Torch", lights->transform())->AddComponent<Light2D>();
    torch->transform()->position({-2, 1, 0});
    torch->color({1, 0.5f, 0.2f});
    torch->intensity(2);
    torch->radius(3);
    lamp = e.CreateObject("Lamp", lights->transform())->AddComponent<Light2D>();
  });
  ASSERT_EQ(world.Frame().lights.size(), 2u);
  // Taken as a copy, so the checks below do not depend on the list that later frames build.
  const PointLight first = world.Frame().lights[0];
  EXPECT_EQ(first.position, glm::vec2(-2, 1));
  EXPECT_EQ(first.color, glm::vec3(1, 0.5f, 0.2f));
  EXPECT_EQ(first.intensity, 2.0f);
  EXPECT_EQ(first.radius, 3.0f);

  lamp->enabled(false);
  EXPECT_EQ(world.Frame().lights.size(), 1u);
  EXPECT_FALSE(lamp->shining());
  // The lamp is still disabled here, so only the torch can go out: its own component stays
  // enabled, but its parent is now inactive.
  lights->SetActive(false);
  EXPECT_EQ(world.Frame().lights.size(), 0u);
  EXPECT_FALSE(torch->shining());
  lights->SetActive(true);
  lamp->enabled(true);
  EXPECT_EQ(world.Frame().lights.size(), 2u);
}

TEST(Light2DTest, AFrameCarriesAtMostTheShadersNumberOfLights) {
  RenderWorld world;
  world.Build([&](Engine& e) {
    // Twelve lights test the limit only while kMaxLights is below twelve; raise this number along
    // with it.
    for (int i = 0; i < 12; ++i) e.CreateObject("Light")->AddComponent<Light2D>();
  });
  EXPECT_EQ(world.Frame().lights.size(), RenderSystem::kMaxLights);
}

TEST(Light2DTest, TheFalloffPolynomialFollowsThePowerCurve) {
  const struct {
    float falloff;
    float tolerance;
  } cases[] = {{1.0f, 1e-4f}, {1.4f, 0.004f}, {2.0f, 1e-4f}, {2.5f, 0.002f}, {3.0f, 1e-4f}, {4.0f, 1e-4f}};
  for (const auto& c : cases) {
    const glm::vec4 k = FalloffPolynomial(c.falloff);
    float worst = 0.0f;
    for (int i = 0; i <= 200; ++i) {
      const float t = float(i) / 200.0f;
      // Evaluates k.x*t + k.y*t^2 + k.z*t^3 + k.w*t^4. Without a constant term the result is 0 at
      // t = 0, and the clamp keeps a fitted curve from dipping below zero.
      const float fitted = std::max(t * (k.x + t * (k.y + t * (k.z + t * k.w))), 0.0f);
      worst = std::max(worst, std::abs(fitted - std::pow(t, c.falloff)));
    }
    EXPECT_LE(worst, c.tolerance) << "falloff " << c.falloff;
  }
}

TEST(MaterialTest, LitAndUnlitMaterialsAreSharedByPointer) {
  const MaterialPtr lit = Material::MakeLit("CastleLit", glm::vec3(0.1f, 0.1f, 0.2f));
  const MaterialPtr plain = Material::MakeUnlit("Default");
  EXPECT_TRUE(lit->lit());
  EXPECT_FALSE(plain->lit());
  EXPECT_EQ(lit->ambient, glm::vec3(0.1f, 0.1f, 0.2f));
}

}  // namespace
