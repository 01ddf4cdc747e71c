/*
 * Lays the tutorial over an already built arena HUD. BuildTutorialUi first puts rings on the HUD's
 * controls and an Animator on the canvas to pulse them, then makes a root with the
 * TutorialManager, one pop-up for each row of kPopUps, and the pause card. The manager's
 * popUpIndex picks the pop-up, so rows, objects and steps must keep the same order. Buttons drive
 * the manager through named operations, and PopUpKeys lets Return press the button on show.
 * ShownWhileHalted swaps a step's two cards as time stops and starts.
 */
#include "content/hud/tutorial_ui.h"

#include <algorithm>
#include <memory>
#include <string>

#include "combat/status_indicator.h"
#include "content/hud/combo_hint.h"
#include "content/hud/hud_art.h"
#include "content/hud/hud_widgets.h"
#include "content/hud/tutorial_pause.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/paint/image.h"
#include "engine/paint/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "match/tutorial_manager.h"
#include "persistence/profile.h"
#include "vocabulary/names.h"

namespace hud {
namespace {

constexpr const char* kTutorialTable = "Tutorial";
constexpr const char* kPauseMenuTable = "PauseMenu";
constexpr int kMainMenuCaption = 2;
constexpr const char* kRingName = "TutorialRing";
constexpr float kPulseSeconds = 0.9f;
constexpr float kRingGrowth = 1.4f;  // the ring's size over its control's
constexpr glm::vec2 kCardSize{1240.0f, 230.0f};
constexpr float kCardTop = -150.0f;
constexpr glm::vec2 kBigCardSize{1240.0f, 420.0f};
constexpr float kNextButtonSize = 130.0f;
constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.06f, 0.6f};
constexpr int kRingPixels = 256;

// What a pop-up's button does: move on, move on and leave the player to practise, go to the menu.
enum class ButtonKind { None, Next, NextAndHide, MainMenu };

// The table below fills these fields by position, so their order matters. {4, NextAndHide, false,
// 5, 16, 17} means text 4 while time runs and text 5 at the halt, or 16 and 17 where the cards
// name keys.
struct PopUpDef {
  int text = -1;  // entry of the "Tutorial" table; -1: none
  ButtonKind button = ButtonKind::None;
  bool centred = false;  // a big card over a dimmed screen
  int haltedText = -1;   // the card's text while the game is halted, with the button
  int keysText = -1;     // the text naming the keys, where the player has a keyboard
  int haltedKeysText = -1;
};

// Step by step; steps 7 and 14 never show their pop-up (hidden throughout, or for one frame).
constexpr PopUpDef kPopUps[kTutorialPopUpCount] = {
    {0, ButtonKind::Next, true},                      // 0 welcome
    {1, ButtonKind::None, false, -1, 14},             // 1 walk
    {2, ButtonKind::None, false, -1, 15},             // 2 dash
    {3, ButtonKind::Next},                            // 3 status bar
    {4, ButtonKind::NextAndHide, false, 5, 16, 17},   // 4 defence button; at the halt: block it
    {6, ButtonKind::Next, false, -1, 18},             // 5 well blocked
    {7, ButtonKind::NextAndHide, false, -1, 19},      // 6 swipe up
    {},                                               // 7 the first attack, with nothing over it
    {8, ButtonKind::None, false, -1, 20},             // 8 swipe down, in slow motion
    {9, ButtonKind::None, false, -1, 21},             // 9 swipe toward the enemy, in slow motion
    {10, ButtonKind::Next, false, -1, 22},            // 10 combos
    {11, ButtonKind::Next},                           // 11 style points
    {12, ButtonKind::NextAndHide},                    // 12 coins
    {13, ButtonKind::Next, true},                     // 13 well done, once the coin is taken
    {},                                               // 14 back to full speed
    {-1, ButtonKind::MainMenu, true},                 // 15 the combos of the weapon, and the way out
};

// The desktop has the keys the cards can name; the browser is played by touch.
#if defined(__EMSCRIPTEN__)
constexpr bool kCardsNameKeys = false;
#else
constexpr bool kCardsNameKeys = true;
#endif

// For step 1, with texts 1 and 14, the desktop shows 14 and the browser 1. Step 3 has no keys text
// (-1) and shows 3 on both.
int TextOf(int touchText, int keysText) { return kCardsNameKeys && keysText >= 0 ? keysText : touchText; }

engine::SpritePtr PaintRing(engine::Engine& e) {
  engine::Image image(kRingPixels, kRingPixels);
  engine::Painter painter(image);
  const glm::vec2 centre(kRingPixels * 0.5f);
  const engine::Color gold = engine::Color::Hex(0xffd45a);
  // The gradient is clear up to 0.68 of the radius, about 87 of 128 pixels, brightest near 0.78
  // and clear again at the rim. That leaves a glowing band with an open middle, so the control
  // stays visible through it.
  painter.FillCircle(centre, kRingPixels * 0.5f,
                     engine::Paint::Radial(centre, kRingPixels * 0.5f,
                                           {{0.0f, engine::Color::Hex(0xffd45a, 0.0f)},
                                            {0.68f, engine::Color::Hex(0xffd45a, 0.0f)},
                                            {0.78f, engine::Color::Hex(0xffe9a0, 0.95f)},
                                            {0.86f, gold},
                                            {0.93f, engine::Color::Hex(0xffb020, 0.45f)},
                                            {1.0f, engine::Color::Hex(0xffb020, 0.0f)}}));
  // With no render system the sprite falls back on the engine's white texture, so the callers
  // still get a sprite.
  engine::TextureId texture = engine::kWhiteTexture;
  if (engine::RenderSystem* render = engine::RenderSystem::Of(e))
    texture = render->textures().CreateFromImage(image, {engine::TextureFilter::Linear, false, kRingName});
  return engine::Sprite::FromTexture(texture, kRingPixels, kRingPixels, glm::vec2(0.5f), 100.0f, kRingName);
}

// The ring is painted once per engine, as the HUD's pictures are.
class TutorialArt : public engine::EngineSystem {
 public:
  explicit TutorialArt(engine::SpritePtr ring) : ring(std::move(ring)) {}
  engine::SpritePtr ring;
};

// Painted on first use and then kept as an engine system, so building the tutorial again on the
// same engine reuses the picture.
engine::SpritePtr Ring(engine::Engine& e) {
  if (auto* art = e.GetSystem<TutorialArt>()) return art->ring;
  return e.AddSystem<TutorialArt>(PaintRing(e))->ring;
}

// Layer i pulses the rings at `paths` while its trigger keeps being set, and fades them out
// after the pulse in which it stops.
void AddHighlightLayer(engine::AnimatorController& c, const char* layerName, const char* trigger,
                       const std::vector<std::string>& paths) {
  const int layer = c.AddLayer(layerName, 0.0f);
  auto off = std::make_shared<engine::AnimationClip>(std::string(layerName) + "Off");
  auto pulse = std::make_shared<engine::AnimationClip>(std::string(layerName) + "Pulse");
  for (const std::string& path : paths) {
    off->Alpha(path, {{0.0f, 0.0f}});
    // Opacity goes from 1 to 0.45 at 0.45 s and back to 1 at 0.9 s, while the scale peaks at 1.18
    // in the middle. Both curves end where they began, so one pulse runs into the next without a
    // jump.
    pulse->Alpha(path, {{0.0f, 1.0f}, {kPulseSeconds * 0.5f, 0.45f}, {kPulseSeconds, 1.0f}});
    pulse->Scale(path, {{0.0f, 1.0f}, {kPulseSeconds * 0.5f, 1.18f}, {kPulseSeconds, 1.0f}});
  }
  c.AddState(layer, {"Off", "", off});
  // Two states share one clip so that a repeated pulse is a change to another state, which plays
  // the clip from its start.
  c.AddState(layer, {"PulseA", "", pulse});
  c.AddState(layer, {"PulseB", "", pulse});
  // Has no exit time, so the first pulse begins as soon as the trigger is set.
  c.AddTransition(layer, "Off", {"PulseA", {engine::AnimatorCondition::Trigger(trigger)}});
  // The 1.0 holds the change until the pulse has played out. At that moment the unconditional way
  // to Off is open as well, so the triggered one is added ahead of it; keep that order for both
  // pulse states.
  c.AddTransition(layer, "PulseA", {"PulseB", {engine::AnimatorCondition::Trigger(trigger)}, 1.0f});
  c.AddTransition(layer, "PulseA", {"Off", {}, 1.0f});
  c.AddTransition(layer, "PulseB", {"PulseA", {engine::AnimatorCondition::Trigger(trigger)}, 1.0f});
  c.AddTransition(layer, "PulseB", {"Off", {}, 1.0f});
}

// Walks up from the object and puts each parent's name in front, leaving out the root itself: a
// ring on a child "Dash" of the canvas gives "Dash/TutorialRing". The names are all it records, so
// two siblings with the same name get the same path.
std::string PathBelow(engine::GameObject* root, engine::GameObject* object) {
  std::string path;
  for (engine::Transform* t = object->transform(); t && t != root->transform(); t = t->parent())
    path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
  return path;
}

// A ring over a HUD piece, invisible until its layer pulses it.
engine::GameObject* AddRing(engine::Engine& e, const engine::SpritePtr& ring, engine::GameObject* piece,
                            TutorialUi& ui) {
  // A piece more than twice as wide as it is high gets an oval, the others a circle around the
  // longer side. 400 by 100 gives 460 by 220, while 150 by 100 gives 210 by 210.
  const glm::vec2 size = RectOf(piece)->rect().size;
  const float side = std::max(size.x, size.y) * kRingGrowth;
  const glm::vec2 ringSize = size.x > 2.0f * size.y ? size * glm::vec2(1.15f, 2.2f) : glm::vec2(side);
  engine::GameObject* object = AnchoredRect(e, kRingName, piece, {0.5f, 0.5f}, {0.0f, 0.0f}, ringSize);
  // Starts with zero opacity and takes no pointers, so the control beneath can be pressed through
  // the ring. As a child of the piece, the ring also moves and hides with it.
  AddImage(object, ring, false, {1.0f, 1.0f, 1.0f, 0.0f});
  ui.rings.push_back(object);
  return object;
}

std::shared_ptr<const engine::AnimatorController> HighlightController(engine::GameObject* canvas,
                                                                      const std::vector<std::vector<engine::GameObject*>>& layers) {
  auto c = std::make_shared<engine::AnimatorController>("TutorialHighlights");
  c->AddTrigger(TutorialManager::kMovementButtons);
  c->AddTrigger(TutorialManager::kDashButton);
  c->AddTrigger(TutorialManager::kStatusBar);
  c->AddTrigger(TutorialManager::kBlockButton);
  // Layer 0 holds only an idle state; each highlight has a layer of its own, so several can pulse
  // at the same time.
  c->AddState(0, {"Idle"});
  // These two arrays run parallel to the `layers` argument: movement, dash, status bar, block.
  // They have four entries, so `layers` must not hold more, and a change of order must be made in
  // BuildTutorialUi too.
  const char* names[] = {"MovementButtons", "DashButton", "StatusBar", "BlockButton"};
  const char* triggers[] = {TutorialManager::kMovementButtons, TutorialManager::kDashButton,
                            TutorialManager::kStatusBar, TutorialManager::kBlockButton};
  // A group whose HUD pieces are absent still gets its layer, with no paths, so the later layers
  // keep their positions.
  for (std::size_t i = 0; i < layers.size(); ++i) {
    std::vector<std::string> paths;
    for (engine::GameObject* ring : layers[i]) paths.push_back(PathBelow(canvas, ring));
    AddHighlightLayer(*c, names[i], triggers[i], paths);
  }
  return c;
}

// `top` counts only for a card that is not centred. The pivot is then the top edge, so -150 puts
// the card's top 150 below that of the pop-up.
engine::GameObject* Card(engine::Engine& e, const HudArt& art, engine::GameObject* popUp, const std::string& name,
                         bool centred, float top, glm::vec2 size) {
  engine::GameObject* card = centred ? AnchoredRect(e, name, popUp, {0.5f, 0.5f}, {0.0f, 0.0f}, size)
                                     : AnchoredRect(e, name, popUp, {0.5f, 1.0f}, {0.0f, top}, size);
  AddImage(card, art.Get("panel"), true);
  return card;
}

// The text begins 60 from the left. On a small card it is 1240 - 120 = 1120 wide, or 990 with 130
// kept for the button; it then ends at 1050, 20 short of the button's left edge at 1070.
void CardText(engine::Engine& e, engine::GameObject* card, int entry, float rightRoom) {
  const glm::vec2 size = RectOf(card)->rect().size;
  engine::GameObject* label = AnchoredRect(e, "Text", card, {0.0f, 0.5f}, {60.0f, 0.0f},
                                           {size.x - 120.0f - rightRoom, size.y - 50.0f});
  // Starts empty rather than with a fallback text, so a card whose table entry is absent stays
  // blank.
  AddRichLabel(label, "", LabelStyle{46.0f, "Roboto-Regular", glm::vec4(1.0f), engine::HorizontalAlignment::Left});
  Localize(label, kTutorialTable, entry);
}

engine::ui::Button* NextButton(engine::Engine& e, const HudArt& art, engine::GameObject* card) {
  engine::GameObject* button =
      AnchoredRect(e, "NextButton", card, {1.0f, 0.5f}, {-40.0f, 0.0f}, glm::vec2(kNextButtonSize));
  AddImage(button, art.Get("disc"), true, {1.0f, 0.85f, 0.45f, 1.0f});
  engine::GameObject* icon =
      AnchoredRect(e, "Icon", button, {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(kNextButtonSize * 0.6f));
  AddImage(icon, art.Get("arrow_right"), false)->preserveAspect(true);
  return button->AddComponent<engine::ui::Button>();
}

void Bind(engine::ui::Button* button, ButtonKind kind, TutorialManager* manager, engine::Engine& e) {
  const engine::Ref<engine::Behaviour> target(manager);
  switch (kind) {
    case ButtonKind::None: return;
    case ButtonKind::NextAndHide:
      button->onClick().AddOperation(target, "ChangeIndex");
      button->onClick().AddOperation(target, "HideUI");
      return;
    case ButtonKind::Next: button->onClick().AddOperation(target, "ChangeIndex"); return;
    case ButtonKind::MainMenu:
      // The way out needs only the engine, not the manager. The engine is captured by reference
      // and must outlive the button.
      button->onClick().AddListener([&e] {
        Profile::TutorialEnded(e);
        // The time scale belongs to the engine, not to the scene, so a slowed or halted lesson
        // would otherwise carry its scale over into the main menu.
        e.time().timeScale(1.0f);
        e.LoadScene(vocabulary::scenes::kMainMenu);
      });
      return;
  }
}

engine::GameObject* BuildPopUp(engine::Engine& e, const HudArt& art, engine::GameObject* root, int index,
                               TutorialManager* manager) {
  const PopUpDef& def = kPopUps[index];
  engine::GameObject* popUp = StretchedRect(e, "PopUp" + std::to_string(index), root);
  // Each pop-up starts hidden, so building all of them does not put them on screen together.
  popUp->SetActive(false);
  // The backdrop is added before the card, so it lies beneath it, and it takes pointers, which
  // keeps presses off the HUD during a centred step.
  if (def.centred) AddImage(StretchedRect(e, "Backdrop", popUp), nullptr, true, kBackdrop);

  if (def.button == ButtonKind::MainMenu) {
    ComboHint hint = BuildComboHint(e, art, popUp);
    // Raised by 70 to leave room for the menu button, which sits 380 below the centre.
    RectOf(hint.card)->anchoredPosition({0.0f, 70.0f});
    engine::GameObject* menu = MenuButton(e, art, "MenuButton", popUp, {0.0f, -380.0f}, "button_gold", "home",
                                          "Main menu");
    Localize(menu->transform()->Find("Label")->gameObject(), kPauseMenuTable, kMainMenuCaption);
    Bind(menu->GetComponent<engine::ui::Button>(), def.button, manager, e);
    return popUp;
  }
  // A row without text gives an empty object. It must still be returned, as it holds its step's
  // place in the list.
  if (def.text < 0) return popUp;

  // Step 3 has its button on the only card. Step 4 has a halted text, so its first card has no
  // button and uses the full width; the lesson can be moved on only from the halted card.
  const bool buttonOnFirstCard = def.button != ButtonKind::None && def.haltedText < 0;
  engine::GameObject* card =
      Card(e, art, popUp, "Card", def.centred, kCardTop, def.centred ? kBigCardSize : kCardSize);
  CardText(e, card, TextOf(def.text, def.keysText), buttonOnFirstCard ? kNextButtonSize : 0.0f);
  if (buttonOnFirstCard) Bind(NextButton(e, art, card), def.button, manager, e);
  if (def.haltedText >= 0) {
    // In the same place as the first card, which gives way to it: two cards would reach down over
    // the fighter.
    engine::GameObject* halted = Card(e, art, popUp, "Halted", false, kCardTop, kCardSize);
    CardText(e, halted, TextOf(def.haltedText, def.haltedKeysText), kNextButtonSize);
    Bind(NextButton(e, art, halted), def.button, manager, e);
    // Placed on the pop-up and not on one of the cards: it switches both cards off in turn, and on
    // an inactive object it would no longer be updated to switch them back.
    auto* shown = popUp->AddComponent<ShownWhileHalted>();
    shown->target = halted;
    shown->replaced = card;
    halted->SetActive(false);
  }
  return popUp;
}

}  // namespace

// Return stands in for a press on the pop-up's button. It does nothing while the lesson is paused,
// while the pop-ups are hidden, or on a step that shows no active button, such as step 4 before
// its halt.
void PopUpKeys::Update() {
  if (!tutorial || tutorial->paused() || !engine::Input::Of(engine()).GetKeyDown(engine::KeyCode::Return)) return;
  // A Return that a screen took this frame (Resume on the pause card) does not also move the lesson on.
  const engine::ui::EventSystem* events = engine::ui::EventSystem::Of(engine());
  if (events && events->navigator().tookKeys()) return;
  const int step = tutorial->popUpIndex;
  // The step may lie outside the list, so it is tested before it is used as an index.
  if (tutorial->hideUI || step < 0 || step >= int(tutorial->popUps.size())) return;
  engine::GameObject* popUp = tutorial->popUps[std::size_t(step)].get();
  if (!popUp || !popUp->activeInHierarchy()) return;
  // Only the first usable button is submitted, then the loop ends: one key press moves the lesson
  // on by one step at most.
  for (engine::ui::Button* button : popUp->GetComponentsInChildren<engine::ui::Button>())
    if (button->isActiveAndEnabled()) {
      button->OnSubmit();
      return;
    }
}

void ShownWhileHalted::LateUpdate() {
  // Compared with exactly zero, so slow motion does not count as halted. Done in LateUpdate, it
  // sees the time scale as this frame's Update calls left it.
  const bool halted = time().timeScale() == 0.0f;
  if (target) target->SetActive(halted);
  if (replaced) replaced->SetActive(!halted);
}

TutorialUi BuildTutorialUi(engine::Engine& e, const ArenaHud& hud) {
  TutorialUi ui;
  engine::GameObject* canvas = hud.canvas.get();
  // Without a canvas or pictures the result comes back empty, so a caller must expect null
  // members.
  if (!canvas || !hud.art) {
    e.log().Warning("TutorialUi: no HUD to build on");
    return ui;
  }
  const HudArt& art = *hud.art;
  const engine::SpritePtr ring = Ring(e);
  // The groups are movement, dash, status bar and defence, in the order HighlightController names
  // them. HUD pieces that do not exist are passed over.
  std::vector<std::vector<engine::GameObject*>> layers(4);
  for (engine::GameObject* walk : {hud.walkLeft.get(), hud.walkRight.get()})
    if (walk) layers[0].push_back(AddRing(e, ring, walk, ui));
  if (hud.dash) layers[1].push_back(AddRing(e, ring, hud.dash.get(), ui));
  if (hud.health) layers[2].push_back(AddRing(e, ring, hud.health->gameObject(), ui));
  for (engine::GameObject* defence : {hud.block.get(), hud.parry.get(), hud.evasion.get()})
    if (defence) layers[3].push_back(AddRing(e, ring, defence, ui));
  // The rings must be in place by now, because the clips address them by their paths below the
  // canvas, which is also the object carrying the Animator.
  ui.highlights = canvas->AddComponent<engine::Animator>(HighlightController(canvas, layers));

  ui.root = StretchedRect(e, "Tutorial", canvas);
  ui.manager = ui.root->AddComponent<TutorialManager>();
  ui.manager->UIanim = ui.highlights;
  // Sits on the root, which stays active while the pop-ups below it are switched on and off.
  ui.root->AddComponent<PopUpKeys>()->tutorial = ui.manager;
  for (int i = 0; i < kTutorialPopUpCount; ++i) {
    // Added in step order to both lists, so that position i in each belongs to step i.
    ui.popUps.push_back(BuildPopUp(e, art, ui.root, i, ui.manager));
    ui.manager->popUps.emplace_back(ui.popUps.back());
  }
  // Over the pop-ups: it takes every pointer while it is up.
  ui.pauseCard = BuildTutorialPauseCard(e, art, ui.root, ui.manager);
  if (engine::ui::Button* pause = hud.pauseButton ? hud.pauseButton->GetComponent<engine::ui::Button>() : nullptr) {
    // The arena's own listeners have to go first, or one press would open its pause screen as
    // well. KeyboardControls invokes this same event, so Escape follows the new wiring too.
    pause->onClick().RemoveAllListeners();
    pause->onClick().AddOperation(engine::Ref<engine::Behaviour>(ui.manager), "PauseTutorial");
  }
  return ui;
}

// Nothing calls these two components by operation name, so their lists are empty.
ENGINE_OPERATIONS(ShownWhileHalted) {}
ENGINE_OPERATIONS(PopUpKeys) {}

}  // namespace hud
