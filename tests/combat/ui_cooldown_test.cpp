/*
 * Checks that UICooldown shows the defence control matching the equipped weapon and drains the
 * cooldown overlays in step with the game's flags. Arena builds the fighter first and then a panel
 * whose overlays start empty. A failed defence move or a dash raises a flag on AttackSystem or
 * CharacterManager; the tests then step frames and compare the image's fill with the time elapsed,
 * until the flag drops.
 */
#include "combat/ui_cooldown.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "fighter_fixture.h"

namespace fightertest {
namespace {

class UICooldownTest : public FighterFixture {
 protected:
  // The arena with `type` equipped and the control panel; the defence controls start hidden.
  void Arena(TypeOfWeapon type, const std::string& name, float dashCooldown = 0.5f) {
    BuildArena(MakeWeapon(name, type), {"Slash1"}, dashCooldown);
    world.Step();
    attack->attackRangeX = 4.0f;
    engine::Engine& e = world.engine();
    engine::GameObject* panel = engine::CreateRectObject(e, "Controls");
    // Returns the overlay image and hands back its parent control through the pointer argument.
    // For "Block" only the control is kept, as its image is not wired to anything.
    auto overlay = [&](const char* control, engine::GameObject** object) {
      *object = engine::CreateRectObject(e, control, panel->transform());
      (*object)->SetActive(false);
      auto* image = engine::CreateRectObject(e, "Overlay", (*object)->transform())->AddComponent<engine::ui::Image>();
      image->type(engine::ui::ImageType::Filled);
      image->fillAmount(0.0f);
      return image;
    };
    cooldown = panel->AddComponent<UICooldown>();
    cooldown->dashCooldown = overlay("Dash", &dashObject);
    // Dash is switched on by hand, while the other three controls stay hidden until the weapon
    // type selects one.
    dashObject->SetActive(true);
    cooldown->parryCooldown = overlay("Parry", &parryObject);
    cooldown->evasionCooldown = overlay("Evasion", &evasionObject);
    overlay("Block", &blockObject);
    cooldown->parryCooldownObject = parryObject;
    cooldown->evasionCooldownObject = evasionObject;
    cooldown->blockObject = blockObject;
    cooldown->characterManager = characterManager;
    world.Step();
  }
  // Frames until the flag drops, at most `limit`.
  int FramesUntilDown(const bool& flag, int limit) {
    // The flag is taken by reference so that each pass sees its current value. A result equal to
    // the limit can mean that it never dropped.
    int frames = 0;
    while (flag && frames < limit) {
      world.Step();
      ++frames;
    }
    return frames;
  }

