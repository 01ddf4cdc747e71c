/*
 * Turns the main menu's button presses into scene changes, the leaderboard screen, a sign-in
 * request or a quit request. The sign-in itself is left to LaunchManager, whose isOnline flag
 * decides what ShowLeaderboard opens.
 */
#include "frontend/main_menu.h"

#include "engine/core/engine.h"
#include "engine/services/game_services.h"
#include "engine/services/installation_settings.h"
#include "frontend/launch_manager.h"
#include "vocabulary/arenas.h"

void MainMenu::PlayGame() {
  time().timeScale(1.0f);
  // The upper bound is exclusive: with three arenas Range(1, 4) gives 1, 2 or 3, the numbers
  // ArenaSceneOfLocation is called with.
  chooseLocation = random().Range(1, kArenaCount + 1);
  engine().LoadScene(ArenaSceneOfLocation(chooseLocation));
}

void MainMenu::ShowLeaderboard() {
  if (LaunchManager::isOnline) {
    engine::GameServices::Of(engine()).ShowLeaderboardUI(engine::InstallationSettings::Of(engine()).leaderboardId);
    return;
  }
  if (engine::GameObject* panel = noNetworkUI.get())
    panel->SetActive(true);
  else
    log().Warning("MainMenu: no no-network panel referenced");
}

void MainMenu::AuthenticateUser() { LaunchManager::AuthenticateUserStatic(); }

void MainMenu::QuitGame() { engine().RequestQuit(); }

ENGINE_OPERATIONS(MainMenu) {
  ops.Add("PlayGame", &MainMenu::PlayGame);
  ops.Add("ShowLeaderboard", &MainMenu::ShowLeaderboard);
  ops.Add("AuthenticateUser", &MainMenu::AuthenticateUser);
  ops.Add("QuitGame", &MainMenu::QuitGame);
}
