/*
 * Builds the card that shows a weapon's attack combos as rows of swipe icons, and the pause-screen
 * button that opens it. BuildComboHint lays out the title and the row start points and hands them,
 * with shared icon and plus-sign templates, to a CombosUIHandler, which makes the rows. The
 * templates are built on first use and kept in the engine as a system, so later cards reuse them.
 * ComboHintOnShow ties the rows to visibility: being enabled only marks a fill as due, the next
 * Update performs it, and being disabled clears them. The open button, the close button and the
 * back action just switch the card's screen on or off.
 */
#include "content/hud/combo_hint.h"

#include <array>
#include <memory>
#include <string>

#include "combat/combos_ui_handler.h"
#include "content/hud/hud_art.h"
#include "content/hud/hud_widgets.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "vocabulary/kinds.h"
#include "vocabulary/names.h"

namespace hud {
namespace {

constexpr glm::vec2 kCardSize{1240.0f, 660.0f};
constexpr float kTitleY = -36.0f;
constexpr float kIconSide = 150.0f;
constexpr float kWideIconWidth = 230.0f;
// The bounds stand this far outside the drawn disc: the plus sign sits in the gap.
constexpr float kBoundGap = 34.0f;
constexpr float kRowX = -470.0f;
// Heights from the card's centre, 170 apart. BuildComboHint makes two start points per entry, so
// one more height means one more row and needs a matching slot in comboUILeftOrRightStartPoint.
constexpr float kRowYs[] = {140.0f, -30.0f, -200.0f};
constexpr float kGestureSeconds = 1.1f;
constexpr float kFingerTravel = 42.0f;
constexpr glm::vec4 kIconTint{0.16f, 0.24f, 0.42f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.35f, 1.0f};
constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.06f, 0.8f};
constexpr float kOpenButtonSize = 150.0f;
// 44 CSS pixels in a phone's browser, where the card's canvas draws at about 0.38.
constexpr float kCloseButtonSize = 128.0f;
constexpr glm::vec2 kOpenButtonOffset{560.0f, 120.0f};
constexpr const char* kSkillsTable = "SkillsList";
constexpr int kAttacksCaption = 11;

// Layer m + 1 of every icon plays the gesture of template slot m: a fingertip sliding the swipe.
std::shared_ptr<const engine::AnimatorController> GestureController() {
  // A static local: built on the first call, then shared by every icon.
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>("SwipeIcon");
    c->AddState(0, {"Still"});
    struct Gesture {
      const char* layer;
      glm::vec2 from;
      glm::vec2 to;
    };
    // The order decides which layer a gesture lands on, so it has to follow the numbering of
    // AttackSwipe, by which the template slots are filled. The side swipe runs from -67.2 to 67.2
    // instead of -42 to 42, to suit the wider icon.
    const Gesture gestures[] = {{"UpGesture", {0.0f, -kFingerTravel}, {0.0f, kFingerTravel}},
                                {"DownGesture", {0.0f, kFingerTravel}, {0.0f, -kFingerTravel}},
                                {"SideGesture", {-1.6f * kFingerTravel, 0.0f}, {1.6f * kFingerTravel, 0.0f}}};
    for (const Gesture& g : gestures) {
      const int layer = c->AddLayer(g.layer, 0.0f);
      auto clip = std::make_shared<engine::AnimationClip>(g.layer, true);
      // The finger arrives at 0.77 s and the repeated last key holds it there until 1.1 s, so it
      // fades out at rest. The clip finds its target by name: the icon's child must stay "Finger".
      clip->PositionX("Finger", {{0.0f, g.from.x}, {0.7f * kGestureSeconds, g.to.x}, {kGestureSeconds, g.to.x}});
      clip->PositionY("Finger", {{0.0f, g.from.y}, {0.7f * kGestureSeconds, g.to.y}, {kGestureSeconds, g.to.y}});
      clip->Alpha("Finger", {{0.0f, 0.0f}, {0.15f, 0.9f}, {0.7f * kGestureSeconds, 0.9f}, {kGestureSeconds, 0.0f}});
      c->AddState(layer, {"Play", "", clip});
    }
    return c;
  }();
  return controller;
}

engine::GameObject* Bound(engine::Engine& e, const char* name, engine::GameObject* icon, float x) {
  engine::GameObject* bound = AnchoredRect(e, name, icon, {0.5f, 0.5f}, {x, 0.0f}, {0.0f, 0.0f});
  return bound;
}

// One right-pointing arrow serves for both up (90 degrees) and down (-90). Its box is a 90-pixel
// square, so a quarter turn does not change the room it takes.
engine::GameObject* Glyph(engine::Engine& e, const HudArt& art, engine::GameObject* icon, const char* picture,
                          float x, float degrees) {
  engine::GameObject* glyph = AnchoredRect(e, "Glyph", icon, {0.5f, 0.5f}, {x, 0.0f}, glm::vec2(kIconSide * 0.6f));
  AddImage(glyph, art.Get(picture), false)->preserveAspect(true);
  glyph->transform()->localRotation(engine::Transform::EulerToQuat({0.0f, 0.0f, degrees}));
  return glyph;
}

