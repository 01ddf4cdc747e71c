#pragma once
// The launch screen's behaviour: readies the advertising client, reads the saved record and signs
// the player in to the game services, then moves on to the tutorial (first launch) or the main
// menu; a failed sign-in offers a retry and an offline start. On the "Launch" scene's manager
// object; its two buttons call Reconnet and LaunchOffline.

#include "engine/core/behaviour.h"
#include "persistence/profile.h"
#include "persistence/save.h"

namespace engine {
class Engine;
namespace ui {
class Button;
}
}  // namespace engine
class Localizator;

class LaunchManager : public engine::Behaviour {
  ENGINE_COMPONENT(LaunchManager)

 public:
  // The "OnLaunch" table: the text while signing in and the one after a failed sign-in.
  static constexpr const char* kStatusTable = "OnLaunch";
  static constexpr int kSigningInText = 0;
  static constexpr int kFailedText = 1;

  // The player is signed in to the game services; read by score posting and the leaderboard.
  static inline bool& isOnline = Profile::signedIn_;

  engine::Ref<Localizator> localizator;
  engine::Ref<engine::ui::Button> reconnectButton;
  engine::Ref<engine::ui::Button> launchButton;

  // Signs in and only records the answer in isOnline (the main menu's second way to sign in).
  static void AuthenticateUserStatic();
  // Starts the advertising client with the installation's identifier and test mode; the launch
  // screen does it, and the shells when they open another scene first.
  static void InitializeAdvertising(engine::Engine& engine);

  // Bound to the reconnect button.
  void Reconnet();
  // Bound to the launch-offline button; isOnline stays false.
  void LaunchOffline();

  // Before the first frame: advertising, the saved record, then the first sign-in.
  void Start() override;

 private:
  void AuthenticateUser();
  void SignInAnswered(bool success);
  void MoveOn();
  void ShowButtons(bool shown);

  ::Save loadedData;
};
