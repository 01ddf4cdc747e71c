/*
 * Takes the player from program start to the first playable scene. Start readies advertising,
 * fills loadedData and asks for a sign-in; the answer comes back through a callback to
 * SignInAnswered, which either calls MoveOn or shows the two buttons. Reconnet repeats the
 * request, while LaunchOffline goes straight to MoveOn. MoveOn reads loadedData.firstLaunch, so
 * the record must be read before an answer can arrive. The result is kept in Profile, not in this
 * object, so it outlasts the scene.
 */
#include "frontend/launch_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/services/advertising.h"
#include "engine/services/game_services.h"
#include "engine/services/installation_settings.h"
#include "engine/ui/button.h"
#include "localization/localizator.h"
#include "persistence/profile.h"
#include "persistence/save_system.h"
#include "vocabulary/names.h"

namespace {

constexpr const char* kSignedIn = "LaunchManager: signed in to the local game services";
constexpr const char* kSignInFailed = "LaunchManager: could not sign in to the local game services";

// A fresh client configuration, made the active service, then the question; the answer comes later.
void SignIn(engine::Engine& engine, engine::GameServices::Answer answer) {
  engine::GameServices& services = engine::GameServices::Of(engine);
  services.Activate();
  services.Authenticate(std::move(answer));
}

}  // namespace

void LaunchManager::InitializeAdvertising(engine::Engine& engine) {
  const engine::InstallationSettings& settings = engine::InstallationSettings::Of(engine);
  engine::Advertising::Of(engine).Initialize(settings.advertisingGameId, settings.advertisingTestMode);
}

void LaunchManager::AuthenticateUserStatic() {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  // The callback uses this pointer whenever the answer comes, so the engine that owns the log must
  // outlive a pending sign-in.
  engine::Log* log = &engine->log();
  SignIn(*engine, [log](bool success) {
    Profile::SetSignedIn(success);
    if (success) log->Info(kSignedIn);
  });
}

void LaunchManager::Start() {
  InitializeAdvertising(engine());
  // Reset to defaults first: without a SaveSystem these defaults are what MoveOn later decides by.
  loadedData = ::Save{};
  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Load(loadedData);
  else
    log().Warning("LaunchManager: no SaveSystem in the scene; the saved record is not read");
  AuthenticateUser();
}

void LaunchManager::AuthenticateUser() {
  // The answer may come after this scene has ended: it must not reach a destroyed screen then.
  engine::Ref<LaunchManager> self(this);
  // Fetched now because the callback may run when this object, and so its log() method, is gone.
  engine::Log* log = &this->log();
  SignIn(engine(), [self, log](bool success) {
    if (LaunchManager* manager = self.get()) {
      manager->SignInAnswered(success);
      return;
    }
    // With the screen gone only the flag and the log line are left to do; no scene is opened,
    // since the player is already elsewhere.
    Profile::SetSignedIn(success);
    log->Info(success ? kSignedIn : kSignInFailed);
  });
}

void LaunchManager::SignInAnswered(bool success) {
  if (success) {
    log().Info(kSignedIn);
    // Set before MoveOn, so the flag is already right when the next scene is asked for.
    Profile::SetSignedIn(true);
    MoveOn();
    return;
  }
  Profile::SetSignedIn(false);
  ShowButtons(true);
  log().Info(kSignInFailed);
  if (Localizator* status = localizator.get())
    status->SetText(kStatusTable, kFailedText);
  else
    log().Warning("LaunchManager: no status label referenced");
}

void LaunchManager::Reconnet() {
  if (Localizator* status = localizator.get())
    status->SetText(kStatusTable, kSigningInText);
  else
    log().Warning("LaunchManager: no status label referenced");
  // Hidden while the request is pending, so the buttons cannot start a second one or leave the
  // screen; a failed answer shows them again.
  ShowButtons(false);
  AuthenticateUser();
}

void LaunchManager::LaunchOffline() { MoveOn(); }

void LaunchManager::MoveOn() {
  time().timeScale(1.0f);
  std::string next = vocabulary::scenes::kMainMenu;
  // With firstLaunch true and a tutorial scene present, next becomes the tutorial and the flag is
  // cleared; with firstLaunch true and no such scene, next stays the main menu and the flag is
  // kept.
  if (loadedData.firstLaunch) {
    // Until the tutorial exists the first launch stays pending, so the tutorial still comes once.
    if (engine().HasScene(vocabulary::scenes::kTutorial)) {
      Profile::FirstLaunchDone(engine());
      next = vocabulary::scenes::kTutorial;
    } else {
      log().Warning(std::string("LaunchManager: no scene \"") + vocabulary::scenes::kTutorial +
                    "\"; the first launch opens the main menu");
    }
  }
  if (!engine().HasScene(next)) {
    // Nowhere to go: the two buttons stay, so the player is never left on a dead screen.
    log().Error("LaunchManager: no scene \"" + next + "\" to open");
    ShowButtons(true);
    return;
  }
  engine().LoadScene(next);
}

void LaunchManager::ShowButtons(bool shown) {
  // The loop takes pointers so the Refs are not copied. A missing button only warns, and the other
  // one is still switched.
  for (const engine::Ref<engine::ui::Button>* button : {&reconnectButton, &launchButton}) {
    if (engine::ui::Button* b = button->get())
      b->gameObject()->SetActive(shown);
    else
      log().Warning("LaunchManager: a launch-screen button is not referenced");
  }
}

ENGINE_OPERATIONS(LaunchManager) {
  ops.Add("Reconnet", &LaunchManager::Reconnet);
  ops.Add("LaunchOffline", &LaunchManager::LaunchOffline);
}
