// The launch screen: the arena at dusk behind the game's name and emblem, the status of the
// sign-in, and the retry and offline buttons that a failed sign-in shows.

#include "content/frontend/menu_art.h"
#include "content/frontend/menu_backdrop.h"
#include "content/frontend/menu_scenes.h"
#include "content/frontend/menu_widgets.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "frontend/launch_manager.h"
#include "localization/language_manager.h"
#include "localization/localizator.h"
#include "persistence/save_system.h"

namespace content::menus {

namespace {

constexpr const char* kGameName = "STEELWAVE";
constexpr glm::vec4 kTitleColor{0.96f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 kStatusColor{0.86f, 0.9f, 1.0f, 1.0f};
// Alpha 0.55 lets the arena still show through the darkening.
constexpr glm::vec4 kShade{0.02f, 0.03f, 0.08f, 0.55f};
// This and the next number pick entries of LaunchManager::kStatusTable, the same table the status
// line reads, so a change to that table's order must be followed here.
constexpr int kReconnectCaption = 2;
constexpr int kOfflineCaption = 3;

}  // namespace

// Builds the whole screen in one pass and leaves its later changes to LaunchManager, which is
// handed the status line's Localizator and both buttons. The save system and the language manager
// are created before any localized label or button.
void BuildLaunchScene(engine::Engine& e) {
  e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
  e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
  const MenuArt& art = MenuArt::Of(e);
  const MenuBackdrop backdrop = BuildMenuBackdrop(e, ArenaKind::Forest, "LaunchCanvas");

  // Stretched over the canvas itself, while the emblem, texts and buttons hang from the safe area.
  engine::GameObject* shade = hud::StretchedRect(e, "Shade", backdrop.canvas);
  hud::AddImage(shade, art.hud().Get("vignette"), false, kShade);

  // From here down the pieces are placed by offsets from the middle of the safe area: emblem at
  // 250, title at 40, status at -150, buttons at -340.
  engine::GameObject* emblem = hud::AnchoredRect(e, "Emblem", backdrop.safeArea, {0.5f, 0.5f}, {0.0f, 250.0f},
                                                 {300.0f, 300.0f});
  hud::AddImage(emblem, art.Get("emblem"), false);
  engine::GameObject* title = hud::AnchoredRect(e, "Title", backdrop.safeArea, {0.5f, 0.5f}, {0.0f, 40.0f},
                                                {1400.0f, 200.0f});
  hud::AddRichLabel(title, kGameName, hud::LabelStyle{190.0f, "RobotoCondensed-Bold", kTitleColor});

  engine::GameObject* status =
      AddLocalizedLabel(e, "Status", backdrop.safeArea, {0.5f, 0.5f}, {0.0f, -150.0f}, {1400.0f, 150.0f}, "…",
                        LaunchManager::kStatusTable, LaunchManager::kSigningInText,
                        hud::LabelStyle{46.0f, "Roboto-Regular", kStatusColor});

  auto* manager = e.CreateObject("LaunchManager")->AddComponent<LaunchManager>();
  // The manager gets the label's Localizator, not its text, so the status line stays tied to the
  // language table.
  manager->localizator = status->GetComponent<Localizator>();
  // One target serves both buttons; each passes its operation as a string, which the compiler does
  // not check against LaunchManager.
  const engine::Ref<engine::Behaviour> target(manager);
  engine::ui::Button* reconnect =
      AddMenuButton(e, art, backdrop.safeArea, {-280.0f, -340.0f},
                    {"ReconnectButton", "button_blue", "sign_in", "Try again", LaunchManager::kStatusTable, kReconnectCaption});
  reconnect->onClick().AddOperation(target, "Reconnet");
  engine::ui::Button* offline =
      AddMenuButton(e, art, backdrop.safeArea, {280.0f, -340.0f},
                    {"LaunchButton", "button_grey", "play", "Play offline", LaunchManager::kStatusTable, kOfflineCaption});
  offline->onClick().AddOperation(target, "LaunchOffline");
  // The centres are 560 apart (-280 and 280), so a width of 500 leaves a gap of 60; widening both
  // past 560 would make them overlap.
  ResizeMenuButton(reconnect, {500.0f, 124.0f});
  ResizeMenuButton(offline, {500.0f, 124.0f});
  // Hidden while the first sign-in runs.
  reconnect->gameObject()->SetActive(false);
  offline->gameObject()->SetActive(false);
  // The manager needs these references because both buttons start out inactive.
  manager->reconnectButton = reconnect;
  manager->launchButton = offline;
  // The buttons take the keys as soon as they show.
  backdrop.safeArea->AddComponent<engine::ui::FocusScope>()->firstFocus = reconnect->gameObject();
}

}  // namespace content::menus
