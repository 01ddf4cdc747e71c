// The "MainMenu" scene: the castle at night drifting behind the menu, embers rising, the menu
// theme; the main panel with play, armory, settings, leaderboard and (on the desktop) quit; the
// armory and settings panels, each reached by an animated transition whose events swap the
// panels; the no-network panel the leaderboard shows while the player is not signed in; and the
// question a quit asks. Each panel is a focus scope whose way back is its back button.

#include <memory>
#include <string>

#include "audio/menues_sound_events_handler.h"
#include "content/game/sound_registry.h"
#include "content/hud/hud_widgets.h"
#include "content/frontend/armory_panel.h"
#include "content/frontend/menu_art.h"
#include "content/frontend/menu_backdrop.h"
#include "content/frontend/carousel_keys.h"
#include "content/frontend/menu_scenes.h"
#include "content/frontend/menu_widgets.h"
#include "content/frontend/reduce_motion_setting.h"
#include "content/frontend/vibration_setting.h"
#include "content/frontend/settings_panel.h"
#include "content/frontend/tutorial_button.h"
#include "content/sound/sound_maker.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/safe_area_fitter.h"
#include "frontend/castle_lights_control.h"
#include "frontend/main_menu.h"
#include "frontend/menues_animation_events_handler.h"
#include "frontend/settings_menu_manager.h"
#include "frontend/visual_effects_manager.h"
#include "localization/language_manager.h"
#include "persistence/save_system.h"
#include "persistence/save_transfer_panel.h"
#include "vocabulary/names.h"