engine::GameObject* SwipeIcon(engine::Engine& e, const HudArt& art, engine::GameObject* holder,
                              vocabulary::AttackSwipe swipe) {
  const bool wide = swipe == vocabulary::AttackSwipe::LeftOrRight;
  const float width = wide ? kWideIconWidth : kIconSide;
  engine::GameObject* icon = engine::CreateRectObject(e, vocabulary::AttackSwipeName(swipe), holder->transform());
  engine::PlaceRect(icon, {0.5f, 0.5f}, {0.0f, 0.0f}, {width, kIconSide});
  AddImage(icon, art.Get(wide ? "button_blue" : "disc"), false, wide ? glm::vec4(1.0f) : kIconTint);
  // There is no default case: a new AttackSwipe value would get a round icon without an arrow
  // until it is added here. On the wide icon the arrows stand 50.6 pixels either side of the
  // centre.
  switch (swipe) {
    case vocabulary::AttackSwipe::Up: Glyph(e, art, icon, "arrow_right", 0.0f, 90.0f); break;
    case vocabulary::AttackSwipe::Down: Glyph(e, art, icon, "arrow_right", 0.0f, -90.0f); break;
    case vocabulary::AttackSwipe::LeftOrRight:
      Glyph(e, art, icon, "arrow_left", -width * 0.22f, 0.0f);
      Glyph(e, art, icon, "arrow_right", width * 0.22f, 0.0f);
      break;
  }
  engine::GameObject* finger = AnchoredRect(e, "Finger", icon, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f});
  // Starts fully transparent, so an icon at rest shows no fingertip; the gesture clip raises the
  // alpha.
  AddImage(finger, art.Get("solid_disc"), false, {1.0f, 1.0f, 1.0f, 0.0f});
  // The bounds follow the icon's width: 75 + 34 = 109 pixels from the centre for a round icon, 115
  // + 34 = 149 for the wide one.
  Bound(e, vocabulary::object_names::kLeftBound, icon, -width * 0.5f - kBoundGap);
  Bound(e, vocabulary::object_names::kRightBound, icon, width * 0.5f + kBoundGap);
  icon->AddComponent<engine::Animator>(GestureController());
  return icon;
}

