#pragma once
// The match master on the object tagged "GM": ignores collisions between the fighter's and the
// enemies' layers, counts the match's coins, removes the dead, runs game over (style bonus gold,
// leaderboard, game-over screen) and the rewarded video, and pauses when the application does.

#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/services/advertising.h"

class Enemy;
class PauseMenu;
class Player;

// What the advertising client reports when a video ends: Finished, Skipped or Failed.
using ShowResult = engine::ShowResult;

class GameMaster : public engine::Behaviour {
  ENGINE_COMPONENT(GameMaster)

 public:
  static inline engine::Ref<GameMaster> gm;
  engine::Ref<engine::GameObject> gameOverMenuUI;
  engine::Ref<PauseMenu> pauseMenue;
  std::string rewardedVideo = "rewardedVideo";
  int coinsCounter = 0;
  // The player's best kill score as it stood when this match's game over recorded its score.
  std::optional<int> bestBeforeMatch;

  static void KillPlayer(Player* player);
  static void KillEnemy(Enemy* enemy);
  void GameOver();
  void PostToLeaderbord(long score);
  void ShowAdd(std::string typeOfAdd);
  void HandleAddResult(ShowResult result);

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

 private:
  // One video at a time: a second press while one is on its way shows nothing more.
  bool videoOnItsWay_ = false;
  engine::Routine ShowRewardedVideo(std::string typeOfAdd);
};
