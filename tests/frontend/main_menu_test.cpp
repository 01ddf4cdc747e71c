/*
 * Checks the menu's components by what they leave behind: the active scene, the active panels, an
 * animator parameter, the launched addresses and the log lines. A test builds a small scene with
 * the component and the references it needs, then calls its operations directly or by name through
 * CallOperation. Settings and services are installed on the engine before the operation that uses
 * them. Panel changes are visible at once, while a scene change is checked after a step.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/animation/animator.h"
#include "engine/services/installation_settings.h"
#include "engine/services/web_browser.h"
#include "front_end_world.h"
#include "frontend/launch_manager.h"
#include "frontend/main_menu.h"
#include "frontend/menues_animation_events_handler.h"
#include "frontend/privacy_policy_button.h"
#include "frontend/settings_menu_manager.h"

namespace {

using fetest::FrontEndWorld;

TEST(MainMenuTest, PlayGameDrawsEachArenaAboutAThirdOfTheTime) {
  FrontEndWorld world;
  for (const char* arena : {"ArenaForest", "ArenaCave", "ArenaCastle"}) world.StandIn(arena);
  MainMenu* menu = nullptr;
  world.Build([&](engine::Engine& e) { menu = e.CreateObject("Menu")->AddComponent<MainMenu>(); }, "MainMenu");
  constexpr int kDraws = 3000;
  std::map<int, int> drawn;
  bool repeated = false;
  int last = 0;
  for (int i = 0; i < kDraws; ++i) {
    // No frame is stepped between the draws, so the menu is still there for the next press.
    menu->PlayGame();
    // Locations run from 1 to 3 and last starts at 0, so the first draw cannot count as a repeat.
    repeated = repeated || menu->lastLocation() == last;
    last = menu->lastLocation();
    ++drawn[last];
  }
  ASSERT_EQ(drawn.size(), 3u);
  // With 3000 draws each arena is expected 1000 times, give or take 150. That is more than five
  // standard deviations for a fair draw, so chance alone hardly ever fails the test.
  for (int location = 1; location <= 3; ++location)
    EXPECT_NEAR(drawn[location], kDraws / 3, kDraws / 20) << "arena " << location;
  EXPECT_TRUE(repeated) << "two presses in a row may open the same arena";

  // Indexed by location. The empty first entry fills slot 0, which is not drawn.
  const char* names[] = {"", "ArenaForest", "ArenaCave", "ArenaCastle"};
  // A stopped clock, as a paused game might leave it. PlayGame has to set the scale back to 1
  // itself, and this is checked before the next frame.
  world.time().timeScale(0.0f);
  menu->PlayGame();
  const int chosen = menu->lastLocation();
  EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
  world.Step();
  EXPECT_EQ(world.engine().activeSceneName(), names[chosen]);
}

TEST(MainMenuTest, TheLeaderboardOfflineShowsTheNoNetworkPanelAndAfterSigningInTheBoard) {
  FrontEndWorld world;
  engine::InstallationSettings settings;
  settings.leaderboardId = "test.board";
  engine::InstallationSettings::Install(world.engine(), settings);
  engine::LocalGameServices& services = world.SignInWorks(false);
  MainMenu* menu = nullptr;
  engine::GameObject* panel = nullptr;
  world.Build(
      [&](engine::Engine& e) {
        menu = e.CreateObject("Menu")->AddComponent<MainMenu>();
        panel = e.CreateObject("NoNetwork");
        // Hidden at the start, and again before the later attempts, so that finding it active
        // proves the last call showed it.
        panel->SetActive(false);
        menu->noNetworkUI = panel;
      },
      "MainMenu");
  ASSERT_TRUE(menu->CallOperation("ShowLeaderboard"));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(services.leaderboardScreen(), nullptr);

  // A failed sign-in from the menu changes nothing visible.
  panel->SetActive(false);
  ASSERT_TRUE(menu->CallOperation("AuthenticateUser"));
  world.StepSeconds(1.0);
  menu->ShowLeaderboard();
  EXPECT_TRUE(panel->activeSelf());

  panel->SetActive(false);
  // Installing new services replaces the earlier ones, so the board is looked for on this new
  // reference and the old one is not used again.
  engine::LocalGameServices& working = world.SignInWorks(true);
  menu->AuthenticateUser();
  world.StepSeconds(1.0);
  ASSERT_TRUE(LaunchManager::isOnline);
  menu->ShowLeaderboard();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_NE(working.leaderboardScreen(), nullptr);
}

TEST(MainMenuTest, WithoutTheArenasThePlayButtonLeavesTheMenuUsable) {
  FrontEndWorld world;
  MainMenu* menu = nullptr;
  world.Build([&](engine::Engine& e) { menu = e.CreateObject("Menu")->AddComponent<MainMenu>(); }, "MainMenu");
  menu->PlayGame();
  world.Step();
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");
  EXPECT_EQ(world.log().Count("does not exist"), 1) << "one line naming the scene";
  // noNetworkUI was not set in this scene, so showing the panel comes down to a single log line.
  menu->ShowLeaderboard();
  EXPECT_EQ(world.log().Count("no no-network panel referenced"), 1);
}

struct Panels {
  MenuesAnimationEventsHandler* handler = nullptr;
  engine::GameObject* mainMenu = nullptr;
  engine::GameObject* armory = nullptr;
  engine::GameObject* settings = nullptr;
  engine::GameObject* character = nullptr;
  engine::GameObject* particles = nullptr;

  // The order is main menu, armory, settings, character, particles, and the expected vectors in
  // the tests depend on it.
  std::vector<bool> States() const {
    return {mainMenu->activeSelf(), armory->activeSelf(), settings->activeSelf(), character->activeSelf(),
            particles->activeSelf()};
  }
};

// Opens with the main menu and the particles active and the other three hidden, which States gives
// as true, false, false, false, true.
Panels OpenPanels(FrontEndWorld& world) {
  Panels p;
  world.Build([&](engine::Engine& e) {
    p.handler = e.CreateObject("Canvas")->AddComponent<MenuesAnimationEventsHandler>();
    p.mainMenu = e.CreateObject("MainMenu");
    p.armory = e.CreateObject("Armory");
    p.settings = e.CreateObject("Settings");
    p.character = e.CreateObject("CharacterArmory");
    p.particles = e.CreateObject("Particles");
    p.armory->SetActive(false);
    p.settings->SetActive(false);
    p.character->SetActive(false);
    p.handler->mainMenu = p.mainMenu;
    p.handler->armory = p.armory;
    p.handler->settings = p.settings;
    p.handler->characterArmory = p.character;
    p.handler->particles = p.particles;
  });
  return p;
}

// Opening the armory also shows the character, while opening the settings does not, and the
// particles are left alone by both. A second call with the same name restores the first state.
TEST(MenuesAnimationEventsTest, SetMenuSwapsAPanelWithTheMainMenuAndBackAgain) {
  FrontEndWorld world;
  Panels p = OpenPanels(world);
  const std::vector<bool> first = p.States();
  p.handler->SetMenu("Armory");
  EXPECT_EQ(p.States(), (std::vector<bool>{false, true, false, true, true}));
  p.handler->SetMenu("Armory");
  EXPECT_EQ(p.States(), first);
  p.handler->SetMenu("Settings");
  EXPECT_EQ(p.States(), (std::vector<bool>{false, false, true, false, true}));
  ASSERT_TRUE(p.handler->CallOperation("SetMenu", std::string("Settings")));
  EXPECT_EQ(p.States(), first);
  // Names must match exactly. An empty name, a different case or a trailing space changes no panel
  // and logs nothing.
  for (const char* unknown : {"", "armory", "Shop", "Settings "}) {
    p.handler->SetMenu(unknown);
    EXPECT_EQ(p.States(), first) << "\"" << unknown << "\"";
  }
  EXPECT_EQ(world.log().Captured().size(), 0u);
}

TEST(MenuesAnimationEventsTest, TheParticlesShowOnlyForOne) {
  FrontEndWorld world;
  Panels p = OpenPanels(world);
  // The particles start active, so the first 0 really has to hide them. The value 1 comes back
  // before 2 and before -1, so those two are also tried on visible particles.
  const struct {
    int value;
    bool shown;
  } cases[] = {{0, false}, {1, true}, {2, false}, {1, true}, {-1, false}, {100, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(p.handler->CallOperation("SetParticles", c.value));
    EXPECT_EQ(p.particles->activeSelf(), c.shown) << c.value;
  }
}

TEST(MenuesAnimationEventsTest, MissingPanelsAreSkippedWithALogLine) {
  FrontEndWorld world;
  MenuesAnimationEventsHandler* handler = nullptr;
  world.Build([&](engine::Engine& e) { handler = e.CreateObject("Canvas")->AddComponent<MenuesAnimationEventsHandler>(); });
  // One call touches three unset panels, armory, characterArmory and mainMenu, and logs a line for
  // each. The fourth line comes from SetParticles.
  handler->SetMenu("Armory");
  handler->SetParticles(1);
  EXPECT_EQ(world.log().Count("no armory referenced"), 1);
  EXPECT_EQ(world.log().Count("no characterArmory referenced"), 1);
  EXPECT_EQ(world.log().Count("no mainMenu referenced"), 1);
  EXPECT_EQ(world.log().Count("no particles referenced"), 1);
}

TEST(SettingsMenuManagerTest, SetsTheStateParameter) {
  FrontEndWorld world;
  auto controller = std::make_shared<engine::AnimatorController>("Settings");
  controller->AddInt("State");
  controller->AddState(0, {"Closed"});
  SettingsMenuManager* manager = nullptr;
  engine::Animator* anim = nullptr;
  world.Build([&](engine::Engine& e) {
    engine::GameObject* o = e.CreateObject("SettingsPanel");
    // The manager is given no reference, so it has to find the animator on its own object.
    anim = o->AddComponent<engine::Animator>(controller);
    manager = o->AddComponent<SettingsMenuManager>();
  });
  // Only state 0 exists in the controller. The test follows the State parameter, which takes the
  // values 1 and 2 all the same.
  for (int state : {1, 0, 2}) {
    ASSERT_TRUE(manager->CallOperation("SetAnimationState", state));
    EXPECT_EQ(anim->GetInteger("State"), state);
  }

  // This object has no animator. The call must survive that and name the object in its log line.
  world.Build([&](engine::Engine& e) { manager = e.CreateObject("Bare")->AddComponent<SettingsMenuManager>(); });
  manager->SetAnimationState(1);
  EXPECT_EQ(world.log().Count("no animation controller on Bare"), 1);
}

TEST(PrivacyPolicyButtonTest, OpensTheInstallationsAddressAndRefusesOthers) {
  // Web addresses open, including one with a query string. Another scheme, a backtick in the path
  // and an empty address are refused.
  const struct {
    const char* address;
    bool opened;
  } cases[] = {{"https://steelwave.example/privacy", true},
               {"http://example.com/p?a=1&b=2", true},
               {"file:///etc/passwd", false},
               {"https://x.example/`reboot`", false},
               {"", false}};
  for (const auto& c : cases) {
    FrontEndWorld world;
    engine::InstallationSettings settings;
    settings.privacyPolicyUrl = c.address;
    engine::InstallationSettings::Install(world.engine(), settings);
    auto& browser = engine::WebBrowser::Install(world.engine(), std::make_unique<engine::LoggingBrowserLauncher>());
    PrivacyPolicyButton* button = nullptr;
    world.Build([&](engine::Engine& e) { button = e.CreateObject("Privacy")->AddComponent<PrivacyPolicyButton>(); });
    ASSERT_TRUE(button->CallOperation("OpenPrivacyPolicy"));
    // The launcher keeps a list of the addresses handed to it, which shows both whether one was
    // launched and that it arrived unchanged.
    const auto& launched = static_cast<engine::LoggingBrowserLauncher&>(browser.launcher()).launched();
    EXPECT_EQ(launched.size(), c.opened ? 1u : 0u) << c.address;
    // A failed EXPECT does not end the test, so the list is checked again before its first entry
    // is read.
    if (c.opened && !launched.empty()) {
      EXPECT_EQ(launched[0], c.address);
    }
    if (!c.opened) {
      EXPECT_GE(world.log().Captured().size(), 1u) << c.address;
    }
  }
}

}  // namespace