  UICooldown* cooldown = nullptr;
  engine::GameObject* dashObject = nullptr;
  engine::GameObject* parryObject = nullptr;
  engine::GameObject* evasionObject = nullptr;
  engine::GameObject* blockObject = nullptr;
};

TEST_F(UICooldownTest, TheDefenceControlFollowsTheWeaponType) {
  struct Case {
    TypeOfWeapon type;
    const char* name;
    bool parry, evasion, block;
  };
  const Case cases[] = {{TypeOfWeapon::LightSword, "LightSword_Common_1", false, false, true},
                        {TypeOfWeapon::HeavySword, "HeavySword_Common_1", false, false, true},
                        {TypeOfWeapon::Katana, "Katana_Common_1", true, false, false},
                        {TypeOfWeapon::Daggers, "Daggers_Common_1", false, true, false}};
  for (const Case& c : cases) {
    Arena(c.type, c.name);
    EXPECT_EQ(parryObject->activeSelf(), c.parry) << c.name;
    EXPECT_EQ(evasionObject->activeSelf(), c.evasion) << c.name;
    EXPECT_EQ(blockObject->activeSelf(), c.block) << c.name;
  }
}

// Pointers to members let one body test both pairs of flag and overlay.
TEST_F(UICooldownTest, DefenceOverlaysDrainInThreeSeconds) {
  struct Case {
    TypeOfWeapon type;
    const char* name;
    bool AttackSystem::*flag;
    engine::Ref<engine::ui::Image> UICooldown::*image;
  };
  const Case cases[] = {
      {TypeOfWeapon::Katana, "Katana_Common_1", &AttackSystem::parryCooldown, &UICooldown::parryCooldown},
      {TypeOfWeapon::Daggers, "Daggers_Common_1", &AttackSystem::evasionCooldown, &UICooldown::evasionCooldown}};
  for (const Case& c : cases) {
    Arena(c.type, c.name);
    AddEnemy(1.2f, true, false);
    player->DefenceMoveWrapper();  // fails: no parryable enemy
    ASSERT_TRUE(attack->*c.flag) << c.name;
    world.Step();
    engine::ui::Image* image = (cooldown->*c.image).get();
    // One frame drains 0.02 / 3 of the overlay, leaving about 0.9933.
    EXPECT_NEAR(image->fillAmount(), 1.0f - kFrame / 3.0f, 1e-4) << c.name;
    world.StepSeconds(1.0);
    const float drained = image->fillAmount();
    // A refill would put the fill back near 1 and also lengthen the total counted below.
    player->DefenceMoveWrapper();  // fails again: the overlay is not refilled
    world.Step();
    EXPECT_LT(image->fillAmount(), drained) << c.name;
    // The first three terms are the frames already stepped: one after the move, 50 for the full
    // second and one after the repeated move. The whole drain should take 3 / 0.02 = 150 frames.
    const int frames = 1 + 50 + 1 + FramesUntilDown(attack->*c.flag, 200);
    EXPECT_NEAR(frames, 150, 1) << c.name;  // 3 s of 0.02 s frames
    EXPECT_EQ(image->fillAmount(), 0.0f) << c.name;
  }
}

TEST_F(UICooldownTest, WithASwordNoDefenceOverlayMoves) {
  Arena(TypeOfWeapon::LightSword, "LightSword_Common_1");
  // Both flags are raised by hand, since a sword's defence move is a block. They must still be up
  // after a second, which shows that the drain and the clearing of the flag depend on the weapon
  // type.
  attack->parryCooldown = attack->evasionCooldown = true;
  world.StepSeconds(1.0);
  EXPECT_EQ(cooldown->parryCooldown->fillAmount(), 0.0f);
  EXPECT_EQ(cooldown->evasionCooldown->fillAmount(), 0.0f);
  EXPECT_TRUE(attack->parryCooldown && attack->evasionCooldown);
}

TEST_F(UICooldownTest, DashOverlayFollowsTheDashCooldown) {
  Arena(TypeOfWeapon::LightSword, "LightSword_Common_1", 2.0f);
  engine::ui::Image* image = cooldown->dashCooldown.get();
  characterManager->Dash();
  world.Step();
  EXPECT_NEAR(image->fillAmount(), 1.0f - kFrame / 2.0f, 1e-4);
  world.StepSeconds(1.0);
  // After 51 frames at 0.01 each the fill is 0.49; the tolerance is just over one frame's drain.
  EXPECT_NEAR(image->fillAmount(), 0.49f, 0.011f);

  world.time().timeScale(0.0f);  // paused: nothing moves
  const float paused = image->fillAmount();
  world.Step(20);
  EXPECT_EQ(image->fillAmount(), paused);
  world.time().timeScale(1.0f);

  // 100 frames make up the 2 s cooldown and 51 have run, so 49 remain. The 20 paused frames do not
  // count.
  const int frames = FramesUntilDown(characterManager->startDashCooldown, 100);
  EXPECT_NEAR(frames, 49, 1);
  EXPECT_EQ(image->fillAmount(), 0.0f);
  // The extra frames show that a finished overlay stays at 0 and does not start again.
  world.Step(10);
  EXPECT_EQ(image->fillAmount(), 0.0f);
}

}  // namespace
}  // namespace fightertest