namespace content::menus {

namespace {

constexpr const char* kMainMenuTable = "MainMenu";
constexpr int kPlay = 0;
constexpr int kArmory = 1;
constexpr int kSettings = 2;
constexpr int kLeaderboard = 3;
constexpr int kQuit = 5;
constexpr int kQuitQuestion = 6;
constexpr int kCancel = 7;
constexpr const char* kErrorsTable = "Errors";
constexpr int kNoConnection = 2;
constexpr const char* kArmoryTable = "Armory";
constexpr int kArmoryBack = 4;
// The language tables have no words of their own for these two: the launch screen's "Try again"
// signs in again here too, and the settings' "Back" closes the panel.
constexpr const char* kSignInTable = "OnLaunch";
constexpr int kSignIn = 2;
constexpr const char* kCloseTable = "Settings";
constexpr int kClose = 9;

// The values of "State": which panel the menu shows.
constexpr int kMainMenuState = 0;
constexpr int kSettingsState = 1;
constexpr int kArmoryState = 2;

// A transition darkens the screen, swaps the panels at its darkest and lets the new one grow in.
constexpr float kSwapTime = 0.16f;
constexpr float kTransitionTime = 0.38f;
constexpr float kFaderDarkness = 0.85f;

constexpr glm::vec4 kTitleColor{0.96f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 kDim{0.02f, 0.03f, 0.07f, 0.6f};
constexpr glm::vec4 kText{0.9f, 0.93f, 1.0f, 1.0f};

// A browser tab is closed by the browser, not by the game.
#if defined(__EMSCRIPTEN__)
constexpr bool kCanQuit = false;
#else
constexpr bool kCanQuit = true;
#endif

// Scenery strips in the order BuildArenaScenery makes them.
constexpr std::size_t kMidStrip = 2;
constexpr std::size_t kNearStrip = 3;
constexpr std::size_t kGroundStrip = 4;

std::shared_ptr<engine::AnimationClip> Transition(const std::string& name, const std::string& leaving,
                                                   const std::string& entering, const char* panel, int particles) {
  auto clip = std::make_shared<engine::AnimationClip>(name);
  clip->Alpha("Fader", {{0.0f, 0.0f}, {kSwapTime, kFaderDarkness}, {kTransitionTime, 0.0f}});
  clip->Scale(leaving, {{0.0f, 1.0f}, {kSwapTime, 1.05f}});
  clip->Scale(entering, {{kSwapTime, 0.94f}, {kTransitionTime, 1.0f}});
  clip->Event(kSwapTime, "SetMenu", panel);
  clip->Event(kSwapTime, "SetParticles", particles);
  clip->length(kTransitionTime);
  return clip;
}

// "State" 1 opens the settings, 2 the armory, 0 goes back; each way is a clip whose events swap
// the panels and switch the embers.
std::shared_ptr<const engine::AnimatorController> MenuTransitions() {
  auto c = std::make_shared<engine::AnimatorController>("MenuTransitions");
  c->AddInt(SettingsMenuManager::kStateParameter, kMainMenuState);
  c->AddState(0, {"Menu"});
  const struct {
    const char* panel;
    const char* object;
    int state;
  } kPanels[] = {{MenuesAnimationEventsHandler::kSettings, "SettingsPanel", kSettingsState},
                 {MenuesAnimationEventsHandler::kArmory, "ArmoryPanel", kArmoryState}};
  const std::string state = SettingsMenuManager::kStateParameter;
  for (const auto& p : kPanels) {
    const std::string name = p.panel;
    c->AddState(0, {"To" + name, "", Transition("To" + name, "MainMenuPanel", p.object, p.panel, 0)});
    c->AddState(0, {name});
    c->AddState(0, {"From" + name, "", Transition("From" + name, p.object, "MainMenuPanel", p.panel, 1)});
  }
  for (const auto& p : kPanels) {
    const std::string name = p.panel;
    c->AddTransition(0, "Menu", {"To" + name, {engine::AnimatorCondition::Equals(state, p.state)}});
    c->AddTransition(0, "To" + name, {name, {}, 1.0f});
    c->AddTransition(0, name, {"From" + name, {engine::AnimatorCondition::Equals(state, kMainMenuState)}});
    c->AddTransition(0, "From" + name, {"Menu", {}, 1.0f});
  }
  return c;
}

// Embers rising from the castle floor; SetParticles switches the object.
engine::GameObject* AddEmbers(engine::Engine& e, const MenuArt& art, engine::Transform* rig) {
  engine::GameObject* embers = e.CreateObject("Particles", rig);
  embers->transform()->localPosition({0.0f, -5.8f, 10.0f});
  auto* ps = embers->AddComponent<engine::ParticleSystem>();
  ps->sprite = art.Get("ember");
  ps->shape = engine::ParticleShape::Circle;
  ps->shapeRadius = 11.0f;
  ps->rateOverTime = 14.0f;
  ps->startLifetime = {5.0f, 9.0f};
  ps->startSpeed = {0.3f, 0.9f};
  ps->startSize = {0.06f, 0.16f};
  ps->startColor = {glm::vec4(1.0f, 0.62f, 0.25f, 0.9f), glm::vec4(1.0f, 0.85f, 0.5f, 1.0f)};
  ps->gravityModifier = -0.012f;
  ps->simulationSpace = engine::SimulationSpace::World;
  ps->blend = engine::BlendMode::Additive;
  ps->sortingOrder = -40;
  ps->colorOverLifetime(engine::Gradient({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f, 0.7f, 0.45f), 1.0f}},
                                         {{0.0f, 0.0f}, {1.0f, 0.15f}, {0.8f, 0.7f}, {0.0f, 1.0f}}));
  ps->colorOverLifetimeEnabled(true);
  return embers;
}

// The castle's wall takes the lit or the plain material and its torches' glows come and go with
// the switch at once; the other layers stay plain, so both states look whole.
VisualEffectsManager* AddVisualEffects(engine::Engine& e, const MenuBackdrop& backdrop) {
  const ArenaScenery& scenery = backdrop.scenery;
  auto* castle = scenery.root ? scenery.root->GetComponentInChildren<CastleLightsControl>(true) : nullptr;
  if (scenery.strips.size() <= kGroundStrip || !castle) {
    e.log().Warning("MainMenu: the scenery has no castle wall to light");
    return nullptr;
  }
  castle->mainSprites.clear();
  for (std::size_t plain : {kMidStrip, kGroundStrip})
    scenery.strips[plain]->GetComponent<engine::SpriteRenderer>()->material(nullptr);
  engine::GameObject* wall = scenery.strips[kNearStrip];
  auto* effects = wall->AddComponent<VisualEffectsManager>();
  effects->lightsMaterial = wall->GetComponent<engine::SpriteRenderer>()->material();
  effects->lights = castle->gameObject();
  return effects;
}

engine::GameObject* SafePanel(engine::Engine& e, engine::GameObject* canvas, const std::string& name) {
  engine::GameObject* panel = hud::StretchedRect(e, name, canvas);
  panel->AddComponent<engine::ui::SafeAreaFitter>();
  return panel;
}

struct MainPanel {
  engine::GameObject* root = nullptr;
  engine::ui::Button* play = nullptr;
  engine::ui::Button* armory = nullptr;
  engine::ui::Button* settings = nullptr;
  engine::ui::Button* leaderboard = nullptr;
  engine::ui::Button* quit = nullptr;  // none in the browser
};

MainPanel BuildMainPanel(engine::Engine& e, const MenuArt& art, engine::GameObject* canvas) {
  MainPanel out;
  out.root = SafePanel(e, canvas, "MainMenuPanel");
  engine::GameObject* emblem = hud::AnchoredRect(e, "Emblem", out.root, {0.0f, 1.0f}, {70.0f, -40.0f}, {220.0f, 220.0f});
  hud::AddImage(emblem, art.Get("emblem"), false);
  engine::GameObject* title = hud::AnchoredRect(e, "Title", out.root, {0.0f, 1.0f}, {290.0f, -70.0f}, {900.0f, 170.0f});
  hud::AddRichLabel(title, "STEELWAVE", hud::LabelStyle{150.0f, "RobotoCondensed-Bold", kTitleColor,
                                                        engine::HorizontalAlignment::Left});
  engine::GameObject* column = hud::AnchoredRect(e, "Buttons", out.root, {0.0f, 0.5f}, {80.0f, -90.0f}, {520.0f, 640.0f});
  std::vector<MenuButtonLook> looks = {
      {"PlayButton", "button_gold", "play", "Play", kMainMenuTable, kPlay},
      {"ArmoryButton", "button_blue", "swords", "Armory", kMainMenuTable, kArmory},
      {"SettingsButton", "button_blue", "gear", "Settings", kMainMenuTable, kSettings},
      {"LeaderboardButton", "button_grey", "trophy", "Leaderboard", kMainMenuTable, kLeaderboard},
  };
  if (kCanQuit) looks.push_back({"QuitButton", "button_grey", "power", "Quit", kMainMenuTable, kQuit});
  // Four buttons stand 150 apart; a fifth closes the column up so it still fits a short screen.
  const bool five = looks.size() > 4;
  const float step = five ? 130.0f : 150.0f;
  const glm::vec2 size = five ? glm::vec2(520.0f, 114.0f) : glm::vec2(520.0f, 128.0f);
  std::vector<engine::ui::Button*> made;
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const float y = 0.5f * step * float(looks.size() - 1) - step * float(i);
    made.push_back(AddMenuButton(e, art, column, {0.0f, y}, looks[i]));
    ResizeMenuButton(made.back(), size);
  }
  out.play = made[0];
  out.armory = made[1];
  out.settings = made[2];
  out.leaderboard = made[3];
  if (five) out.quit = made[4];
  return out;
}

