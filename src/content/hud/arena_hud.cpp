/*
 * Builds the display of a match as one tree of interface objects under a canvas and connects it to
 * the fighter and the game master. BuildArenaHud gets the painted art first, since the pieces draw
 * with it, then makes the damage overlay, the status pieces and controls inside the safe area, and
 * the game-over and pause screens. Touches travel from a control's pointer events to operations
 * called by name on CharacterManager or Player. The other way, Player receives the health
 * indicator and the overlay, and GameMaster the game-over screen. A missing player or master is
 * logged and the rest is still built.
 */
#include "content/hud/arena_hud.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/character_manager.h"
#include "combat/damage_ui_handler.h"
#include "combat/player.h"
#include "combat/status_indicator.h"
#include "combat/ui_cooldown.h"
#include "content/hud/combo_hint.h"
#include "content/hud/hud_art.h"
#include "content/hud/hud_menus.h"
#include "content/hud/hud_widgets.h"
#include "content/hud/keyboard_controls.h"
#include "content/hud/walk_thumb.h"
#include "content/hud/wave_label.h"
#include "enemies/golden_coins_counter.h"
#include "enemies/wave_spawner.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/text/font_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_bindings.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/safe_area_fitter.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "match/game_master.h"
#include "match/game_over_menu.h"
#include "match/pause_menu.h"
#include "match/score.h"
#include "match/style_score.h"
#include "vocabulary/animator.h"

