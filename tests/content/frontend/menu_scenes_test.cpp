/*
 * Drives the launch screen, the main menu and the way into an arena as a player would, and checks
 * what then shows, plays or is stored. Each test builds a MenuTestWorld, prepares any services or
 * preferences it needs, and only then opens a scene, because the scene takes them up as it starts.
 * Tap merely queues a press and a release; Run feeds them to the engine, and StepSeconds lets
 * sign-ins and panel transitions finish before the checks. LaunchManager::isOnline and
 * SaveSystem::saveData are static, so they outlast a change of scene, and several tests depend on
 * that.
 */
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/local_game_services.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/toggle.h"
#include "frontend/launch_manager.h"
#include "localization/language_manager.h"
#include "localization/localizator.h"
#include "match/pause_menu.h"
#include "menu_test_world.h"

namespace {

using menutest::MenuTestWorld;

// A name that matches nothing reads as false, just like a hidden object. A false check therefore
// proves something only beside a true check on the same name, which is how the tests pair them.
bool Active(MenuTestWorld& w, const char* name) {
  engine::GameObject* o = w.Object(name);
  return o && o->activeInHierarchy();
}

// The pointer leads into the manager's own list of sounds, so it is fetched again for every check
// instead of being kept across a change of scene. It is null when there is no manager or no entry
// of that name.
const Sound* Theme() {
  AudioManager* registry = AudioManager::Instance();
  if (!registry) return nullptr;
  for (const Sound& s : registry->sounds)
    if (s.name == "MainMenuTheme") return &s;
  return nullptr;
}

// The downcast relies on Install handing back the very object it was given. Call this before
// opening the scene whose sign-in it should decide.
engine::LocalGameServices& Services(MenuTestWorld& w, bool signInWorks) {
  engine::LocalGameServices::Options options;
  options.failSignIn = !signInWorks;
  return static_cast<engine::LocalGameServices&>(engine::GameServices::Install(
      w.engine(), std::make_unique<engine::LocalGameServices>(w.engine(), options)));
}

// The whole road a player takes: the launch screen signs in, the first launch goes to the
// tutorial, the next to the menu; play opens an arena, the pause menu leads back to the menu.
TEST(MenuScenesTest, FromTheLaunchScreenThroughTheMenuIntoAnArenaAndBack) {
  MenuTestWorld w;
  ASSERT_TRUE(w.content);
  Services(w, true);
  ASSERT_TRUE(w.engine().OpenScene("Launch"));
  // A simulated second is enough for the sign-in to answer and for the launch screen to move on by
  // itself.
  w.world.StepSeconds(1.0);
  EXPECT_EQ(w.engine().activeSceneName(), "Tutorial");
  EXPECT_TRUE(LaunchManager::isOnline);

  // The same scene now leads elsewhere because the first pass has used up the first launch.
  ASSERT_TRUE(w.engine().OpenScene("Launch"));
  w.world.StepSeconds(1.0);
  ASSERT_EQ(w.engine().activeSceneName(), "MainMenu");
  w.world.Step(10);
  ASSERT_NE(Theme(), nullptr);
  EXPECT_TRUE(Theme()->source->isPlaying()) << "the menu theme plays";

  ASSERT_TRUE(w.Tap("PlayButton"));
  w.Run(2);
  // The arena may differ from run to run, so any of the three is accepted and the name is printed
  // on failure.
  const std::string arena = w.engine().activeSceneName();
  EXPECT_TRUE(arena == "ArenaForest" || arena == "ArenaCave" || arena == "ArenaCastle") << arena;
  w.world.Step(30);
  ASSERT_TRUE(w.Tap("PauseButton"));
  w.Run(2);
  EXPECT_FLOAT_EQ(w.world.time().timeScale(), 0.0f);
  ASSERT_TRUE(w.Tap("MenuButton"));
  w.Run(2);
  EXPECT_EQ(w.engine().activeSceneName(), "MainMenu");
  // Pausing set the scale to 0. Leaving through the pause menu has to restore it, or the main menu
  // would open with scaled time standing still.
  EXPECT_FLOAT_EQ(w.world.time().timeScale(), 1.0f);
  EXPECT_FALSE(w.world.log().HasErrors());
}

TEST(MenuScenesTest, AFailedSignInOffersTheTwoButtonsAndPlayingOffline) {
  MenuTestWorld w;
  ASSERT_TRUE(w.content);
  Services(w, false);
  ASSERT_TRUE(w.engine().OpenScene("Launch"));
  // Checked before a single step: the buttons belong to a failed sign-in, not to one still under
  // way.
  EXPECT_FALSE(Active(w, "ReconnectButton"));
  EXPECT_FALSE(Active(w, "LaunchButton"));
  w.world.StepSeconds(1.0);
  EXPECT_TRUE(Active(w, "ReconnectButton"));
  EXPECT_TRUE(Active(w, "LaunchButton"));
  ASSERT_TRUE(w.Tap("ReconnectButton"));
  // One frame after the tap is early enough to see the retry running, before it too has failed.
  w.Run(1);
  EXPECT_FALSE(Active(w, "ReconnectButton")) << "hidden while signing in again";
  // The services still refuse, so the second attempt fails as well and brings LaunchButton back.
  // Tap needs it active, or it returns false.
  w.world.StepSeconds(1.0);
  ASSERT_TRUE(w.Tap("LaunchButton"));
  w.Run(2);
  EXPECT_EQ(w.engine().activeSceneName(), "Tutorial");
  EXPECT_FALSE(LaunchManager::isOnline);
}

TEST(MenuScenesTest, ThePanelsOpenAndCloseThroughTheirAnimations) {
  MenuTestWorld w;
  ASSERT_TRUE(w.content);
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  EXPECT_TRUE(Active(w, "MainMenuPanel"));
  EXPECT_FALSE(Active(w, "SettingsPanel"));
  EXPECT_TRUE(Active(w, "Particles"));

  ASSERT_TRUE(w.Tap("SettingsButton"));
  w.Run(2);
  EXPECT_TRUE(Active(w, "MainMenuPanel")) << "the panels swap at the transition's darkest frame, not at once";
  w.world.StepSeconds(0.5);
  EXPECT_TRUE(Active(w, "SettingsPanel"));
  EXPECT_FALSE(Active(w, "MainMenuPanel"));
  EXPECT_FALSE(Active(w, "Particles"));

  ASSERT_TRUE(w.Tap("BackButton"));
  // Without a count, Run stops as soon as the input is fed; the half second that follows carries
  // the transition past the swap of panels.
  w.Run();
  w.world.StepSeconds(0.5);
  EXPECT_TRUE(Active(w, "MainMenuPanel"));
  EXPECT_FALSE(Active(w, "SettingsPanel"));
  EXPECT_TRUE(Active(w, "Particles"));

  ASSERT_TRUE(w.Tap("ArmoryButton"));
  w.Run();
  w.world.StepSeconds(0.5);
  EXPECT_TRUE(Active(w, "ArmoryPanel"));
  EXPECT_TRUE(Active(w, "CharacterArmory"));
  EXPECT_TRUE(Active(w, "ArmoryCharacter")) << "the armory's fighter stands in the character's place";
  EXPECT_FALSE(Active(w, "MainMenuPanel"));
  // Escape goes back a panel, as the back button does.
  w.script->Key(engine::KeyCode::Escape);
  w.Run();
  w.world.StepSeconds(0.5);
  EXPECT_FALSE(Active(w, "ArmoryPanel"));
  EXPECT_FALSE(Active(w, "CharacterArmory"));
  EXPECT_FALSE(Active(w, "ArmoryCharacter"));
  EXPECT_TRUE(Active(w, "MainMenuPanel"));
  EXPECT_FALSE(w.world.log().HasErrors());
}

TEST(MenuScenesTest, TheSettingsSwitchesActOnTheOpenMenu) {
  MenuTestWorld w;
  ASSERT_TRUE(w.content);
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  ASSERT_TRUE(w.Tap("SettingsButton"));
  w.Run();
  w.world.StepSeconds(0.5);
  // The theme has to be heard first, or its silence after the tap would prove nothing.
  ASSERT_TRUE(Theme() && Theme()->source->isPlaying());
  ASSERT_TRUE(w.Tap("MusicToggle"));
  w.Run(1);
  EXPECT_FALSE(Theme()->source->isPlaying());
  EXPECT_FALSE(SaveSystem::saveData.musicIsActive);

  // The pointer is used on both sides of the tap, which is fine while this scene stays open; it
  // must not be used after the menu is opened again below.
  engine::GameObject* wall = w.Object("NearStrip");
  ASSERT_NE(wall, nullptr);
  EXPECT_NE(wall->GetComponent<engine::SpriteRenderer>()->material(), nullptr) << "lit while effects are on";
  EXPECT_TRUE(Active(w, "CastleLights"));
  ASSERT_TRUE(w.Tap("VisualEffectsToggle"));
  w.Run(1);
  EXPECT_EQ(wall->GetComponent<engine::SpriteRenderer>()->material(), nullptr);
  EXPECT_FALSE(Active(w, "CastleLights"));

  // The choices hold when the menu opens again.
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  EXPECT_FALSE(Theme()->source->isPlaying());
  EXPECT_FALSE(Active(w, "CastleLights"));
  ASSERT_TRUE(w.Tap("SettingsButton"));
  w.Run();
  w.world.StepSeconds(0.5);
  EXPECT_FALSE(w.Object("MusicToggle")->GetComponent<engine::ui::Toggle>()->isOn());
  EXPECT_FALSE(w.Object("VisualEffectsToggle")->GetComponent<engine::ui::Toggle>()->isOn());
  // This switch was not touched, so it shows that the choices are restored one by one and not all
  // turned off together.
  EXPECT_TRUE(w.Object("BloodToggle")->GetComponent<engine::ui::Toggle>()->isOn());
  EXPECT_FALSE(Theme()->source->isPlaying()) << "showing the saved state starts nothing";
  EXPECT_FALSE(w.world.log().HasErrors());
}

// The tutorial can be played again at any time, long after the first launch has been spent.
TEST(MenuScenesTest, TheSettingsPanelOpensTheTutorialAgain) {
  MenuTestWorld w;
  ASSERT_TRUE(w.content);
  // With the first launch marked as spent, only the button can be what brings the tutorial up.
  SaveSystem::saveData.firstLaunch = false;
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  // Centre answers (-1, -1) for a widget that is not active, so this says the button cannot be
  // tapped yet.
  EXPECT_EQ(w.Centre("TutorialButton").x, -1.0f) << "only on the settings panel";
  ASSERT_TRUE(w.Tap("SettingsButton"));
  w.Run();
  w.world.StepSeconds(0.5);
  ASSERT_TRUE(w.Tap("TutorialButton"));
  w.Run(2);
  EXPECT_EQ(w.engine().activeSceneName(), "Tutorial");
  EXPECT_FLOAT_EQ(w.engine().time().timeScale(), 1.0f);
  // Replaying must not bring the first launch back, or the next start would lead to the tutorial
  // instead of the menu.
  EXPECT_FALSE(SaveSystem::saveData.firstLaunch);
  EXPECT_FALSE(w.world.log().HasErrors());
}

TEST(MenuScenesTest, TheLanguageButtonsSwitchEveryLabel) {
  MenuTestWorld w;
  ASSERT_TRUE(w.content);
  engine::Preferences::Of(w.engine()).SetString(kLanguageKey, "en_US");
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  // Finds the label anew on each call. Object also returns hidden objects, so the caption can be
  // read while the settings panel covers the main one.
  auto caption = [&] {
    return w.Object("PlayButton")->transform()->Find("Label")->gameObject()->GetComponent<engine::ui::RichText>()->text();
  };
  EXPECT_EQ(caption(), "Play");
  ASSERT_TRUE(w.Tap("SettingsButton"));
  w.Run();
  w.world.StepSeconds(0.5);
  ASSERT_TRUE(w.Tap("Russian"));
  w.Run(2);
  EXPECT_EQ(engine::Preferences::Of(w.engine()).GetString(kLanguageKey), "ru_RU");
  EXPECT_NE(caption(), "Play");
  // activeSelf reads the mark's own flag, whatever its parents are doing.
  EXPECT_TRUE(w.Object("Russian")->transform()->Find("Chosen")->gameObject()->activeSelf());
  EXPECT_FALSE(w.Object("English")->transform()->Find("Chosen")->gameObject()->activeSelf());
}

TEST(MenuScenesTest, TheLeaderboardOfflineShowsTheNoNetworkPanel) {
  MenuTestWorld w;
  ASSERT_TRUE(w.content);
  engine::LocalGameServices& services = Services(w, true);
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  // The launch screen was skipped, so nothing has signed in. As the flag is static, this also
  // catches a value left behind by an earlier test.
  ASSERT_FALSE(LaunchManager::isOnline);
  ASSERT_TRUE(w.Tap("LeaderboardButton"));
  w.Run(1);
  EXPECT_TRUE(Active(w, "NoNetworkPanel"));
  ASSERT_TRUE(w.Tap("SignInButton"));
  w.Run(1);
  EXPECT_FALSE(Active(w, "NoNetworkPanel"));
  w.world.StepSeconds(1.0);
  EXPECT_TRUE(LaunchManager::isOnline);
  // The same button now takes the other branch: being online, it opens the services' own screen.
  ASSERT_TRUE(w.Tap("LeaderboardButton"));
  w.Run(1);
  EXPECT_NE(services.leaderboardScreen(), nullptr);
  EXPECT_FALSE(Active(w, "NoNetworkPanel"));
}

}  // namespace