struct NoNetworkPanel {
  engine::GameObject* root = nullptr;
  engine::ui::Button* signIn = nullptr;
};

NoNetworkPanel BuildNoNetworkPanel(engine::Engine& e, const MenuArt& art, engine::GameObject* canvas,
                                   MainMenu* menu) {
  NoNetworkPanel out;
  out.root = hud::StretchedRect(e, "NoNetworkPanel", canvas);
  hud::AddImage(hud::StretchedRect(e, "Dim", out.root), nullptr, true, kDim);
  engine::GameObject* card = AddCard(e, art, "Card", out.root, {0.5f, 0.5f}, {0.0f, 0.0f}, {1100.0f, 620.0f});
  engine::GameObject* icon = hud::AnchoredRect(e, "Icon", card, {0.5f, 1.0f}, {0.0f, -50.0f}, {140.0f, 140.0f});
  hud::AddImage(icon, art.Get("no_signal"), false);
  AddLocalizedLabel(e, "Message", card, {0.5f, 0.5f}, {0.0f, 30.0f}, {960.0f, 160.0f}, "", kErrorsTable,
                    kNoConnection, hud::LabelStyle{46.0f, "Roboto-Regular", kText});
  out.signIn = AddMenuButton(e, art, card, {-250.0f, -190.0f},
                             {"SignInButton", "button_blue", "sign_in", "Try again", kSignInTable, kSignIn});
  out.signIn->onClick().AddOperation(engine::Ref<engine::Behaviour>(menu), "AuthenticateUser");
  engine::ui::Button* close =
      AddMenuButton(e, art, card, {250.0f, -190.0f}, {"CloseButton", "button_grey", "back", "Back", kCloseTable, kClose});
  // Either button closes the panel; after signing in the leaderboard button shows the board.
  const engine::Ref<engine::GameObject> panel(out.root);
  const auto shut = [panel] {
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
  };
  for (engine::ui::Button* b : {out.signIn, close}) b->onClick().AddListener(shut);
  auto* scope = out.root->AddComponent<engine::ui::FocusScope>();
  scope->firstFocus = out.signIn->gameObject();
  scope->onBack().AddListener(shut);
  return out;
}