// The icons and the plus sign are templates kept for the whole run; each card shares them.
class ComboHintTemplates : public engine::EngineSystem {
 public:
  // Each icon is stored under its AttackSwipe number, which BuildComboHint relies on when it
  // copies the array to the handler slot by slot.
  ComboHintTemplates(engine::Engine& e, const HudArt& art) {
    engine::GameObject* holder = e.CreateTemplate("ComboHintTemplates");
    for (int i = 0; i < vocabulary::kAttackSwipeCount; ++i)
      icons[std::size_t(i)] = SwipeIcon(e, art, holder, vocabulary::AttackSwipe(i));
    plus = engine::CreateRectObject(e, "PlusSign", holder->transform());
    // Two icons set bound to bound leave 68 pixels between their discs, and this 64-pixel box fits
    // in that gap.
    engine::PlaceRect(plus, {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    AddLabel(plus, "+", LabelStyle{76.0f, "Roboto-Bold", kGold});
  }
  std::array<engine::GameObject*, vocabulary::kAttackSwipeCount> icons{};
  engine::GameObject* plus = nullptr;
};

// `art` is read only when the templates are first made; later calls return the kept ones whatever
// art they pass.
const ComboHintTemplates& Templates(engine::Engine& e, const HudArt& art) {
  if (auto* kept = e.GetSystem<ComboHintTemplates>()) return *kept;
  return *e.AddSystem<ComboHintTemplates>(e, art);
}

engine::GameObject* StartPoint(engine::Engine& e, engine::GameObject* display, const std::string& name, float x,
                               float y) {
  engine::GameObject* point = AnchoredRect(e, name, display, {0.5f, 0.5f}, {x, y}, {0.0f, 0.0f});
  point->tag(vocabulary::tags::kUIStartPoint);
  return point;
}

}  // namespace

// May run before BuildComboHint has set `hint`, so it touches nothing but the flag.
void ComboHintOnShow::OnEnable() { fillPending_ = true; }

// A card hidden before its first Update loses its pending fill. removeUI is called whether or not
// any rows were laid out, so it must accept an empty card.
void ComboHintOnShow::OnDisable() {
  fillPending_ = false;
  if (hint) hint->removeUI();
}

void ComboHintOnShow::Update() {
  // Without a hint the flag stays set, so the fill waits until a handler is assigned; with one it
  // runs once per showing.
  if (!fillPending_ || !hint) return;
  fillPending_ = false;
  hint->SetSwipeUI();
}

ComboHint BuildComboHint(engine::Engine& e, const HudArt& art, engine::GameObject* parent) {
  const ComboHintTemplates& templates = Templates(e, art);
  ComboHint out;
  out.card = AnchoredRect(e, "ComboHint", parent, {0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
  AddImage(out.card, art.Get("panel"), true);
  engine::GameObject* title = AnchoredRect(e, "Title", out.card, {0.5f, 1.0f}, {0.0f, kTitleY}, {1100.0f, 96.0f});
  AddRichLabel(title, "", LabelStyle{60.0f, "RobotoCondensed-Bold", kGold});

  engine::GameObject* display = StretchedRect(e, "Combos", out.card);
  auto* handler = display->AddComponent<CombosUIHandler>();
  handler->combosForText = title;
  handler->plusSign = templates.plus;
  for (int i = 0; i < vocabulary::kAttackSwipeCount; ++i) handler->swipes[std::size_t(i)] = templates.icons[std::size_t(i)];
  // A wide first icon starts further right, so every row's left edge lines up.
  const float wideShift = 0.5f * (kWideIconWidth - kIconSide) * CombosUIHandler::kIconScale;
  // Emptied first so that entry n is row n whatever the list held before; the wide points are
  // written by index and need the same numbering.
  handler->comboUIStartPoint.clear();
  for (std::size_t row = 0; row < std::size(kRowYs); ++row) {
    handler->comboUIStartPoint.emplace_back(
        StartPoint(e, display, "Row" + std::to_string(row + 1), kRowX, kRowYs[row]));
    // With s for kIconScale, a round icon's left edge lies at -470 - 75s. A wide one starts 40s
    // further right but reaches 115s to the left, which gives -470 - 75s again.
    handler->comboUILeftOrRightStartPoint[row] =
        StartPoint(e, display, "Row" + std::to_string(row + 1) + "Wide", kRowX + wideShift, kRowYs[row]);
  }
  out.handler = handler;
  out.card->AddComponent<ComboHintOnShow>()->hint = handler;
  return out;
}

ComboHint AddComboHintToPauseScreen(engine::Engine& e, const HudArt& art, engine::GameObject* pauseScreen) {
  engine::GameObject* open =
      AnchoredRect(e, "CombosButton", pauseScreen, {0.5f, 0.5f}, kOpenButtonOffset, glm::vec2(kOpenButtonSize));
  // This image takes the pointer for the button; the icon on it does not, so a press on the arrow
  // still counts.
  AddImage(open, art.Get("disc"), true);
  engine::GameObject* icon = AnchoredRect(e, "Icon", open, {0.5f, 0.5f}, {0.0f, 0.0f}, glm::vec2(kOpenButtonSize * 0.55f));
  AddImage(icon, art.Get("arrow_right"), false)->preserveAspect(true);
  icon->transform()->localRotation(engine::Transform::EulerToQuat({0.0f, 0.0f, 90.0f}));
  engine::GameObject* caption =
      AnchoredRect(e, "Label", open, {0.5f, 0.0f}, {0.0f, -60.0f}, {360.0f, 60.0f});
  AddRichLabel(caption, "Attacks", LabelStyle{40.0f, "Roboto-Bold", kGold});
  Localize(caption, kSkillsTable, kAttacksCaption);

  // Over the pause panel, which it dims and keeps from being pressed while open.
  engine::GameObject* screen = StretchedRect(e, "ComboHintScreen", pauseScreen);
  AddImage(screen, nullptr, true, kBackdrop);
  // Switched off before the card is built, so ComboHintOnShow has nothing to fill until the button
  // opens the screen.
  screen->SetActive(false);
  ComboHint hint = BuildComboHint(e, art, screen);
  engine::GameObject* close =
      AnchoredRect(e, "CloseButton", hint.card, {1.0f, 1.0f}, {-24.0f, -24.0f}, glm::vec2(kCloseButtonSize));
  AddImage(close, art.Get("disc"), true);
  engine::GameObject* back = AnchoredRect(e, "Icon", close, {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
  AddImage(back, art.Get("arrow_left"), false)->preserveAspect(true);

  // Despite its name this refers to the whole screen, so switching it off hides the backdrop, the
  // card and the close button together. Both listeners test it first and do nothing if it is
  // empty.
  const engine::Ref<engine::GameObject> card(screen);
  open->AddComponent<engine::ui::Button>()->onClick().AddListener([card](const engine::OperationArg&) {
    if (card) card->SetActive(true);
  });
  const auto shut = [card] {
    if (card) card->SetActive(false);
  };
  close->AddComponent<engine::ui::Button>()->onClick().AddListener(shut);
  // Back from the card returns to the pause screen under it.
  auto* scope = screen->AddComponent<engine::ui::FocusScope>();
  // Focus starts on the one button built on the card, and back runs the same `shut` as pressing
  // it.
  scope->firstFocus = close;
  scope->onBack().AddListener(shut);
  return hint;
}

// No named operations: the component is driven only by being enabled, disabled and updated.
ENGINE_OPERATIONS(ComboHintOnShow) {}

}  // namespace hud
