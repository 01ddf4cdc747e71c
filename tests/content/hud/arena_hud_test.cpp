/*
 * Drives a freshly built arena HUD with scripted fingers and checks what the match and the screen
 * show in return. Touches queued on the script take effect as the world steps: the UI turns them
 * into button presses, which reach the fighter, the attack or the game master, and the tests read
 * those objects and the HUD's own pieces back. A check therefore has to come after enough steps
 * for its touch to play out. The rest covers layout across screen shapes and insets, the wiring
 * between HUD and match, and the pixels and draw items of the damage vignette.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/damage_ui_handler.h"
#include "combat/status_indicator.h"
#include "combat/ui_cooldown.h"
#include "content/hud/hud_art.h"
#include "armory/defence_moves_pause_menu.h"
#include "content/hud/keyboard_controls.h"
#include "enemies/golden_coins_counter.h"
#include "engine/store/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "hud_test_world.h"
#include "match/game_over_menu.h"
#include "match/pause_menu.h"
#include "match/score.h"
#include "support/game_world.h"
#include "support/screen_boxes.h"

using hudtest::HudTestWorld;
using TypeOfWeapon = WeaponProperties::TypeOfWeapon;

namespace {

// Looks up the child named "Cooldown" and gives back its image, or null when the control has no
// such child, so a caller that goes on to read the fill must first know the overlay exists.
engine::ui::Image* CooldownOverlay(const engine::Ref<engine::GameObject>& control) {
  engine::Transform* overlay = control->transform()->Find("Cooldown");
  return overlay ? overlay->gameObject()->GetComponent<engine::ui::Image>() : nullptr;
}

}  // namespace

// Thirty idle steps run before the log is read, so a complaint from building the HUD or from its
// first updates fails the test with the line's own text.
TEST(ArenaHudTest, BuildsAndRunsWithoutALogLineAndWiresTheMatch) {
  HudTestWorld w;
  w.world.Step(30);
  for (const engine::LogLine& line : w.world.log().Captured()) ADD_FAILURE() << line.text;

  const hud::ArenaHud& hud = w.hud;
  ASSERT_TRUE(hud.canvas->GetComponent<engine::ui::Canvas>());
  // These compare object identity, not contents: the match must hold the very objects the HUD
  // built, so a second copy of a menu or health bar would fail even if it looked the same.
  EXPECT_EQ(w.gameMaster->gameOverMenuUI.get(), hud.gameOverMenuUI.get());
  EXPECT_EQ(w.gameMaster->pauseMenue.get(), hud.pauseMenu.get());
  EXPECT_EQ(w.player->statusIndicator.get(), hud.health.get());
  EXPECT_EQ(w.player->DamageUI.get(), hud.damageOverlay.get());
  EXPECT_EQ(Score::Instance(), hud.score.get());
  EXPECT_FALSE(hud.pauseMenuUI->activeSelf());
  EXPECT_FALSE(hud.gameOverMenuUI->activeSelf());
  EXPECT_FALSE(hud.damageOverlay->activeSelf());
  EXPECT_EQ(hud.score->scoreText->text(), "0");
  // Full health: the fill is at its whole width.
  EXPECT_FLOAT_EQ(hud.healthFill->transform()->localScale().x, 1.0f);
  // The damage vignette never takes a finger from the controls.
  EXPECT_FALSE(hud.damageOverlay->GetComponent<engine::ui::Image>()->raycastTarget());
}

TEST(ArenaHudTest, ControlsAreThumbSizedInTheBottomCornersAndThePauseButtonTopRight) {
  HudTestWorld w;
  // Turns pixels into units of a canvas 1080 high, so the size limits below don't depend on the
  // test screen. On a screen 720 pixels high the factor is 1.5, and a 160 unit control is about
  // 107 pixels.
  const float toCanvas = 1080.0f / hudtest::kScreen.y;
  struct Case {
    const char* name;
    engine::Ref<engine::GameObject> control;
    bool right;
    bool top;
  };
  const Case cases[] = {{"walk left", w.hud.walkLeft, false, false},
                        {"walk right", w.hud.walkRight, false, false},
                        {"dash", w.hud.dash, true, false},
                        {"block", w.hud.block, true, false},
                        {"pause", w.hud.pauseButton, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec2 size = w.SizeOnScreen(c.control) * toCanvas;
    EXPECT_GE(size.x, 160.0f);
    EXPECT_GE(size.y, 160.0f);
    // The centre becomes a fraction of the screen with y growing upwards, which is why the pause
    // button is expected above 0.5.
    const glm::vec2 at = w.CentreOf(c.control) / hudtest::kScreen;
    EXPECT_EQ(at.x > 0.5f, c.right);
    EXPECT_EQ(at.y > 0.5f, c.top);
    // Less than 0.5 from the middle keeps the centre on the screen, and more than 0.25 puts it in
    // the outer quarter. A centre at x = 0.9 is 0.4 away and passes; one at 0.7 is 0.2 away and
    // fails.
    EXPECT_LT(std::abs(at.x - 0.5f), 0.5f);
    EXPECT_GT(std::abs(at.x - 0.5f), 0.25f);
    EXPECT_GT(std::abs(at.y - 0.5f), 0.25f);
  }
}

// From a 4:3 tablet to a 21:9 phone, no piece of the HUD covers another and all stay on screen.
TEST(ArenaHudTest, PiecesStayApartOnEveryScreenShape) {
  // One world serves all the shapes, so the HUD is also shown to lay itself out again when the
  // screen changes under it, not just when it is built.
  HudTestWorld w;
  const char* pieces[] = {"SafeArea/Heart",       "SafeArea/HealthBar",         "SafeArea/CoinIcon",
                          "SafeArea/GoldLabel",   "SafeArea/KillsIcon",         "SafeArea/ScoreLabel",
                          "SafeArea/PauseButton", "SafeArea/Controls/WalkLeft", "SafeArea/Controls/WalkRight",
                          "SafeArea/Controls/Dash", "SafeArea/Controls/Block"};
  // The ratios run from 1024/768 = 1.33 to 2520/1080 = 2.33. Three of the sizes are 4:3 with
  // different pixel counts, so scaling is tested apart from shape.
  for (const glm::vec2& screen : {glm::vec2(1024, 768), glm::vec2(1440, 1080), glm::vec2(1280, 720),
                                 glm::vec2(1920, 1080), glm::vec2(2400, 1080), glm::vec2(2520, 1080),
                                 glm::vec2(2048, 1536)}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    w.ui->screenSize(screen);
    // The boxes are read after a step so that the layout has answered the new size; without it
    // they could still describe the previous screen.
    w.world.Step();
    std::vector<testsupport::NamedBox> boxes;
    for (const char* name : pieces) {
      engine::Transform* piece = w.hud.canvas->transform()->Find(name);
      ASSERT_NE(piece, nullptr) << name;
      boxes.push_back(testsupport::BoxOf(name, piece));
    }
    testsupport::ExpectOnScreenAndApart(boxes, screen);
  }
}

// The world is rebuilt for each weapon because the weapon is given at construction. Exactly one of
// the three defence controls is expected to be active in each case.
TEST(ArenaHudTest, ShowsTheDefenceControlOfTheEquippedWeapon) {
  struct Case {
    TypeOfWeapon type;
    bool block, parry, evasion;
  };
  const Case cases[] = {{TypeOfWeapon::LightSword, true, false, false},
                        {TypeOfWeapon::HeavySword, true, false, false},
                        {TypeOfWeapon::Katana, false, true, false},
                        {TypeOfWeapon::Daggers, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    HudTestWorld w(c.type);
    EXPECT_EQ(w.hud.block->activeSelf(), c.block);
    EXPECT_EQ(w.hud.parry->activeSelf(), c.parry);
    EXPECT_EQ(w.hud.evasion->activeSelf(), c.evasion);
    // Both overlays must be wired for every weapon, including those whose parry or evasion control
    // is hidden, so the wiring doesn't depend on which control is showing.
    EXPECT_EQ(w.hud.cooldowns->parryCooldown.get(), CooldownOverlay(w.hud.parry));
    EXPECT_EQ(w.hud.cooldowns->evasionCooldown.get(), CooldownOverlay(w.hud.evasion));
  }
}

TEST(ArenaHudTest, WalkButtonsWalkWhileHeldAndStopOnRelease) {
  struct Case {
    const char* name;
    bool right;
  };
  for (const Case& c : {Case{"right", true}, Case{"left", false}}) {
    SCOPED_TRACE(c.name);
    HudTestWorld w;
    const engine::Ref<engine::GameObject> button = c.right ? w.hud.walkRight : w.hud.walkLeft;
    w.script->Press(0, w.CentreOf(button));
    // The hold lasts five frames and the world steps four, so the finger is still down at the
    // checks that follow. The release is queued afterwards and gets its own steps.
    w.script->Hold(0, 5);
    w.world.Step(4);
    EXPECT_TRUE(w.characterManager->isRunning);
    // Speed carries the direction in its sign: plus speedX to the right, minus speedX to the left.
    // The next check that speedX is above zero matters, since with zero both directions would
    // compare equal.
    EXPECT_EQ(w.characterManager->speed, c.right ? w.characterManager->speedX : -w.characterManager->speedX);
    EXPECT_GT(w.characterManager->speedX, 0.0f);
    w.script->Release(0);
    w.world.Step(4);
    EXPECT_FALSE(w.characterManager->isRunning);
    EXPECT_EQ(w.characterManager->speed, 0.0f);
  }
}

// The fighter is gone a second before the game-over screen: a walk or block held through its
// death is let go, and a control pressed then does nothing, all without a log line.
TEST(ArenaHudTest, ControlsTouchedAfterTheFightersDeathDoNothingQuietly) {
  // Members are named by pointer to member because every case builds a new world; the control is
  // looked up in that world's HUD when the case runs.
  struct Case {
    const char* name;
    engine::Ref<engine::GameObject> hud::ArenaHud::*held;
    engine::Ref<engine::GameObject> hud::ArenaHud::*tapped;
  };
  for (const Case& c : {Case{"walk held, dash tapped", &hud::ArenaHud::walkRight, &hud::ArenaHud::dash},
                        Case{"block held, walk tapped", &hud::ArenaHud::block, &hud::ArenaHud::walkLeft}}) {
    SCOPED_TRACE(c.name);
    HudTestWorld w;
    w.script->Press(0, w.CentreOf(w.hud.*c.held));
    w.script->Hold(0, 3);
    w.world.Step(3);
    // This reference is taken before the kill because it tests false once the object is gone,
    // which a raw pointer can't tell. The assertion after the steps proves the fighter really was
    // removed before the release and the tap.
    const engine::Ref<engine::GameObject> fighter(w.fighter);
    GameMaster::KillPlayer(w.player);
    w.world.Step(2);
    ASSERT_FALSE(fighter);
    // Lines logged up to and during the death are dropped here, so the check below judges just the
    // release and the tap.
    w.world.log().ClearCapture();
    w.script->Release(0);
    w.world.Step(2);
    w.Tap(w.hud.*c.tapped);
    for (const engine::LogLine& line : w.world.log().Captured()) ADD_FAILURE() << line.text;
  }
}

// The cooldown is set to 2 seconds. After 1 second the fill should be 1 - 1/2 = 0.5, with 0.1 of
// slack for the frames the tap itself took, and after 2.2 seconds it has run out and stays at 0.
TEST(ArenaHudTest, DashButtonDashesAndItsOverlayDrainsOverTheCooldown) {
  HudTestWorld w(TypeOfWeapon::LightSword, 2.0f);
  engine::ui::Image* overlay = CooldownOverlay(w.hud.dash);
  // The overlay found in the control must be the one the cooldown display drives; this also stops
  // the test before a missing overlay is read.
  ASSERT_EQ(overlay, w.hud.cooldowns->dashCooldown.get());
  EXPECT_EQ(overlay->fillAmount(), 0.0f);
  w.Tap(w.hud.dash);
  EXPECT_TRUE(w.characterManager->startDashCooldown);
  EXPECT_GT(overlay->fillAmount(), 0.9f);
  w.world.StepSeconds(1.0);
  EXPECT_NEAR(overlay->fillAmount(), 0.5f, 0.1f);
  w.world.StepSeconds(1.2);
  EXPECT_EQ(overlay->fillAmount(), 0.0f);
}

// No release is scripted until the first check is done, so the block has to last as long as the
// finger is down and end when it lifts.
TEST(ArenaHudTest, DefenceButtonBlocksWhileHeld) {
  HudTestWorld w;
  ASSERT_TRUE(w.attack);
  w.script->Press(0, w.CentreOf(w.hud.block));
  w.script->Hold(0, 2);
  w.world.Step(3);
  EXPECT_TRUE(w.attack->isBlocking);
  w.script->Release(0);
  w.world.Step(3);
  EXPECT_FALSE(w.attack->isBlocking);
}

TEST(ArenaHudTest, TwoFingersHoldWalkAndPressDashAtOnce) {
  HudTestWorld w;
  w.script->Press(0, w.CentreOf(w.hud.walkRight));
  w.script->Hold(0, 8);
  w.script->Release(0);
  // The second finger's moves are laid over the first finger's instead of being added after its
  // release, so the dash is tapped in the middle of the walk.
  w.script->Together(2, [&](engine::ScriptedInput& s) {
    s.Press(1, w.CentreOf(w.hud.dash));
    s.Hold(1, 1);
    s.Release(1);
  });
  // Five steps land inside the first finger's eight-frame hold with the dash already tapped, so
  // walking and the dash cooldown must both be on. Six more, eleven in all, pass the walk's
  // release.
  w.world.Step(5);
  EXPECT_TRUE(w.characterManager->isRunning);
  EXPECT_TRUE(w.characterManager->startDashCooldown);
  w.world.Step(6);
  EXPECT_FALSE(w.characterManager->isRunning);
}

// Input has to keep working at a time scale of 0, or the Resume button could never be pressed. The
// test relies on this by stepping the world and tapping while the game is stopped.
TEST(ArenaHudTest, PauseButtonOpensThePauseMenuAndResumeClosesIt) {
  HudTestWorld w;
  w.Tap(w.hud.pauseButton);
  EXPECT_TRUE(w.hud.pauseMenuUI->activeSelf());
  EXPECT_EQ(w.world.time().timeScale(), 0.0f);
  // The screen covers the controls: a press on the walk button reaches nothing below it.
  w.script->Press(0, w.CentreOf(w.hud.walkRight));
  w.script->Hold(0, 2);
  w.world.Step(3);
  EXPECT_FALSE(w.characterManager->isRunning);
  // The finger lifts while the menu is still open, so no press is left over when the controls are
  // uncovered again.
  w.script->Release(0);
  w.world.Step(2);

  engine::Transform* resume = w.hud.pauseMenuUI->transform()->Find("Panel/ResumeButton");
  ASSERT_TRUE(resume);
  w.Tap(resume->gameObject());
  EXPECT_FALSE(w.hud.pauseMenuUI->activeSelf());
  EXPECT_EQ(w.world.time().timeScale(), 1.0f);
}

TEST(ArenaHudTest, ScoreLabelCountsUpAndPopsOnAKill) {
  HudTestWorld w;
  Score* score = w.hud.score.get();
  score->TextUpdate();
  // Starts at the resting scale of 1, and the loop keeps the highest value seen over 20 steps,
  // since the pop is brief and its peak frame isn't fixed.
  float largest = 1.0f;
  for (int i = 0; i < 20; ++i) {
    w.world.Step();
    largest = std::max(largest, score->transform()->localScale().x);
  }
  EXPECT_GT(largest, 1.2f);
  // With the 20 steps above this makes 120, enough for the label to finish counting from 0 to 100
  // and for the scale to settle back to exactly 1.
  w.world.Step(100);
  EXPECT_EQ(score->scoreText->text(), "100");
  EXPECT_FLOAT_EQ(score->transform()->localScale().x, 1.0f);
}

TEST(ArenaHudTest, DamageOverlayFlashesOnAHitAndHidesItselfAgain) {
  HudTestWorld w;
  w.player->DamagePlayer(30, nullptr, true);
  w.world.Step();
  EXPECT_TRUE(w.hud.damageOverlay->activeSelf());
  // The fill's horizontal scale is the share of health left: a hit of 30 from full health leaves
  // 0.7, so full health here is 100.
  EXPECT_FLOAT_EQ(w.hud.healthFill->transform()->localScale().x, 0.7f);
  // The red vignette fades out before it hides.
  auto* vignette = w.hud.damageOverlay->GetComponent<engine::ui::Image>();
  // Alpha is noted one step after the hit and compared 0.3 seconds later. Just the direction of
  // the change is tested, so the fade's curve can be tuned freely as long as the overlay is hidden
  // by about 0.6 seconds.
  const float early = vignette->color().a;
  w.world.StepSeconds(0.3);
  EXPECT_LT(vignette->color().a, early);
  w.world.StepSeconds(0.3);
  EXPECT_FALSE(w.hud.damageOverlay->activeSelf());
  // A second hit shows it again from the start.
  w.player->DamagePlayer(10, nullptr, true);
  w.world.Step();
  EXPECT_TRUE(w.hud.damageOverlay->activeSelf());
  w.world.StepSeconds(0.6);
  EXPECT_FALSE(w.hud.damageOverlay->activeSelf());
}

TEST(ArenaHudTest, GoldLabelShowsTheGoldTotal) {
  HudTestWorld w;
  // The total is a static of the class, not a field of the HUD's counter, so the label has to pick
  // it up by itself during the step.
  GoldenCoinsCounter::goldenCoinsAmount = 42;
  w.world.Step();
  EXPECT_EQ(w.hud.gold->textMesh->text(), "42");
}

TEST(ArenaHudTest, GameOverScreenShowsTheResultsAndItsButtonsReachTheirOperations) {
  HudTestWorld w;
  // The language is fixed before the game ends because the captions below are compared with their
  // English text.
  engine::Preferences::Of(w.world.engine()).SetString("Language", "en_US");
  w.styleScore->totalScore = 250;
  w.gameMaster->GameOver();
  w.world.Step();
  ASSERT_TRUE(w.hud.gameOverMenuUI->activeSelf());
  GameOverMenu* menu = w.hud.gameOverMenu.get();
  EXPECT_EQ(menu->styleScore.get(), w.styleScore);
  EXPECT_EQ(menu->finalScoreText->text(), "Final Score: 0");
  EXPECT_EQ(menu->totalCoinsText->text(), "Coins collected: <sprite=0>0");
  EXPECT_NE(menu->totalStyleText->text().find("Style Points: "), std::string::npos);
  // The <sprite=0> tag in the text picks from the text's own sprite list, so that list must hold
  // one sprite and it must not be null.
  EXPECT_TRUE(menu->totalCoinsText->sprites().size() == 1 && menu->totalCoinsText->sprites()[0]);

  engine::Transform* video = w.hud.gameOverMenuUI->transform()->Find("Panel/RewardedVideoButton");
  ASSERT_TRUE(video);
  // A button keeps its target, operation name and argument as data, so the wiring can be checked
  // without running it. The argument must hold a string; std::get throws on another type, which
  // also fails the test.
  const auto& bindings = video->gameObject()->GetComponent<engine::ui::Button>()->onClick().bindings();
  ASSERT_EQ(bindings.size(), 1u);
  EXPECT_EQ(bindings[0].target.get(), w.gameMaster);
  EXPECT_EQ(bindings[0].operation, "ShowAdd");
  EXPECT_EQ(std::get<std::string>(bindings[0].argument), "rewardedVideo");
  // The count is compared before and after the tap, so lines logged earlier don't matter. Unlike
  // the two buttons below, whose bindings are just read, this one is really pressed.
  const int before = w.world.log().Count("no advertising placement");
  w.Tap(video->gameObject());
  EXPECT_EQ(w.world.log().Count("no advertising placement"), before);

  struct Case {
    const char* button;
    const char* operation;
  };
  for (const Case& c : {Case{"Panel/Buttons/RestartButton", "Restart"}, Case{"Panel/Buttons/MenuButton", "LoadMenu"}}) {
    engine::Transform* button = w.hud.gameOverMenuUI->transform()->Find(c.button);
    ASSERT_TRUE(button) << c.button;
    const auto& b = button->gameObject()->GetComponent<engine::ui::Button>()->onClick().bindings();
    ASSERT_EQ(b.size(), 1u);
    // Restart and menu act on the game-over menu itself, while the video button above goes to the
    // game master.
    EXPECT_EQ(b[0].target.get(), menu);
    EXPECT_EQ(b[0].operation, c.operation);
  }
}

// The HUD is built from an empty set of references. Each count must be exactly 1, so a missing
// object is reported, but not again for every control that needed it.
TEST(ArenaHudTest, MissingReferencesLeaveControlsUnboundWithOneLineEach) {
  GameWorld world;
  world.engine().AddSystem<engine::ui::UiSystem>(world.engine());
  world.Build([](engine::Engine& e) { hud::BuildArenaHud(e, {}); });
  EXPECT_EQ(world.log().Count("ArenaHud: no CharacterManager for WalkLeft"), 1);
  EXPECT_EQ(world.log().Count("ArenaHud: no Player for DefenceMoveWrapper"), 1);
  EXPECT_EQ(world.log().Count("ArenaHud: no GameMaster"), 1);
  // These steps have no check after them: they show that a HUD with nothing behind its controls
  // can still be updated.
  world.Step(3);
}

TEST(ArenaHudTest, PauseMenuShowsTheDefenceMoveOfTheEquippedWeapon) {
  struct Case {
    TypeOfWeapon type;
    int move;
    const char* title;
  };
  // The number is the index into the card's list of three pictures: 0 for block, 1 for parry and 2
  // for evasion. Both swords share index 0.
  const Case cases[] = {{TypeOfWeapon::LightSword, 0, "<b>Block</b>"},
                        {TypeOfWeapon::HeavySword, 0, "<b>Block</b>"},
                        {TypeOfWeapon::Katana, 1, "<b>Parry</b>"},
                        {TypeOfWeapon::Daggers, 2, "<b>Evasion</b>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    HudTestWorld w(c.type);
    w.Tap(w.hud.pauseButton);
    engine::Transform* card = w.hud.pauseMenuUI->transform()->Find("Panel/DefenceMove");
    ASSERT_TRUE(card);
    auto* shown = card->gameObject()->GetComponent<DefenceMovesPauseMenu>();
    ASSERT_TRUE(shown);
    auto* picture = card->gameObject()->GetComponentInChildren<engine::ui::Image>();
    auto* description = card->gameObject()->GetComponentInChildren<engine::ui::RichText>();
    ASSERT_TRUE(picture && description);
    ASSERT_EQ(shown->defenceMoves.size(), 3u);
    EXPECT_EQ(picture->sprite(), shown->defenceMoves[size_t(c.move)]);
    // The comparison above would also hold for two null sprites, so the expected picture itself
    // must exist.
    EXPECT_TRUE(shown->defenceMoves[size_t(c.move)]);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // description begins with the title. Text that has the title further on gives npos and fails.
    EXPECT_EQ(description->text().rfind(c.title, 0), 0u) << description->text();
  }
}

// The vignette's middle shows nothing, so the overlay draws only the band around it: four strips
// that together reach every edge of the screen and leave the middle of the fight unfilled.
TEST(ArenaHudTest, TheDamageFlashFillsOnlyTheBandAlongTheEdges) {
  HudTestWorld w;
  w.world.Step(2);
  w.player->DamagePlayer(10, nullptr, true);
  w.world.Step(10);  // past the flash's first swell: the overlay covers the screen exactly
  ASSERT_TRUE(w.hud.damageOverlay->activeSelf());
  const engine::ui::Image* image = w.hud.damageOverlay->GetComponent<engine::ui::Image>();
  // The vignette's region of its texture is what identifies its quads in the frame, because a draw
  // item is matched here by texture and texture coordinates and not by the object it came from.
  const engine::UvRect uv = image->sprite()->uv;
  const engine::RenderFrame& frame = engine::RenderSystem::Of(w.world.engine())->BuildFrame(w.world.engine());
  int strips = 0;
  double area = 0.0;
  // Starting from far outside values, the first strip sets both corners; after the loop they span
  // all the strips together and must match the screen's edges within half a pixel.
  glm::vec2 lo(1e9f), hi(-1e9f);
  const glm::vec2 middle = hudtest::kScreen * 0.5f;
  for (const engine::DrawItem& item : frame.list.items()) {
    // Vertices 0 and 2 are opposite corners of the quad. The smaller and larger coordinates are
    // taken from the pair, so a flipped quad is still recognised, and the small slack absorbs
    // float rounding.
    const glm::vec2 u = item.v[0].uv, u2 = item.v[2].uv;
    if (item.texture != image->sprite()->texture || std::min(u.x, u2.x) < uv.u0 - 1e-6f ||
        std::max(u.x, u2.x) > uv.u1 + 1e-6f || std::min(u.y, u2.y) < uv.v0 - 1e-6f || std::max(u.y, u2.y) > uv.v1 + 1e-6f)
      continue;
    ++strips;
    const glm::vec2 a = item.v[0].position, b = item.v[2].position;
    // Areas are summed without allowing for overlap, so strips that covered each other would push
    // the total above the band's true area and fail the comparison after the loop.
    area += double(b.x - a.x) * double(b.y - a.y);
    lo = glm::min(lo, glm::min(a, b));
    hi = glm::max(hi, glm::max(a, b));
    EXPECT_FALSE(middle.x > a.x && middle.x < b.x && middle.y > a.y && middle.y < b.y) << "a strip covers the middle";
  }
  EXPECT_EQ(strips, 4);
  EXPECT_NEAR(lo.x, 0.0f, 0.5f);
  EXPECT_NEAR(lo.y, 0.0f, 0.5f);
  EXPECT_NEAR(hi.x, hudtest::kScreen.x, 0.5f);
  EXPECT_NEAR(hi.y, hudtest::kScreen.y, 0.5f);
  const glm::vec4 m = hud::HudArt::VignetteClearMiddle();
  const double screen = double(hudtest::kScreen.x) * double(hudtest::kScreen.y);
  // The clear middle is given as two corners in fractions of the picture. If it ran from 0.1 to
  // 0.9 both ways, the band would be 1 - 0.8 * 0.8 = 0.36 of the screen, which also meets the 0.4
  // limit below.
  EXPECT_NEAR(area / screen, 1.0 - double(m.z - m.x) * double(m.w - m.y), 1e-3);
  EXPECT_LT(area / screen, 0.4);
}

// Every texel that shows anything lies in the band: a filtered sample anywhere in the undrawn
// middle reads only clear texels, so the strips look as the whole quad did.
TEST(ArenaHudTest, TheVignettesUndrawnMiddleIsClearToTheLastTexel) {
  // The art is painted into a store of its own, so the pixels can be read without a world or a
  // window.
  engine::TextureStore store;
  const hud::HudArt art = hud::HudArt::Paint(&store);
  const engine::SpritePtr sprite = art.Get("vignette");
  ASSERT_TRUE(sprite);
  const engine::Texture* page = store.GetPainted(sprite->texture);
  ASSERT_TRUE(page && !page->rgba.empty());
  const glm::vec4 m = hud::HudArt::VignetteClearMiddle();
  const engine::PixelRect r = sprite->rect;
  int shown = 0;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      // The rect counts rows from the page's top; the texture keeps them bottom-up.
      const std::size_t row = std::size_t(page->height - 1 - (r.y + y));
      // Each texel takes four bytes and the last is its alpha. On a page 256 wide, row 2 and
      // column 5 give (2 * 256 + 5) * 4 + 3 = 2071.
      const std::size_t at = (row * std::size_t(page->width) + std::size_t(r.x + x)) * 4 + 3;
      if (page->rgba[at] == 0) continue;
      ++shown;
      // A texel reaches samples up to one texel from its centre.
      const glm::vec2 centre((float(x) + 0.5f) / float(r.width), (float(y) + 0.5f) / float(r.height));
      const glm::vec2 reach(1.0f / float(r.width), 1.0f / float(r.height));
      // The texel's reach and the middle overlap only if they do so on both axes. With a picture
      // 100 wide and a middle starting at 0.1, texel 8 reaches 0.095 and stays out, while texel 9
      // reaches 0.105 and is in.
      const bool reachesMiddle = centre.x + reach.x > m.x && centre.x - reach.x < m.z && centre.y + reach.y > m.y &&
                                 centre.y - reach.y < m.w;
      EXPECT_FALSE(reachesMiddle) << "texel " << x << ", " << y;
    }
  // Without this a fully clear picture would pass, as the loop would have nothing to check. At
  // least a quarter of the texels must show.
  EXPECT_GT(shown, r.width * r.height / 4) << "the band shows";
}

// A thumb on a control is that control's: sliding it a little neither lets the control go nor
// swipes, while the other thumb's swipe on open screen attacks, whichever finger came first.
TEST(ArenaHudTest, EachThumbWorksItsOwnControlAndOnlyTheOtherSwipes) {
  struct Case {
    const char* name;
    engine::Ref<engine::GameObject> hud::ArenaHud::*control;
    glm::vec2 slide;
    bool swipeFirst;
    int pointer = 0;  // the one on the control
  };
  const Case cases[] = {
      {"walk left", &hud::ArenaHud::walkLeft, {18, 0}, false},  {"walk right", &hud::ArenaHud::walkRight, {0, 18}, false},
      {"dash", &hud::ArenaHud::dash, {-18, 0}, false},          {"block", &hud::ArenaHud::block, {0, -18}, false},
      {"walk, swipe first", &hud::ArenaHud::walkRight, {18, 0}, true},
      {"the mouse on dash", &hud::ArenaHud::dash, {0, 18}, false, engine::ScriptedInput::kMouse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudTestWorld w;
    const glm::vec2 at = w.CentreOf(w.hud.*c.control);
    const glm::vec2 open = hudtest::kScreen * glm::vec2(0.5f, 0.45f);
    // The swipe must start where no UI piece takes the touch, otherwise it would belong to a
    // control and the test would prove nothing about open screen.
    ASSERT_EQ(w.ui->Raycast(open), nullptr);
    auto control = [&](engine::ScriptedInput& s) {
      s.Press(c.pointer, at);
      s.Drag(c.pointer, {at, at + c.slide}, 3);
      s.Hold(c.pointer, 6);
      s.Release(c.pointer);
    };
    auto swipe = [&](engine::ScriptedInput& s) {
      s.Press(1, open);
      s.Drag(1, {open, open + glm::vec2(0, 80)}, 3);
      s.Hold(1, 1);
      s.Release(1);
    };
    // Whichever finger is scripted first, the other's moves are laid over them, so both are down
    // together in either order.
    if (c.swipeFirst) {
      swipe(*w.script);
      w.script->Together(1, control);
    } else {
      control(*w.script);
      w.script->Together(4, swipe);
    }
    // One letter is added for each frame in which the swipe reader reports something. A report
    // lasting two frames, a wrong direction or a second tap would all change the string, so it
    // checks order and count at once.
    std::string flags;
    bool heldThroughout = true;
    for (int frame = 0; frame < 9; ++frame) {
      w.world.Step();
      if (w.swipe->Tap()) flags += 't';
      if (w.swipe->SwipeUp()) flags += 'u';
      if (w.swipe->SwipeDown() || w.swipe->SwipeLeft() || w.swipe->SwipeRight()) flags += 'x';
      // Frame 0 is left out because the thumb may land a frame late when the swipe goes first.
      // Frames 1 to 7 lie within its drag and hold in both orders.
      if (frame >= 1 && frame < 8) heldThroughout = heldThroughout && (w.hud.*c.control)->GetComponent<engine::ui::Button>()->pressed();
    }
    // The free finger's tap, then its swipe; nothing from the thumb on the control.
    EXPECT_EQ(flags, "tu");
    EXPECT_TRUE(heldThroughout);
    w.world.Step(4);
    EXPECT_FALSE((w.hud.*c.control)->GetComponent<engine::ui::Button>()->pressed());
  }
}

// The fighter takes a walk press only from its idle stance; a thumb rolled from one walk button
// onto the other still turns it round once the stance it was running in has ended.
TEST(ArenaHudTest, AThumbRolledOntoTheOtherWalkButtonWalksTheOtherWay) {
  HudTestWorld w;
  // The controller is copied before it is changed, so the states added here don't leak into the
  // shared one.
  auto c = std::make_shared<engine::AnimatorController>(*hudtest::FighterController());
  c->AddState(0, {"Run", "Run"});
  // With these two transitions the fighter is out of Idle for as long as it runs and comes back
  // once RunningState is 0. That creates the gap the roll has to bridge: the second button is
  // reached while the run stance is still ending.
  c->AddTransition(0, "Idle", {"Run", {engine::AnimatorCondition::Equals("RunningState", 1)}});
  c->AddTransition(0, "Run", {"Idle", {engine::AnimatorCondition::Equals("RunningState", 0)}});
  engine::Animator* animator = w.fighter->transform()->Find("Body")->gameObject()->GetComponent<engine::Animator>();
  animator->controller(c);
  animator->SetTrigger("LightSword");
  w.world.Step(2);

  const glm::vec2 left = w.CentreOf(w.hud.walkLeft), right = w.CentreOf(w.hud.walkRight);
  const glm::vec2 open = hudtest::kScreen * glm::vec2(0.5f, 0.45f);
  w.script->Press(0, left);
  w.script->Hold(0, 10);
  w.script->Drag(0, {left, right}, 2);
  w.script->Hold(0, 10);
  w.script->Drag(0, {right, open}, 2);
  w.script->Hold(0, 3);
  w.script->Release(0);
  std::vector<float> speeds;  // the sign of the walking speed at the end of each stretch
  // The samples fall at frames 10, 22, 34 and 38: in the hold on the left button, at the end of
  // the hold on the right one, after the finger has left the controls, and a little later to show
  // the fighter stays still.
  for (int frames : {10, 12, 12, 4}) {
    w.world.Step(frames);
    speeds.push_back(w.characterManager->speed > 0.0f ? 1.0f : w.characterManager->speed < 0.0f ? -1.0f : 0.0f);
  }
  EXPECT_EQ(speeds, (std::vector<float>{-1.0f, 1.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(w.characterManager->FacingRight());
  // The last drag ends on open screen, yet it began on a control, so it must leave no swipe
  // behind.
  EXPECT_EQ(w.swipe->SwipeDelta(), glm::vec2(0.0f));
}

// With a notch and rounded corners the corner pieces keep out of the insets, wherever they are.
TEST(ArenaHudTest, CornerPiecesKeepOutOfTheSafeAreaInsets) {
  HudTestWorld w;
  const char* pieces[] = {"Heart", "HealthBar", "CoinIcon", "GoldLabel", "PauseButton",
                          "Controls/WalkLeft", "Controls/WalkRight", "Controls/Dash", "Controls/Block"};
  const engine::ui::SafeAreaInsets cases[] = {{47, 47, 47, 47}, {120, 0, 0, 30}, {0, 96, 20, 0}};
  for (const glm::vec2& screen : {glm::vec2(2400, 1080), glm::vec2(1024, 768)}) {
    for (const engine::ui::SafeAreaInsets& insets : cases) {
      SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) + " insets " +
                   std::to_string(int(insets.left)) + "," + std::to_string(int(insets.right)) + "," +
                   std::to_string(int(insets.top)) + "," + std::to_string(int(insets.bottom)));
      w.ui->screenSize(screen);
      w.ui->safeAreaInsets(insets);
      w.world.Step();
      for (const char* name : pieces) {
        // Names are looked up from the safe area itself, so they lack the "SafeArea/" prefix that
        // a search from the canvas needs.
        engine::Transform* piece = w.hud.safeArea->transform()->Find(name);
        ASSERT_NE(piece, nullptr) << name;
        glm::vec3 corners[4];
        static_cast<engine::RectTransform*>(piece)->GetWorldCorners(corners);
        // Corner 0 is the lower left and corner 2 the upper right, in screen pixels with y
        // upwards. Half a pixel is allowed for rounding: on a screen 2400 wide with a right inset
        // of 47, the right edge may reach 2353.5.
        EXPECT_GE(corners[0].x, insets.left - 0.5f) << name;
        EXPECT_GE(corners[0].y, insets.bottom - 0.5f) << name;
        EXPECT_LE(corners[2].x, screen.x - insets.right + 0.5f) << name;
        EXPECT_LE(corners[2].y, screen.y - insets.top + 0.5f) << name;
      }
    }
  }
  // The damage overlay still covers the whole screen.
  glm::vec3 corners[4];
  // The last screen and its insets are still in force here, hence the height of 768. An overlay
  // placed inside the safe area would stop short wherever there is an inset.
  static_cast<engine::RectTransform*>(w.hud.damageOverlay->transform())->GetWorldCorners(corners);
  EXPECT_FLOAT_EQ(corners[0].x, 0.0f);
  EXPECT_FLOAT_EQ(corners[2].y, 768.0f);
}