struct QuitPanel {
  engine::GameObject* root = nullptr;
  engine::ui::Button* quit = nullptr;
};

// "Quit Steelwave?" with the two answers; the way back (and Cancel) keeps playing.
QuitPanel BuildQuitPanel(engine::Engine& e, const MenuArt& art, engine::GameObject* canvas, MainMenu* menu) {
  QuitPanel out;
  out.root = hud::StretchedRect(e, "QuitPanel", canvas);
  hud::AddImage(hud::StretchedRect(e, "Dim", out.root), nullptr, true, kDim);
  engine::GameObject* card = AddCard(e, art, "Card", out.root, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 460.0f});
  engine::GameObject* icon = hud::AnchoredRect(e, "Icon", card, {0.5f, 1.0f}, {0.0f, -40.0f}, {110.0f, 110.0f});
  hud::AddImage(icon, art.Get("power"), false);
  AddLocalizedLabel(e, "Question", card, {0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 110.0f}, "Quit Steelwave?",
                    kMainMenuTable, kQuitQuestion, hud::LabelStyle{60.0f, "RobotoCondensed-Bold", kTitleColor});
  out.quit = AddMenuButton(e, art, card, {-230.0f, -130.0f},
                           {"ConfirmQuitButton", "button_gold", "power", "Quit", kMainMenuTable, kQuit});
  out.quit->onClick().AddOperation(engine::Ref<engine::Behaviour>(menu), "QuitGame");
  engine::ui::Button* cancel = AddMenuButton(e, art, card, {230.0f, -130.0f},
                                             {"CancelQuitButton", "button_grey", "back", "Cancel", kMainMenuTable, kCancel});
  const engine::Ref<engine::GameObject> panel(out.root);
  const auto shut = [panel] {
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
  };
  cancel->onClick().AddListener(shut);
  auto* scope = out.root->AddComponent<engine::ui::FocusScope>();
  scope->firstFocus = out.quit->gameObject();
  scope->onBack().AddListener(shut);
  return out;
}

// A panel whose controls the keys work while it is in front.
engine::ui::FocusScope* AddPanelScope(engine::GameObject* panel, engine::GameObject* firstFocus) {
  auto* scope = panel->AddComponent<engine::ui::FocusScope>();
  scope->firstFocus = firstFocus;
  return scope;
}

}  // namespace

