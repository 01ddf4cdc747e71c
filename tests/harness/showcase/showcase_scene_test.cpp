/*
 * Builds the showcase scene in a headless engine and checks that it draws and answers a press.
 * Scripted input is fed in before each frame, so queued presses play out as the world steps, and
 * the button's label shows whether the press arrived.
 */
#include <gtest/gtest.h>

#include "harness/showcase/showcase_scene.h"
#include "engine/backends/headless/test_world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

TEST(ShowcaseScene, BuildsRunsAndItsButtonCountsPresses) {
  engine::TestWorld world;
  engine::Engine& e = world.engine();
  auto* input = e.AddSystem<engine::Input>();
  // The UI and the renderer are given the same size, so layout and drawing agree.
  e.AddSystem<engine::ui::UiSystem>(e)->screenSize({1280, 720});
  e.AddSystem<engine::ui::EventSystem>();
  e.AddSystem<engine::RenderSystem>(engine::Screen{1280, 720});
  engine::ScriptedInput script(*input);
  world.runner().OnBeforeFrame([&](auto) { script.Feed(); });
  RegisterShowcaseScene(e);
  ASSERT_TRUE(e.OpenScene(kShowcaseScene));
  world.Step(60);
  EXPECT_FALSE(world.log().HasErrors());
  EXPECT_GT(engine::RenderSystem::Of(e)->lastDrawList().items().size(), 50u) << "sprites, sparks, glyphs";

  // The button sits in the bottom-right corner; press and release on its middle.
  engine::GameObject* button = e.Find("Button");
  ASSERT_NE(button, nullptr);
  glm::vec3 corners[4];
  static_cast<engine::RectTransform*>(button->transform())->GetWorldCorners(corners);
  // Opposite corners average to the middle: (1000, 40) and (1200, 100) would give (1100, 70).
  const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
  script.Press(0, {centre.x, centre.y});
  script.Release(0);
  world.Step(3);
  auto* label = e.Find("Label")->GetComponent<engine::ui::Text>();
  EXPECT_EQ(label->text(), "Pressed 1 · Нажато 1");
}
