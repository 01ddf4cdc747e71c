/*
 * Drives the launch screen through sign-in answers and checks which scene is active, what is
 * stored, what the buttons show and what the advertising client is told. A test picks the sign-in
 * result and registers the scenes that may be opened, lets OpenLaunch build the screen, then steps
 * the world past the answer and reads the outcome. The setup has to come first, because the launch
 * starts its sign-in without being asked. LaunchManager::isOnline is static and outlives the
 * screen, so it is read only after an answer has had time to arrive.
 */
#include <gtest/gtest.h>

#include "engine/services/advertising.h"
#include "engine/services/installation_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "front_end_world.h"
#include "frontend/launch_manager.h"
#include "localization/localizator.h"

namespace {

using fetest::FrontEndWorld;

// The launch screen as the scene has it: the save system, the status label and the two buttons,
// hidden while the first sign-in runs.
struct LaunchScreen {
  LaunchManager* manager = nullptr;
  engine::GameObject* reconnect = nullptr;
  engine::GameObject* offline = nullptr;
  Localizator* status = nullptr;

  // True only when both buttons are active. A false result can still mean that one of them shows,
  // so the reconnect test checks each button separately after a press.
  bool ButtonsShown() const { return reconnect->activeSelf() && offline->activeSelf(); }
};

// The result holds plain pointers into the scene just built. A test that opens the screen a second
// time takes the new result and drops the old one.
LaunchScreen OpenLaunch(FrontEndWorld& world) {
  LaunchScreen s;
  world.Build(
      [&](engine::Engine& e) {
        e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
        engine::GameObject* label = e.CreateObject("Status");
        label->AddComponent<engine::ui::RichText>();
        s.status = label->AddComponent<Localizator>();
        s.reconnect = e.CreateObject("Reconnect");
        s.offline = e.CreateObject("Offline");
        s.manager = e.CreateObject("LaunchManager")->AddComponent<LaunchManager>();
        s.manager->localizator = s.status;
        s.manager->reconnectButton = s.reconnect->AddComponent<engine::ui::Button>();
        s.manager->launchButton = s.offline->AddComponent<engine::ui::Button>();
        // Hidden during the build, so a button found active later was shown by the manager and not
        // by the setup.
        s.reconnect->SetActive(false);
        s.offline->SetActive(false);
      },
      "Launch");
  return s;
}

// Seconds to step so that a sign-in answer, good or bad, has arrived.
constexpr double kAnswerWait = 1.0;

TEST(LaunchManagerTest, AFirstLaunchOfflineGoesToTheTutorialOnceThenToTheMenu) {
  FrontEndWorld world;
  world.StandIn("Tutorial");
  world.StandIn("MainMenu");
  // The world's constructor installs services that sign in successfully, so the failure has to be
  // chosen before the launch opens.
  world.SignInWorks(false);
  LaunchScreen launch = OpenLaunch(world);
  world.StepSeconds(kAnswerWait);
  EXPECT_EQ(world.engine().activeSceneName(), "Launch") << "a failed sign-in stays";
  EXPECT_TRUE(launch.ButtonsShown());
  EXPECT_EQ(launch.status->nameOfTextArray, "OnLaunch");
  EXPECT_EQ(launch.status->indexOfText, 1);
  EXPECT_FALSE(LaunchManager::isOnline);
  EXPECT_FALSE(world.HasStored()) << "nothing is stored before the scene is left";

  // Called by name, as a bound button would call it. The assert ends the test here if the name is
  // not accepted.
  ASSERT_TRUE(launch.manager->CallOperation("LaunchOffline"));
  world.Step();
  EXPECT_EQ(world.engine().activeSceneName(), "Tutorial");
  EXPECT_FALSE(world.Stored().firstLaunch);
  EXPECT_FALSE(LaunchManager::isOnline);

  // The next start reads the stored record and goes to the menu.
  launch = OpenLaunch(world);
  // The world is the same, so its store still holds firstLaunch false from the first pass, and the
  // sign-in still fails. Only the stored flag makes this launch end in a different scene.
  world.StepSeconds(kAnswerWait);
  launch.manager->LaunchOffline();
  world.Step();
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");
}

TEST(LaunchManagerTest, ASuccessAfterReconnectsMovesOnAsAFirstSuccessWould) {
  // Zero failures is the plain first success that the other two runs must match. With 3, the waits
  // of attempts 1 to 3 end in failure, the third reconnect succeeds, and its answer arrives in the
  // wait after the loop.
  for (int failures : {0, 1, 3}) {
    FrontEndWorld world;
    world.StandIn("Tutorial");
    world.StandIn("MainMenu");
    world.SignInWorks(failures == 0);
    LaunchScreen launch = OpenLaunch(world);
    for (int attempt = 1; attempt <= failures; ++attempt) {
      world.StepSeconds(kAnswerWait);
      ASSERT_TRUE(launch.ButtonsShown()) << failures << " failures, attempt " << attempt;
      // The services are replaced before the reconnect, because that call starts the next sign-in.
      if (attempt == failures) world.SignInWorks(true);
      ASSERT_TRUE(launch.manager->CallOperation("Reconnet"));
      EXPECT_FALSE(launch.reconnect->activeSelf());
      EXPECT_FALSE(launch.offline->activeSelf());
      EXPECT_EQ(launch.status->indexOfText, 0) << "the signing-in text again";
    }
    world.StepSeconds(kAnswerWait);
    EXPECT_EQ(world.engine().activeSceneName(), "Tutorial") << failures << " failures";
    EXPECT_TRUE(LaunchManager::isOnline);
    EXPECT_FALSE(world.Stored().firstLaunch);
    // Exactly one success is logged however many attempts failed before it.
    EXPECT_EQ(world.log().Count("signed in to the local game services"), 1);
  }
}

TEST(LaunchManagerTest, ALaterLaunchSignedInGoesStraightToTheMenu) {
  FrontEndWorld world;
  world.StandIn("Tutorial");
  world.StandIn("MainMenu");
  Save record;
  record.firstLaunch = false;
  // Serves as a marker: a launch that replaced the record with a default one would turn the music
  // back on and fail the last check.
  record.musicIsActive = false;
  world.Store(record);
  OpenLaunch(world);
  world.StepSeconds(kAnswerWait);
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");
  EXPECT_FALSE(world.Stored().musicIsActive) << "the record is left as it was";
}

TEST(LaunchManagerTest, WithoutATutorialTheFirstLaunchOpensTheMenuAndStaysPending) {
  FrontEndWorld world;
  // Only the menu is registered, so the first launch looks for the tutorial, logs that it is
  // absent and falls back to the menu.
  world.StandIn("MainMenu");
  OpenLaunch(world);
  world.StepSeconds(kAnswerWait);
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");
  EXPECT_TRUE(world.Stored().firstLaunch) << "the tutorial still comes once it exists";
  EXPECT_EQ(world.log().Count("no scene \"Tutorial\""), 1);
}

TEST(LaunchManagerTest, WithNowhereToGoTheButtonsStay) {
  FrontEndWorld world;
  LaunchScreen launch = OpenLaunch(world);
  world.StepSeconds(kAnswerWait);
  EXPECT_EQ(world.engine().activeSceneName(), "Launch");
  EXPECT_TRUE(launch.ButtonsShown()) << "the player can still try again";
  EXPECT_EQ(world.log().Count("no scene \"MainMenu\" to open"), 1);
}

TEST(LaunchManagerTest, AnAnswerAfterTheScreenHasGoneTouchesNothingOfIt) {
  for (bool works : {true, false}) {
    FrontEndWorld world;
    world.StandIn("Tutorial");
    world.StandIn("MainMenu");
    world.SignInWorks(works);
    OpenLaunch(world);
    world.Step();
    // The menu is opened one frame after the launch began, before the answer wait is stepped, so
    // the answer finds its screen already gone.
    ASSERT_TRUE(world.engine().OpenScene("MainMenu"));
    world.StepSeconds(kAnswerWait);
    EXPECT_EQ(world.engine().activeSceneName(), "MainMenu") << "works " << works;
    EXPECT_EQ(LaunchManager::isOnline, works) << "the answer is still recorded";
    EXPECT_TRUE(world.Stored().firstLaunch || !world.HasStored()) << "nothing moved on";
  }
}

// No LaunchManager exists in this scene. A success followed by a failure shows that the flag is
// overwritten in both directions, while the scene stays the same.
TEST(LaunchManagerTest, TheStaticSignInOnlyRecordsTheAnswer) {
  FrontEndWorld world;
  world.StandIn("MainMenu");
  world.Build([](engine::Engine&) {}, "MainMenu");
  LaunchManager::AuthenticateUserStatic();
  world.StepSeconds(kAnswerWait);
  EXPECT_TRUE(LaunchManager::isOnline);
  world.SignInWorks(false);
  LaunchManager::AuthenticateUserStatic();
  world.StepSeconds(kAnswerWait);
  EXPECT_FALSE(LaunchManager::isOnline);
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");
}

// Records what the launch screen asks of the advertising client.
class RecordingAdvertising : public engine::Advertising {
 public:
  void Initialize(const std::string& gameId, bool testMode) override {
    this->gameId = gameId;
    this->testMode = testMode;
    ++initializations;
  }
  bool isInitialized() const override { return initializations > 0; }
  bool IsReady(const std::string&) const override { return false; }
  engine::PlacementContent GetPlacementContent(const std::string& id) const override { return {id, false}; }
  // Reports the failure at once, inside the call, so no caller is left waiting for a later frame.
  void Show(const engine::PlacementContent&, Finish finish) override { finish(engine::ShowResult::Failed); }
  void Tick(engine::Engine&, float) override {}

  std::string gameId;
  bool testMode = false;
  int initializations = 0;
};

TEST(LaunchManagerTest, TheAdvertisingClientStartsWithTheInstallationsIdentifierAndTestMode) {
  for (bool testMode : {true, false}) {
    FrontEndWorld world;
    engine::InstallationSettings settings;
    settings.advertisingGameId = "steelwave-test-ads";
    settings.advertisingTestMode = testMode;
    engine::InstallationSettings::Install(world.engine(), settings);
    // The engine takes ownership of the client. This pointer only borrows it, to read the recorded
    // values after the launch.
    auto* ads = static_cast<RecordingAdvertising*>(
        &engine::Advertising::Install(world.engine(), std::make_unique<RecordingAdvertising>()));
    OpenLaunch(world);
    world.Step();
    EXPECT_EQ(ads->initializations, 1);
    EXPECT_EQ(ads->gameId, "steelwave-test-ads");
    EXPECT_EQ(ads->testMode, testMode);
  }
}

}  // namespace
