#pragma once
// The launch screen's sign-in. Only the class-wide sign-in flag is declared so far.

class LaunchManager {
 public:
  // The player is signed in to the game services; read by score posting and the leaderboard.
  static inline bool isOnline = false;
};