namespace {

// Every label of both scenes, shown or not, names an entry both language files have.
TEST(MenuScenesTest, EveryLabelHasItsTextInBothLanguages) {
  menutest::MenuTestWorld w;
  ASSERT_TRUE(w.content);
  for (const char* language : {"en_US", "ru_RU"})
    for (const char* scene : {"Launch", "MainMenu"}) {
      engine::Preferences::Of(w.engine()).SetString(kLanguageKey, language);
      ASSERT_TRUE(w.engine().OpenScene(scene));
      w.world.Step();
      ASSERT_TRUE(LanguageManager::lang.has_value());
      int labels = 0;
      // Passing true takes in labels on hidden panels, which a player would reach only later.
      for (Localizator* label : w.engine().FindObjectsOfType<Localizator>(true)) {
        ++labels;
        const Language::Table* table = LanguageManager::lang->Find(label->nameOfTextArray);
        ASSERT_NE(table, nullptr) << label->nameOfTextArray;
        // The cast turns a negative index into a huge one, so this one comparison guards both ends
        // before the table is indexed below.
        ASSERT_LT(size_t(label->indexOfText), table->size()) << label->nameOfTextArray << " " << label->indexOfText;
        EXPECT_FALSE((*table)[size_t(label->indexOfText)].empty()) << label->gameObject()->name();
      }
      // A lower bound on the count, since a scene without labels would otherwise pass the loop
      // unchecked.
      EXPECT_GE(labels, std::string(scene) == "Launch" ? 3 : 20) << scene;
      EXPECT_EQ(w.world.log().Count("Localizator"), 0) << scene << " " << language;
    }
}

}  // namespace
