// Long blades stay above the floor through every combo, however the clips swing them.

#include <gtest/gtest.h>

#include <string>

#include "combat/attack_system.h"
#include "content/fighters/blade_clearance.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game_test_world.h"

using gametest::GameTestWorld;

namespace {

TEST(BladeClearanceTest, NoSwingOfAnyWeaponPassesThroughTheFloor) {
  // Three combos repeat one swipe and three mix them, so blades are also followed from one kind of
  // swing into another.
  const char* swipes[][3] = {{"Up", "Up", "Up"},
                             {"Down", "Down", "Down"},
                             {"LeftOrRight", "LeftOrRight", "LeftOrRight"},
                             {"Up", "Down", "LeftOrRight"},
                             {"Down", "Up", "Up"},
                             {"LeftOrRight", "Up", "Down"}};
  for (const char* type : {"HeavySword", "LightSword", "Katana"}) {
    SCOPED_TRACE(type);
    GameTestWorld w;
    ASSERT_TRUE(w.content);
    w.StoreEquipped(w.Weapon(type));
    w.OpenArena(ArenaKind::Forest, true);
    w.world.Step(5);
    auto* clearance = w.Fighter()->GetComponentInChildren<content::fighters::BladeClearance>();
    ASSERT_NE(clearance, nullptr);
    // Every height below is measured from groundY, so the test stops here if no ground was found.
    ASSERT_TRUE(clearance->hasGround());
    auto* blade = AttackSystem::Instance()->gameObject()->GetComponent<engine::SpriteRenderer>();
    // The blade's sprite extends along its local y axis, so the top of its bounds is the tip,
    // which TransformPoint then carries into the world.
    const float length = blade->sprite()->bounds().max().y;
    float lowest = 100.0f;
    std::string where;
    for (const auto& combo : swipes) {
      for (const char* swipe : combo) {
        w.QueueSwipe(swipe);
        // Each swipe is followed for 25 frames, and the lowest tip over all combos is kept with
        // its state. The 90 frames after a combo are not measured; they let it lapse before the
        // next.
        for (int frame = 0; frame < 25; ++frame) {
          w.world.Step(1);
          const float tip = blade->transform()->TransformPoint({0.0f, length, 0.0f}).y - clearance->groundY();
          if (tip < lowest) {
            lowest = tip;
            where = w.FighterAnimator()->GetCurrentStateInfo(0).name;
          }
        }
      }
      w.world.Step(90);
    }
    // A lowest tip of -0.05 is reported as 0.05 units into the floor.
    EXPECT_GT(lowest, 0.0f) << "the tip went " << -lowest << " units into the floor in " << where;
  }
}

}  // namespace
