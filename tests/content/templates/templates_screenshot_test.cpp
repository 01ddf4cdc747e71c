/*
 * Renders the weapon, coin and effect templates through a real desktop shell and saves three
 * pictures for a person to look at. One test goes through the stages in order: an arena scene
 * captured wide, the same scene captured closer with fresh hit effects, then a menu scene with the
 * rarer weapons. Spawns are timed in frames before each capture so that every effect is caught
 * part-way. The assertions cover the shell, the saved files and the log, not the look of the
 * pictures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "support/output_folder.h"
#include "armory/weapon_effects_manager.h"
#include "content/templates/effect_templates.h"
#include "content/templates/enemy_weapon_templates.h"
#include "content/templates/weapon_templates.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/backends/headless/test_world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "shipped_tables.h"
#include "support/virtual_display.h"
#include "support/game_world.h"

namespace content::templates {
namespace {

using vocabulary::Rarity;

std::string ShotPath(const std::string& name) { return testsupport::OutputPath(name + ".png"); }

// Angles are in degrees and default to no turn.
engine::GameObject* Spawn(engine::Engine& e, const engine::GameObject* original, glm::vec3 at, glm::vec3 euler = {}) {
  return e.Instantiate(original, at, engine::Transform::EulerToQuat(euler));
}

// One frame with the first weapon of every type and rarity in a row, the enemies' three weapons,
// a swinging blade with its trail, the coin, a stain, and each effect part-way through, saved
// to look at.
TEST(TemplatesScreenshotTest, WeaponsCoinAndEffectsInOneFrame) {
  // A machine that cannot show a window skips the test instead of failing it; the same goes for
  // the GL context below.
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  GameWorld world;
  world.engine().AddSystem<engine::RenderSystem>();
  world.engine().AddSystem<engine::Input>();
  engine::DesktopShellOptions options;
  options.vsync = false;
  // Time advances by a fixed sixtieth of a second per frame however fast the frames run, so the
  // frame counts below are also ages: 24 frames are 0.4 seconds.
  options.fixedFrameTime = 1.0f / 60.0f;
  engine::DesktopShell shell(world.engine(), options);
  if (!shell.Open()) GTEST_SKIP() << "no GL 3.3 context on this display";

  const auto& tables = testing::ShippedTables();
  const WeaponTemplates weapons = BuildWeaponTemplates(world.engine(), tables);
  const EnemyWeaponTemplates enemyWeapons = BuildEnemyWeaponTemplates(world.engine(), tables);
  const EffectTemplates effects = BuildEffectTemplates(world.engine());

  // Both are filled in by the build callback below and used after it. They point into the arena
  // scene, so they must not be used once the menu scene replaces it.
  engine::Transform* swing = nullptr;
  engine::Camera* camera = nullptr;
  world.Build(
      [&](engine::Engine& e) {
        engine::GameObject* cam = e.CreateObject("Main Camera");
        cam->tag(engine::Camera::kMainCameraTag);
        cam->transform()->position({0.0f, 0.0f, -10.0f});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize(4.0f);
        camera->backgroundColor({0.16f, 0.18f, 0.22f, 1.0f});
        engine::GameObject* ground = e.CreateObject("Ground");
        ground->transform()->position({0.0f, -3.4f, 0.0f});
        // Centred at -3.4 and 1.2 high, the ground has its surface at y = -2.8, which is the
        // height the stains are placed at.
        ground->transform()->localScale({16.0f, 1.2f, 1.0f});
        auto* groundRenderer = ground->AddComponent<engine::SpriteRenderer>();
        groundRenderer->sprite(engine::Sprite::FromTexture(engine::kWhiteTexture, 1, 1, glm::vec2(0.5f), 1.0f));
        groundRenderer->color({0.24f, 0.2f, 0.17f, 1.0f});
        groundRenderer->sortingOrder(-10);
        ground->AddComponent<engine::BoxCollider2D>();

        // Types in armory order, each in its four rarities.
        float x = -6.6f;
        // Sixteen slots 0.88 apart run from x = -6.6 to 6.6. The step is taken even when a type
        // has no weapon of that rarity, which leaves a gap and keeps the later weapons in their
        // columns.
        for (int type = 0; type < 4; ++type)
          for (int rarity = 0; rarity < 4; ++rarity) {
            const auto list = tables.weapons.List(type, Rarity(rarity));
            if (!list.empty()) Spawn(e, weapons.Find(list.front()->objectName), {x, 0.6f, 0.0f});
            x += 0.88f;
          }
        Spawn(e, enemyWeapons.lightSword.get(), {-6.2f, -2.2f, 0.0f});
        Spawn(e, enemyWeapons.heavySword.get(), {-5.5f, -2.2f, 0.0f});
        Spawn(e, enemyWeapons.daggers.get(), {-4.8f, -2.2f, 0.0f});

        engine::GameObject* blade = Spawn(e, weapons.Find("Katana_Legendary_1"), {5.6f, -2.0f, 0.0f});
        // With the manager off, the test alone decides about the trail: it looks two levels down
        // for the tagged objects and switches them on.
        blade->GetComponent<WeaponEffectsManager>()->enabled(false);
        for (engine::Transform* group : blade->transform()->children())
          for (engine::Transform* child : group->children())
            if (child->gameObject()->CompareTag("SwordTrail")) child->gameObject()->SetActive(true);
        swing = blade->transform();

        Spawn(e, effects.coin.get(), {-3.8f, -1.0f, 0.0f});
        Spawn(e, effects.bloodStains[0].get(), {-2.6f, -2.8f, 0.0f});
        Spawn(e, effects.bloodStains[3].get(), {3.8f, -2.8f, 0.0f});
      },
      "ArenaForest");

  const int frames = 40;
  for (int i = 0; i < frames; ++i) {
    // Swings from 60 degrees down to -99.5 over 30 frames, then starts again. The loop ends at i =
    // 39, which is step 9 of the second swing, at 10.5 degrees, so the trail is drawn in
    // mid-movement.
    swing->localEulerAngles({0.0f, 0.0f, 60.0f - 5.5f * float(i % 30)});
    engine::Engine& e = world.engine();
    // Counting back from the end sets the age at capture. An effect spawned at frames - 24 runs
    // through 24 frames of this loop, and the sparks, which come last, through 4.
    if (i == frames - 24) Spawn(e, effects.deathBurst.get(), {0.6f, -2.6f, 0.0f}, {-90, 0, 0});
    if (i == frames - 10) Spawn(e, effects.bloodSpray.get(), {-2.0f, -1.6f, 0.0f});
    if (i == frames - 10) Spawn(e, effects.bloodSpray.get(), {-0.9f, -1.6f, 0.0f}, {0, -180, 0});
    if (i == frames - 8) Spawn(e, effects.bloodBurst.get(), {2.0f, -1.6f, 0.0f});
    if (i == frames - 4) Spawn(e, effects.sparks.get(), {3.6f, -1.4f, 0.0f});
    ASSERT_TRUE(shell.Frame());
  }
  // The request applies to the next frame, so it has to come before the Frame call that draws and
  // saves it.
  shell.CaptureNextFrame(ShotPath("templates"));
  ASSERT_TRUE(shell.Frame());
  EXPECT_TRUE(shell.lastScreenshotSaved());
  ASSERT_EQ(shell.lastCapture().Width(), 1280);

  // Closer: the hit effects a few frames in, the sprays flying apart from between them.
  camera->orthographicSize(1.6f);
  camera->transform()->position({0.0f, -1.8f, -10.0f});
  // A second and a half passes so the first round of effects can play on before new ones are
  // spawned.
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(shell.Frame());
  engine::Engine& e = world.engine();
  // The left spray is turned half about and the right one is not, so they leave in opposite
  // directions from a gap of 0.6.
  Spawn(e, effects.bloodSpray.get(), {-1.7f, -1.5f, 0.0f}, {0, -180, 0});
  Spawn(e, effects.bloodSpray.get(), {-1.1f, -1.5f, 0.0f});
  Spawn(e, effects.bloodBurst.get(), {0.9f, -1.5f, 0.0f});
  // The sparks are spawned six frames after the sprays and three before the capture request, so
  // each is caught at an age of its own.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(shell.Frame());
  Spawn(e, effects.sparks.get(), {2.0f, -1.2f, 0.0f});
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(shell.Frame());
  shell.CaptureNextFrame(ShotPath("templates_hits"));
  ASSERT_TRUE(shell.Frame());
  EXPECT_TRUE(shell.lastScreenshotSaved());

  // The armory look: the menus show the stronger glow and, for epic and legendary, the sparkle.
  world.Build(
      [&](engine::Engine& e) {
        engine::GameObject* cam = e.CreateObject("Main Camera");
        cam->tag(engine::Camera::kMainCameraTag);
        cam->transform()->position({0.0f, 0.0f, -10.0f});
        auto* menuCamera = cam->AddComponent<engine::Camera>();
        menuCamera->orthographicSize(2.5f);
        menuCamera->backgroundColor({0.1f, 0.1f, 0.13f, 1.0f});
        float x = -3.8f;
        // Rarities start at 2 here, giving eight slots 1.08 apart from x = -3.8 to 3.76.
        for (int type = 0; type < 4; ++type)
          for (int rarity = 2; rarity < 4; ++rarity) {
            const auto list = tables.weapons.List(type, Rarity(rarity));
            if (!list.empty()) Spawn(e, weapons.Find(list.front()->objectName), {x, -1.0f, 0.0f});
            x += 1.08f;
          }
      },
      "MainMenu");
  for (int i = 0; i < 90; ++i) ASSERT_TRUE(shell.Frame());
  shell.CaptureNextFrame(ShotPath("templates_armory"));
  ASSERT_TRUE(shell.Frame());
  EXPECT_TRUE(shell.lastScreenshotSaved());

  // Checked last, so the pictures are already saved when a line fails the test. Only errors count,
  // and ADD_FAILURE does not stop the loop, so each one is reported.
  for (const engine::LogLine& line : world.log().Captured())
    if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
}

}  // namespace
}  // namespace content::templates
