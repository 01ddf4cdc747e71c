#pragma once
// The main menu's buttons: play opens one of the three arenas at random, the leaderboard shows
// the game services' screen (or the no-network panel while not signed in), and a second way to
// sign in, and on the desktop a way to close the game. On the "MainMenu" scene's menu object.

#include "engine/core/behaviour.h"

class MainMenu : public engine::Behaviour {
  ENGINE_COMPONENT(MainMenu)

 public:
  // Shown when the leaderboard is asked for while not signed in.
  engine::Ref<engine::GameObject> noNetworkUI;

  void PlayGame();
  void ShowLeaderboard();
  void AuthenticateUser();
  // Asks the shell to close the game (the desktop's quit button; a browser tab stays open).
  void QuitGame();

  // The arena drawn by the last PlayGame: 1, 2 or 3 (0 before any).
  int lastLocation() const { return chooseLocation; }

 private:
  int chooseLocation = 0;
};
