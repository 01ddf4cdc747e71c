// The arena's screens worked by keys alone, through the same input snapshot a keyboard or a
// controller fills: the pause screen, its attacks card, the game-over screen and the rewarded
// video card over it.

#include <memory>
#include <string>

#include "engine/input/gamepad_keys.h"
#include "engine/services/local_advertising.h"
#include "engine/ui/button.h"
#include "hud_test_world.h"
#include "match/pause_menu.h"

namespace {

using engine::KeyCode;
using hudtest::HudTestWorld;

// Gives the focused object's name, with "nothing" standing in for a null focus, so a failed
// comparison prints both names instead of a pointer.
std::string Focused(HudTestWorld& w) {
  engine::GameObject* o = engine::ui::EventSystem::Of(w.world.engine())->focused();
  return o ? o->name() : "nothing";
}

// Queues the whole list before the first frame, then steps one frame per key and two more, so the
// last press has taken effect when this returns. Four keys, for example, run six frames.
void Keys(HudTestWorld& w, std::initializer_list<KeyCode> keys) {
  for (KeyCode k : keys) w.script->Key(k);
  w.world.Step(int(keys.size()) + 2);
}

// False for an object that does not exist and for one that is inactive itself or through a parent,
// so a false result does not tell a destroyed screen from a hidden one.
bool Shown(HudTestWorld& w, const char* name) {
  engine::GameObject* o = w.world.engine().Find(name);
  return o && o->activeInHierarchy();
}

TEST(ScreensByKeysTest, PauseAndTheAttacksCardGoBackOneLevelAtATime) {
  HudTestWorld w;
  EXPECT_EQ(Focused(w), "nothing") << "during play no control holds the focus";
  // Return and Down are keys that work a screen, so pressing them in play shows that neither pulls
  // the focus onto a control.
  Keys(w, {KeyCode::Return, KeyCode::Down});
  EXPECT_EQ(Focused(w), "nothing");

  Keys(w, {KeyCode::Escape});
  ASSERT_TRUE(w.hud.pauseMenuUI->activeSelf());
  EXPECT_EQ(w.world.time().timeScale(), 0.0f);
  EXPECT_EQ(Focused(w), "ResumeButton") << "the pause screen's first button has the focus at once";
  // The button is looked up while its screen is open and the pointer is kept, because its ring is
  // checked again after the screen has closed.
  auto* resume = w.world.engine().Find("ResumeButton")->GetComponent<engine::ui::Button>();
  ASSERT_NE(resume->focusRing(), nullptr);
  EXPECT_TRUE(resume->focusRing()->activeInHierarchy());

  Keys(w, {KeyCode::Down});
  EXPECT_EQ(Focused(w), "MenuButton");
  Keys(w, {KeyCode::Tab});
  EXPECT_EQ(Focused(w), "CombosButton");
  Keys(w, {KeyCode::Return});
  ASSERT_TRUE(Shown(w, "ComboHintScreen"));
  EXPECT_EQ(Focused(w), "CloseButton");
  // Left and Down find no other control on the card, so the focus stays on CloseButton. The first
  // Return closes the card and gives the focus back to CombosButton, and the second presses that
  // button and opens the card again. Had an arrow reached the pause screen, the focus would have
  // moved off CombosButton and the card would have stayed shut.
  Keys(w, {KeyCode::Left, KeyCode::Down, KeyCode::Return, KeyCode::Return});
  EXPECT_TRUE(w.hud.pauseMenuUI->activeSelf()) << "keys under the card do not reach the pause screen";
  EXPECT_TRUE(Shown(w, "ComboHintScreen")) << "the close button closed it and Return opened it again";

  Keys(w, {KeyCode::Escape});
  EXPECT_FALSE(Shown(w, "ComboHintScreen"));
  EXPECT_TRUE(w.hud.pauseMenuUI->activeSelf()) << "back from the card returns to the pause screen";
  EXPECT_EQ(w.world.time().timeScale(), 0.0f);
  EXPECT_EQ(Focused(w), "CombosButton");

  Keys(w, {KeyCode::Escape});
  EXPECT_FALSE(w.hud.pauseMenuUI->activeSelf());
  EXPECT_EQ(w.world.time().timeScale(), 1.0f) << "back from the pause screen resumes";
  EXPECT_EQ(Focused(w), "nothing");
  // Asks for activeSelf, since activeInHierarchy would be false merely because the pause screen
  // around the ring is closed. The ring itself has to be switched off.
  EXPECT_FALSE(resume->focusRing()->activeSelf());
}

TEST(ScreensByKeysTest, TheGameOverScreenAndTheVideoCardWorkByKeys) {
  HudTestWorld w;
  // An empty scene is enough here: the last Escape needs a registered "MainMenu" to load, and only
  // the active scene's name is checked.
  w.world.engine().RegisterScene("MainMenu", [](engine::Engine&) {});
  // Install takes over the object and hands back a reference to the base type. The downcast holds
  // because the object passed in is a LocalAdvertising, and it is needed to reach card().
  auto& ads = static_cast<engine::LocalAdvertising&>(engine::Advertising::Install(
      w.world.engine(), std::make_unique<engine::LocalAdvertising>(w.world.engine())));
  ads.Initialize("test-game", true);
  w.world.StepSeconds(0.6);
  w.gameMaster->coinsCounter = 3;  // a match that earned coins is offered to double them
  w.gameMaster->GameOver();
  w.world.Step(2);
  EXPECT_EQ(Focused(w), "RestartButton");
  Keys(w, {KeyCode::Right});
  EXPECT_EQ(Focused(w), "MenuButton");
  Keys(w, {KeyCode::Down});
  EXPECT_EQ(Focused(w), "RewardedVideoButton");
  Keys(w, {KeyCode::Return});
  w.world.Step(3);
  ASSERT_TRUE(ads.card());
  EXPECT_EQ(Focused(w), "Skip") << "the card takes the keys from the screen under it";
  Keys(w, {KeyCode::Left, KeyCode::Up});
  EXPECT_EQ(Focused(w), "Skip");
  // One Escape takes away only the card. The results screen under it stays, and a second Escape is
  // needed to leave the scene.
  Keys(w, {KeyCode::Escape});
  EXPECT_FALSE(ads.card()) << "back skips the video";
  EXPECT_TRUE(w.hud.gameOverMenuUI->activeSelf());
  EXPECT_EQ(Focused(w), "RewardedVideoButton") << "the focus returns where it was";

  Keys(w, {KeyCode::Escape});
  EXPECT_EQ(w.world.engine().activeSceneName(), "MainMenu") << "back from the results goes to the main menu";
}

// A controller's B pauses and goes back, its stick moves the focus, A presses without also dashing.
TEST(ScreensByKeysTest, AControllerWorksThePauseScreen) {
  HudTestWorld w;
  engine::GamepadKeys pad(*w.input);
  // Holds the button over one whole frame before letting go. Without the step in between, the
  // press and the release would fall into the same frame.
  auto press = [&](engine::GamepadButton button) {
    pad.Button(button, true);
    w.world.Step();
    pad.Button(button, false);
    w.world.Step(2);
  };
  press(engine::GamepadButton::B);
  ASSERT_TRUE(w.hud.pauseMenuUI->activeSelf());
  EXPECT_EQ(Focused(w), "ResumeButton");
  pad.Axis(engine::GamepadAxis::LeftY, 0.9f);  // down, as controllers report it
  w.world.Step();
  // Centring the stick after a single frame makes this one push, which moves the focus by one
  // button. The opposite push below has to start from the centre too.
  pad.Axis(engine::GamepadAxis::LeftY, 0.0f);
  w.world.Step(2);
  EXPECT_EQ(Focused(w), "MenuButton");
  pad.Axis(engine::GamepadAxis::LeftY, -0.9f);
  w.world.Step();
  pad.Axis(engine::GamepadAxis::LeftY, 0.0f);
  w.world.Step(2);
  EXPECT_EQ(Focused(w), "ResumeButton");
  press(engine::GamepadButton::A);
  EXPECT_FALSE(w.hud.pauseMenuUI->activeSelf());
  EXPECT_EQ(w.world.time().timeScale(), 1.0f);
  // A is also the dash button in play, and the press that closed the pause screen is followed by
  // two more frames, so a press leaking into play would have started the cooldown.
  EXPECT_FALSE(w.characterManager->startDashCooldown) << "the press that resumed did not dash";
  press(engine::GamepadButton::B);
  EXPECT_TRUE(w.hud.pauseMenuUI->activeSelf());
  press(engine::GamepadButton::B);
  EXPECT_FALSE(w.hud.pauseMenuUI->activeSelf()) << "B goes back from the pause screen";
}

}  // namespace