void BuildMainMenuScene(engine::Engine& e, const game::GameContent& content) {
  e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
  e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
  game::AddSoundRegistry(e, sound::SoundMaker::Of(e).SoundsForScene(sound::kMenuScene));
  auto* menuSounds = e.CreateObject("MenuSounds")->AddComponent<MenuesSoundEventsHandler>();
  const MenuArt& art = MenuArt::Of(e);
  hud::UseLookForOverlays(e, art.hud());
  const MenuBackdrop backdrop = BuildMenuBackdrop(e, ArenaKind::Castle, "MenuCanvas");
  backdrop.safeArea->SetActive(false);
  VisualEffectsManager* effects = AddVisualEffects(e, backdrop);
  engine::GameObject* embers = AddEmbers(e, art, backdrop.rig->transform());

  engine::GameObject* canvas = backdrop.canvas;
  canvas->AddComponent<engine::Animator>(MenuTransitions());
  auto* menu = canvas->AddComponent<MainMenu>();
  auto* panels = canvas->AddComponent<MenuesAnimationEventsHandler>();
  auto* states = canvas->AddComponent<SettingsMenuManager>();
  const engine::Ref<engine::Behaviour> menuTarget(menu);
  const engine::Ref<engine::Behaviour> statesTarget(states);
  const engine::Ref<engine::Behaviour> clickTarget(menuSounds);

  const MainPanel main = BuildMainPanel(e, art, canvas);
  main.play->onClick().AddOperation(menuTarget, "PlayGame");
  main.armory->onClick().AddOperation(statesTarget, "SetAnimationState", kArmoryState);
  main.settings->onClick().AddOperation(statesTarget, "SetAnimationState", kSettingsState);
  main.leaderboard->onClick().AddOperation(menuTarget, "ShowLeaderboard");

  // The armory: its contents come from the armory's builder, the way back stays on top of them.
  engine::GameObject* armory = hud::StretchedRect(e, "ArmoryPanel", canvas);
  BuildArmoryPanel(e, content, *armory);
  engine::GameObject* armorySafe = SafePanel(e, armory, "Safe");
  engine::ui::Button* armoryBack = AddMenuButton(e, art, armorySafe, {0.0f, 0.0f},
                                                 {"BackButton", "button_grey", "back", "Back", kArmoryTable, kArmoryBack});
  engine::RectTransform* backRect = hud::RectOf(armoryBack->gameObject());
  backRect->anchorMin({0.0f, 1.0f});
  backRect->anchorMax({0.0f, 1.0f});
  backRect->pivot({0.0f, 1.0f});
  backRect->anchoredPosition({40.0f, -40.0f});
  ResizeMenuButton(armoryBack, {400.0f, 124.0f});
  armoryBack->onClick().AddOperation(statesTarget, "SetAnimationState", kMainMenuState);
  // Where the armory's fighter stands; shown and hidden with the armory. The armory's builder puts
  // its stand in the world, which goes under it.
  engine::GameObject* character = e.CreateObject("CharacterArmory");
  if (engine::GameObject* stand = e.Find("ArmoryStand")) stand->transform()->SetParent(character->transform(), true);

  const SettingsPanelParts settings = BuildSettingsPanel(e, art, canvas, {menuSounds, effects});
  AddReduceMotionSwitch(e, art, settings, backdrop.rig->GetComponent<MenuCameraDrift>());
  AddVibrationSwitch(e, art, settings);
  AddTutorialButton(e, art, settings);
  settings.backButton->onClick().AddOperation(statesTarget, "SetAnimationState", kMainMenuState);
  auto* importNotice = canvas->AddComponent<SaveImportNotice>();
  importNotice->settingsMenu = states;
  importNotice->settingsState = kSettingsState;
  importNotice->saveRows = canvas->GetComponentInChildren<SaveTransferPanel>(true);

  const NoNetworkPanel noNetwork = BuildNoNetworkPanel(e, art, canvas, menu);
  menu->noNetworkUI = noNetwork.root;
  // The keys follow the panel in front: each one's first control takes the focus as it opens, and
  // back does what its back button does; on the main panel it asks to quit, where a game can.
  engine::ui::FocusScope* mainScope = AddPanelScope(main.root, main.play->gameObject());
  // Back from a panel it opened, the focus is on that panel's button again.
  mainScope->remembersFocus = true;
  QuitPanel quit;
  if (main.quit) {
    quit = BuildQuitPanel(e, art, canvas, menu);
    const engine::Ref<engine::GameObject> question(quit.root);
    const auto ask = [question] {
      if (engine::GameObject* q = question.get()) q->SetActive(true);
    };
    main.quit->onClick().AddListener(ask);
    mainScope->onBack().AddListener(ask);
  }

  engine::GameObject* fader = hud::StretchedRect(e, "Fader", canvas);
  hud::AddImage(fader, nullptr, false, {0.01f, 0.01f, 0.03f, 0.0f});

  // Every button of the scene clicks.
  for (engine::ui::Button* button : canvas->GetComponentsInChildren<engine::ui::Button>(true))
    button->onClick().AddOperation(clickTarget, "ButtonClickSound");

  panels->mainMenu = main.root;
  panels->armory = armory;
  panels->settings = settings.root;
  panels->characterArmory = character;
  panels->particles = embers;
  armory->SetActive(false);
  character->SetActive(false);
  settings.root->SetActive(false);
  noNetwork.root->SetActive(false);
  if (quit.root) quit.root->SetActive(false);

  auto* carouselKeys = armory->GetComponentInChildren<CarouselKeys>(true);
  AddPanelScope(armory, carouselKeys ? carouselKeys->gameObject() : armoryBack->gameObject())
      ->onBack()
      .AddOperation(statesTarget, "SetAnimationState", kMainMenuState);
  AddPanelScope(settings.root, settings.firstFocus)
      ->onBack()
      .AddOperation(statesTarget, "SetAnimationState", kMainMenuState);
}

void RegisterMenuScenes(engine::Engine& engine, std::shared_ptr<const game::GameContent> content) {
  engine.RegisterScene(kLaunchScene, [](engine::Engine& e) { BuildLaunchScene(e); });
  engine.RegisterScene(vocabulary::scenes::kMainMenu,
                       [content](engine::Engine& e) { BuildMainMenuScene(e, *content); });
}

}  // namespace content::menus