namespace hud {
namespace {

// Offsets are in the canvas's reference units and are measured from the anchor. Y points up, so
// pieces hung from the top edge have negative y.
constexpr float kTopMargin = 36.0f;
constexpr glm::vec2 kHealthBarSize{560.0f, 64.0f};
// Left free on all four sides of the fill: a frame of 560 by 64 holds a fill of 544 by 48.
constexpr float kHealthFillInset = 8.0f;
constexpr float kIconFraction = 0.62f;
constexpr glm::vec4 kCooldownShade{0.0f, 0.0f, 0.0f, 0.62f};
constexpr glm::vec2 kWaveLabelSize{420.0f, 56.0f};
constexpr glm::vec4 kWaveLabelColour{0.86f, 0.88f, 0.92f, 0.9f};
constexpr float kScorePopSeconds = 0.25f;
constexpr float kDamageFlashSeconds = 0.45f;

// Listeners can outlive the behaviour they call. A Ref lets them find out that it is gone, where a
// raw pointer would dangle.
engine::Ref<engine::Behaviour> AsTarget(engine::Behaviour* behaviour) {
  return engine::Ref<engine::Behaviour>(behaviour);
}

// The score label grows and shines for a moment on every kill.
std::shared_ptr<const engine::AnimatorController> ScoreController() {
  auto pop = std::make_shared<engine::AnimationClip>("ScorePop");
  // Swells to 1.35 within 0.08 s and takes the remaining 0.17 s to settle. It ends at the scale it
  // began with, so the return to Idle makes no jump.
  pop->Scale("", {{0.0f, 1.0f}, {0.08f, 1.35f}, {kScorePopSeconds, 1.0f}});
  auto c = std::make_shared<engine::AnimatorController>("ScoreLabel");
  c->AddTrigger(vocabulary::score_anim::kChangeScore);
  c->AddState(0, {"Idle"});
  c->AddState(0, {"ChangeScore", "", pop});
  engine::AnimatorTransition start{"ChangeScore", {engine::AnimatorCondition::Trigger(vocabulary::score_anim::kChangeScore)}};
  // A second kill within the quarter second starts the pop again. Without this the state could not
  // be entered while it is already playing.
  start.canTransitionToSelf = true;
  c->AddAnyStateTransition(0, start);
  // There is no condition: the state goes back to Idle by itself once the clip has run to its end.
  c->AddTransition(0, "ChangeScore", {"Idle", {}, 1.0f});
  return c;
}

// Plays whenever the overlay is switched on (the animator restarts then) and ends by hiding it.
std::shared_ptr<const engine::AnimatorController> DamageFlashController() {
  auto flash = std::make_shared<engine::AnimationClip>("DamageFlash");
  flash->Scale("", {{0.0f, 1.15f}, {0.12f, 1.0f}, {kDamageFlashSeconds, 1.0f}});
  flash->Alpha("", {{0.0f, 1.0f}, {0.1f, 0.9f}, {kDamageFlashSeconds, 0.0f}});
  // The event shares its time with the last alpha key, so the overlay is switched off at the
  // moment it has become invisible. An earlier event would cut the fade short.
  flash->Event(kDamageFlashSeconds, vocabulary::anim_events::kDisableUI);
  auto c = std::make_shared<engine::AnimatorController>("DamageOverlay");
  c->AddState(0, {"Flash", "", flash});
  return c;
}

engine::GameObject* BuildDamageOverlay(engine::Engine& e, const HudArt& art, engine::GameObject* canvas) {
  engine::GameObject* overlay = StretchedRect(e, "DamageUI", canvas);
  // Switched off before the animator is attached. Being switched on is what plays the flash, so an
  // overlay left active would flash as the arena opens.
  overlay->SetActive(false);
  AddImage(overlay, art.Get("vignette"), false)->clearMiddle(HudArt::VignetteClearMiddle());
  overlay->AddComponent<engine::Animator>(DamageFlashController());
  overlay->AddComponent<DamageUIHandler>();
  return overlay;
}

// Returns the indicator, which BuildArenaHud later hands to the player, and also records the fill
// in hud. The indicator holds the fill's rectangle and not the frame's, so the frame keeps its
// size as health drops.
StatusIndicator* BuildHealthBar(engine::Engine& e, const HudArt& art, engine::GameObject* canvas, ArenaHud& hud) {
  engine::GameObject* bar = AnchoredRect(e, "HealthBar", canvas, {0.0f, 1.0f}, {140.0f, -kTopMargin}, kHealthBarSize);
  AddImage(bar, art.Get("health_frame"), false);
  engine::GameObject* heart =
      AnchoredRect(e, "Heart", canvas, {0.0f, 1.0f}, {36.0f, -kTopMargin + 12.0f}, {96.0f, 88.0f});
  AddImage(heart, art.Get("heart"), false)->preserveAspect(true);
  // Pivot on the left edge, so the scale that shows health shrinks the fill toward it.
  engine::GameObject* fill = AnchoredRect(e, "Fill", bar, {0.0f, 0.5f}, {kHealthFillInset, 0.0f},
                                          kHealthBarSize - glm::vec2(2.0f * kHealthFillInset));
  AddImage(fill, art.Get("health_fill"), false);
  auto* indicator = bar->AddComponent<StatusIndicator>();
  indicator->healthBarRect = RectOf(fill);
  hud.healthFill = fill;
  return indicator;
}

GoldenCoinsCounter* BuildGold(engine::Engine& e, const HudArt& art, engine::GameObject* canvas) {
  // The heart above starts 24 below the top edge and is 88 high, so it ends at 112. This row
  // starts at 124 and clears it by 12.
  engine::GameObject* coin = AnchoredRect(e, "CoinIcon", canvas, {0.0f, 1.0f}, {44.0f, -124.0f}, {72.0f, 72.0f});
  AddImage(coin, art.Get("coin"), false);
  engine::GameObject* label = AnchoredRect(e, "GoldLabel", canvas, {0.0f, 1.0f}, {132.0f, -124.0f}, {360.0f, 72.0f});
  AddRichLabel(label, "0",
               LabelStyle{54.0f, "Roboto-Bold", {1.0f, 0.86f, 0.42f, 1.0f}, engine::HorizontalAlignment::Left});
  // Unlike Score, the counter is given no pointer to its text. It is placed on the label's own
  // object, so keep the two together.
  return label->AddComponent<GoldenCoinsCounter>();
}

Score* BuildScore(engine::Engine& e, const HudArt& art, engine::GameObject* canvas) {
  engine::GameObject* badge =
      AnchoredRect(e, "KillsIcon", canvas, {0.5f, 1.0f}, {-150.0f, -kTopMargin}, {88.0f, 88.0f});
  AddImage(badge, art.Get("kills"), false);
  engine::GameObject* label = AnchoredRect(e, "ScoreLabel", canvas, {0.5f, 1.0f}, {50.0f, 0.0f}, {300.0f, 96.0f});
  // Centred pivot, so the pop grows the number about its middle.
  RectOf(label)->pivot({0.5f, 0.5f});
  // Set again because the position now refers to the label's middle: -36 - 44 = -80. That is also
  // the middle of the 88 high badge, so the number and the badge line up.
  RectOf(label)->anchoredPosition({50.0f, -kTopMargin - 44.0f});
  engine::ui::Text* text = AddLabel(label, "0", LabelStyle{80.0f, "RobotoCondensed-Bold"});
  label->AddComponent<engine::Animator>(ScoreController());
  auto* score = label->AddComponent<Score>();
  score->scoreText = text;
  // Replaces the placeholder with the value the Score component starts with, so the label and the
  // component agree from the first frame.
  text->text(std::to_string(score->scoreTextValue));
  return score;
}

// Under the kill score, quieter than it: the score is what the player plays for.
WaveLabel* BuildWaveLabel(engine::Engine& e, engine::GameObject* canvas, const engine::Ref<GameMaster>& master) {
  // The score label is 96 high around -80 and so ends at -128. This one starts at -36 - 104 =
  // -140, leaving a gap of 12.
  engine::GameObject* label =
      AnchoredRect(e, "WaveLabel", canvas, {0.5f, 1.0f}, {0.0f, -kTopMargin - 104.0f}, kWaveLabelSize);
  auto* wave = label->AddComponent<WaveLabel>();
  wave->label = AddLabel(label, WaveLabel::Caption(1), LabelStyle{44.0f, "RobotoCondensed-Bold", kWaveLabelColour});
  // The spawner is looked up on the master's own object, where BuildArenaBase adds it. Without a
  // master the label is left with no spawner and starts with the caption of wave 1.
  if (GameMaster* gm = master.get()) wave->spawner = gm->GetComponent<WaveSpawner>();
  return wave;
}

// A round thumb control: disc (takes the pointer, tinted while held), icon, and optionally a
// radial cooldown overlay drawn over the icon.
struct Control {
  engine::GameObject* object = nullptr;
  engine::ui::PointerBindings* bindings = nullptr;
  // Stays null unless BuildControl was asked for an overlay, as for the walk, block and pause
  // controls.
  engine::ui::Image* overlay = nullptr;
};

// The offset runs from the given corner of the parent, so controls on the right use a negative x.
// Children are made in drawing order: the icon first, then the cooldown shade that has to cover
// it.
Control BuildControl(engine::Engine& e, const HudArt& art, const std::string& name, engine::GameObject* parent,
                     glm::vec2 anchor, glm::vec2 offset, const char* icon, bool withOverlay,
                     float size = kControlSize) {
  Control control;
  control.object = AnchoredRect(e, name, parent, anchor, offset, {size, size});
  // The disc alone takes the pointer. The icon and the shade pass false, so a touch on them still
  // reaches the disc.
  AddImage(control.object, art.Get("disc"), true);
  control.object->AddComponent<engine::ui::Button>();
  control.bindings = control.object->AddComponent<engine::ui::PointerBindings>();
  engine::GameObject* iconObject =
      AnchoredRect(e, "Icon", control.object, {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(size * kIconFraction));
  AddImage(iconObject, art.Get(icon), false)->preserveAspect(true);
  if (withOverlay) {
    engine::GameObject* overlay = StretchedRect(e, "Cooldown", control.object);
    control.overlay = AddImage(overlay, art.Get("solid_disc"), false, kCooldownShade);
    control.overlay->type(engine::ui::ImageType::Filled);
    control.overlay->fillMethod(engine::ui::FillMethod::Radial360);
    // Starts with nothing shaded, which is how a control that is ready looks.
    control.overlay->fillAmount(0.0f);
  }
  return control;
}

// The fighter's controls outlive the fighter by the second before the game-over screen: a touch
// then has nobody to move, which is no fault, so it is let go without a log line.
void BindToFighter(engine::ui::UiEvent& event, engine::Behaviour* target, const char* operation) {
  // The name is copied into a string and the target into a Ref, because the listener runs long
  // after this call has returned. A vanished target is passed over, while a living one that lacks
  // the operation is logged, since that means a misspelt name.
  event.AddListener([target = AsTarget(target), operation = std::string(operation)](const engine::OperationArg& value) {
    engine::Behaviour* fighterPart = target.get();
    if (fighterPart && !fighterPart->CallOperation(operation, value))
      fighterPart->log().Warning("UI binding: " + std::string(fighterPart->TypeName()) + " has no operation '" +
                                 operation + "'");
  });
}

// Deals with a target that is missing already while the display is built: it logs what is lacking
// and leaves the control without a listener. Targets that disappear later are handled in
// BindToFighter.
void Bind(engine::ui::UiEvent& event, engine::Behaviour* target, const char* operation, const char* what,
          engine::Engine& e) {
  if (target)
    BindToFighter(event, target, operation);
  else
    e.log().Warning(std::string("ArenaHud: no ") + what + " for " + operation);
}

void BuildControls(engine::Engine& e, const HudArt& art, engine::GameObject* canvas, const HudRefs& refs,
                   ArenaHud& hud) {
  engine::GameObject* panel = StretchedRect(e, "Controls", canvas);
  CharacterManager* mover = refs.characterManager.get();
  Player* player = refs.player.get();
  const float near = kControlMargin;
  // The second place from the edge: past the margin, one whole control and one gap. The walk
  // buttons use both places on the left, dash and defence the same two on the right.
  const float far = kControlMargin + kControlSize + kControlGap;

  Control left = BuildControl(e, art, "WalkLeft", panel, {0, 0}, {near, near}, "arrow_left", false);
  Control right = BuildControl(e, art, "WalkRight", panel, {0, 0}, {far, near}, "arrow_right", false);
  Bind(left.bindings->onPointerDown(), mover, "WalkLeft", "CharacterManager", e);
  Bind(right.bindings->onPointerDown(), mover, "WalkRight", "CharacterManager", e);
  // Checked here and not through Bind, because the lines above have already logged a missing
  // mover.
  if (mover) {
    BindToFighter(left.bindings->onPointerUp(), mover, "StopMoving");
    BindToFighter(right.bindings->onPointerUp(), mover, "StopMoving");
  }
  // The walk buttons hand a sliding thumb on to each other.
  auto* thumb = panel->AddComponent<WalkThumb>();
  // The thumb works beside the bindings above. A press and a release reach the mover directly, and
  // sliding from one button to the other goes through SlidOn.
  thumb->characterManager = refs.characterManager;
  for (const auto& [control, way] : {std::pair{&left, -1}, std::pair{&right, 1}}) {
    control->bindings->followsSlidingPointer(true);
    engine::Ref<WalkThumb> ref(thumb);
    // A C++17 lambda cannot capture a name from a structured binding, so the direction is copied
    // first: -1 for left, 1 for right.
    const int direction = way;
    control->bindings->onSlideIn().AddListener([ref, direction](const engine::OperationArg&) {
      if (WalkThumb* t = ref.get()) t->SlidOn(direction);
    });
    // Added to the StopMoving listener on the same event, not in place of it, so a release informs
    // both the mover and the thumb.
    control->bindings->onPointerUp().AddListener([ref](const engine::OperationArg&) {
      if (WalkThumb* t = ref.get()) t->LetGo();
    });
  }

  Control dash = BuildControl(e, art, "Dash", panel, {1, 0}, {-far, near}, "dash", true);
  Bind(dash.bindings->onPointerDown(), mover, "Dash", "CharacterManager", e);

  // One defence control per kind, in the same place; the cooldown panel shows the one that fits.
  struct Defence {
    const char* name;
    const char* icon;
    bool overlay;
  };
  // The order matters: further down, 0, 1 and 2 are taken as block, parry and evasion. Block has
  // no cooldown shade.
  const Defence kinds[] = {{"Block", "shield", false}, {"Parry", "parry", true}, {"Evasion", "evasion", true}};
  // Logged once ahead of the loop. The three controls are still made, because the cooldown panel
  // needs their objects.
  if (!player) e.log().Warning("ArenaHud: no Player for DefenceMoveWrapper");
  Control defences[3];
  for (int i = 0; i < 3; ++i) {
    defences[i] = BuildControl(e, art, kinds[i].name, panel, {1, 0}, {-near, near}, kinds[i].icon, kinds[i].overlay);
    // All three share one place, so they start hidden; otherwise they would lie on top of each
    // other until the panel picks one.
    defences[i].object->SetActive(false);
    if (!player) continue;
    // The three controls call the same pair of operations, so the button pressed does not tell the
    // player which defence to use.
    BindToFighter(defences[i].bindings->onPointerDown(), player, "DefenceMoveWrapper");
    BindToFighter(defences[i].bindings->onPointerUp(), player, "ResetDefenceMoveWrapper");
  }

  auto* cooldowns = panel->AddComponent<UICooldown>();
  cooldowns->dashCooldown = dash.overlay;
  cooldowns->parryCooldown = defences[1].overlay;
  cooldowns->evasionCooldown = defences[2].overlay;
  // Block is passed as an object alone, while parry and evasion are passed as an object and a
  // shade.
  cooldowns->blockObject = defences[0].object;
  cooldowns->parryCooldownObject = defences[1].object;
  cooldowns->evasionCooldownObject = defences[2].object;
  cooldowns->characterManager = refs.characterManager;

  hud.walkLeft = left.object;
  hud.walkRight = right.object;
  hud.dash = dash.object;
  hud.block = defences[0].object;
  hud.parry = defences[1].object;
  hud.evasion = defences[2].object;
  hud.cooldowns = cooldowns;
}

}  // namespace

namespace {
// The HUD's pictures are painted once per engine and kept for every later arena: painting them
// for each scene would leave a new set of textures behind every time.
class HudArtCache : public engine::EngineSystem {
 public:
  explicit HudArtCache(HudArt art) : art(std::move(art)) {}
  HudArt art;
};

// The first call paints and stores the art, and later calls return that same copy. With no render
// system at the first call it is painted without a texture store and kept like that for the
// engine's life.
const HudArt& PaintedArt(engine::Engine& e, engine::RenderSystem* render) {
  if (HudArtCache* cache = e.GetSystem<HudArtCache>()) return cache->art;
  return e.AddSystem<HudArtCache>(HudArt::Paint(render ? &render->textures() : nullptr))->art;
}
}  // namespace

ArenaHud BuildArenaHud(engine::Engine& engine, const HudRefs& refs) {
  engine::RenderSystem* render = engine::RenderSystem::Of(engine);
  const HudArt& art = PaintedArt(engine, render);
  UseLookForOverlays(engine, art);
  if (engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(engine)) {
    ui->sprites({art.Get("coin")});
    // The HUD and its screens write in these; their atlases are built together, not one by one
    // as the first frame's labels ask for them.
    constexpr std::string_view kHudFonts[] = {"Roboto-Bold", "RobotoCondensed-Bold", "Roboto-Regular"};
    ui->fonts().Preload(kHudFonts);
  }

  ArenaHud hud;
  // Points into the cached art, which belongs to the engine's system and not to this scene, so it
  // stays valid when the arena is replaced.
  hud.art = &art;
  engine::GameObject* canvas = engine::CreateRectObject(engine, "HUD");
  auto* hudCanvas = canvas->AddComponent<engine::ui::Canvas>();
  hudCanvas->referenceResolution(engine::ui::Canvas::kReferenceResolution);
  // The corners' pieces keep the gaps they have at the reference on tablets and long phones alike.
  hudCanvas->screenMatchMode(engine::ui::ScreenMatchMode::Expand);
  hud.canvas = canvas;

  // Made before the safe area, so the flash is drawn beneath the status pieces and controls and
  // does not hide them.
  engine::GameObject* overlay = BuildDamageOverlay(engine, art, canvas);
  hud.damageOverlay = overlay;
  // The corner pieces keep out of a phone's notch and rounded corners; the overlays fill it all.
  engine::GameObject* safeArea = StretchedRect(engine, "SafeArea", canvas);
  safeArea->AddComponent<engine::ui::SafeAreaFitter>();
  hud.safeArea = safeArea;
  hud.health = BuildHealthBar(engine, art, safeArea, hud);
  hud.gold = BuildGold(engine, art, safeArea);
  hud.score = BuildScore(engine, art, safeArea);
  hud.wave = BuildWaveLabel(engine, safeArea, refs.gameMaster);
  BuildControls(engine, art, safeArea, refs, hud);

  Control pause = BuildControl(engine, art, "PauseButton", safeArea, {1, 1}, {-kTopMargin, -kTopMargin}, "pause",
                               false, kPauseButtonSize);
  hud.pauseButton = pause.object;

  engine::Ref<StyleScore> styleScore = refs.styleScore;
  // A caller may leave the style score out. It is then taken from the master's object, where
  // BuildArenaBase puts it.
  if (!styleScore && refs.gameMaster) styleScore = refs.gameMaster->GetComponent<StyleScore>();
  // This screen and the pause screen hang on the canvas and not in the safe area, so they can fill
  // the whole display. Being made after it, they are drawn over the controls.
  hud.gameOverMenu = BuildGameOverScreen(engine, art, canvas, refs.gameMaster, styleScore);
  hud.gameOverMenuUI = hud.gameOverMenu->gameObject();

  const PauseMenuParts pauseMenu = BuildPauseMenu(engine, art, canvas);
  hud.pauseMenu = pauseMenu.menu;
  hud.pauseMenuUI = pauseMenu.screen;
  // Bound by name, so renaming the menu's Pause operation means changing this string as well.
  pause.object->GetComponent<engine::ui::Button>()->onClick().AddOperation(AsTarget(pauseMenu.menu), "Pause");
  AddComboHintToPauseScreen(engine, art, pauseMenu.screen);

  auto* keyboard = canvas->AddComponent<KeyboardControls>();
  keyboard->characterManager = refs.characterManager;
  keyboard->player = refs.player;
  keyboard->pauseMenu = pauseMenu.menu;
  keyboard->pauseButton = pause.object->GetComponent<engine::ui::Button>();
  hud.keyboard = keyboard;
  // During play the keys walk and strike, so no control takes the focus; back presses pause.
  auto* controls = canvas->AddComponent<engine::ui::FocusScope>();
  controls->takesFocus = false;
  // The listener holds a Ref, so a back press after the keyboard component has gone does nothing.
  const engine::Ref<KeyboardControls> keys(keyboard);
  controls->onBack().AddListener([keys] {
    if (KeyboardControls* k = keys.get()) k->PressPause();
  });

  // Closes the loop with the fighter: the pieces above read from the player, and here the player
  // gets the two it drives itself.
  if (Player* player = refs.player.get()) {
    player->statusIndicator = hud.health;
    player->DamageUI = overlay;
  } else {
    engine.log().Warning("ArenaHud: no Player, the health bar and damage overlay show nothing");
  }
  if (GameMaster* master = refs.gameMaster.get())
    master->gameOverMenuUI = hud.gameOverMenuUI;
  else
    engine.log().Warning("ArenaHud: no GameMaster, the game-over screen is never shown");
  return hud;
}

}  // namespace hud
