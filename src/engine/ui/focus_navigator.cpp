/*
 * Once per frame Deliver settles which scope is in front, hides the focus display if a press
 * began, then hands out the keys, so keys meet a focus that fits the current front scope. Handlers
 * may move the focus or open and close scopes while keys are being delivered, so the code looks
 * the focus handler and front scope up again between steps instead of keeping them. Focus is the
 * step that tells the old and the new widget about a change.
 */
#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_handler.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

constexpr std::pair<KeyCode, glm::vec2> kArrows[] = {
    {KeyCode::Up, {0, 1}}, {KeyCode::Down, {0, -1}}, {KeyCode::Left, {-1, 0}}, {KeyCode::Right, {1, 0}}};

constexpr float kAsideWeight = 2.0f;

glm::vec2 ScreenCentre(const GameObject& object) {
  const auto* rect = dynamic_cast<const RectTransform*>(object.transform());
  if (!rect) return glm::vec2(object.transform()->position());
  // Uses the centre of the rectangle and not its pivot, so widgets with different pivots compare
  // evenly.
  return glm::vec2(rect->TransformPoint({rect->rect().center(), 0.0f}));
}

bool Inside(const GameObject* object, const FocusScope& scope) {
  return object && object->transform()->IsChildOf(scope.transform());
}

// Where a scope is drawn: the place of its canvas among the canvases, then the sibling indices from
// that canvas down to it. A later place is drawn over an earlier one, a child over its parent.
struct DrawPlace {
  int canvas = -1;
  std::vector<int> path;
  // A path that is the start of another sorts first, so {2} < {2, 0} < {3}: parent, its child,
  // then the next sibling.
  bool operator<(const DrawPlace& other) const {
    if (canvas != other.canvas) return canvas < other.canvas;
    return std::lexicographical_compare(path.begin(), path.end(), other.path.begin(), other.path.end());
  }
};

DrawPlace PlaceOf(const FocusScope& scope, const std::vector<Canvas*>& canvases) {
  DrawPlace place;
  const Canvas* canvas = scope.GetComponentInParent<Canvas>();
  // A scope outside any canvas keeps -1 and so sorts below those on a canvas.
  if (!canvas) return place;
  // With an empty canvas list (no UiSystem) this gives 0 for every canvas, and the paths alone
  // decide.
  place.canvas = int(std::find(canvases.begin(), canvases.end(), canvas) - canvases.begin());
  for (const Transform* t = scope.transform(); t && t != canvas->transform(); t = t->parent())
    place.path.push_back(t->GetSiblingIndex());
  // The walk went upwards, but the comparison needs the index nearest the canvas first.
  std::reverse(place.path.begin(), place.path.end());
  return place;
}

}  // namespace

FocusHandler* FocusHandlerOn(const GameObject* object) {
  if (!object) return nullptr;
  for (const auto& c : object->components())
    if (auto* f = dynamic_cast<FocusHandler*>(c.get()); f && f->CanFocus()) return f;
  return nullptr;
}

void FocusNavigator::Focus(GameObject* object) {
  FocusHandler* next = FocusHandlerOn(object);
  if (object && !next) return;
  GameObject* old = focused_.get();
  // Stops a repeated call from telling the same widget twice.
  if (old == object) return;
  // Set before the callbacks, so a handler that asks for the focus already sees the new one.
  focused_ = object;
  // Told even when it can no longer take the focus (switched off with its screen), so its ring goes.
  if (old)
    for (const auto& c : old->components())
      if (auto* before = dynamic_cast<FocusHandler*>(c.get())) {
        before->OnFocusChanged(false);
        break;
      }
  if (next) next->OnFocusChanged(true);
}

void FocusNavigator::AddScope(FocusScope* scope) {
  // Drops scopes that no longer exist, so the list does not keep growing as scenes come and go.
  std::erase_if(scopes_, [](const Ref<FocusScope>& s) { return !s; });
  scopes_.emplace_back(scope);
}

// Keeps the ring sprite and whether the focus is shown, which do not belong to a scene.
void FocusNavigator::Clear() {
  focused_ = nullptr;
  firstFocus_ = nullptr;
  scopes_.clear();
  front_ = nullptr;
}

FocusScope* FocusNavigator::FrontScope(Engine& engine) const {
  const UiSystem* ui = UiSystem::Of(engine);
  const std::vector<Canvas*> canvases = ui ? ui->CanvasesInDrawOrder() : std::vector<Canvas*>{};
  FocusScope* front = nullptr;
  DrawPlace frontPlace;
  for (const Ref<FocusScope>& ref : scopes_) {
    FocusScope* scope = ref.get();
    if (!scope || !scope->isActiveAndEnabled()) continue;
    DrawPlace place = PlaceOf(*scope, canvases);
    // On equal places the scope added first stays in front.
    if (!front || frontPlace < place) {
      front = scope;
      frontPlace = std::move(place);
    }
  }
  return front;
}

// A preset firstFocus counts only while it can take the focus and lies inside the scope; otherwise
// the first collected handler inside it wins.
GameObject* FocusNavigator::FirstFocusIn(Engine&, FocusScope& scope) const {
  if (!scope.takesFocus) return nullptr;
  if (GameObject* first = scope.firstFocus.get(); first && FocusHandlerOn(first) && Inside(first, scope)) return first;
  const Canvas* canvas = scope.GetComponentInParent<Canvas>();
  if (!canvas) return nullptr;
  std::vector<FocusHandler*> handlers;
  canvas->CollectFocusables(handlers);
  // The cast needs each handler to be a Component as well, as FocusHandler asks of its users.
  for (FocusHandler* f : handlers)
    if (GameObject* o = dynamic_cast<Component*>(f)->gameObject(); Inside(o, scope)) return o;
  return nullptr;
}

void FocusNavigator::FollowFrontScope(Engine& engine) {
  FocusScope* front = FrontScope(engine);
  if (front != front_.get()) {
    // Must run before Focus below replaces focused_. If panel B opens over A, A stores its button;
    // when B closes, B stores nothing unless it remembers, and A gets its button back.
    if (FocusScope* left = front_.get())
      left->lastFocus = left->isActiveAndEnabled() || left->remembersFocus ? focused_ : Ref<GameObject>();
    front_ = front;
    if (!front) return;
    GameObject* last = front->lastFocus.get();
    const bool returns = front->takesFocus && last && FocusHandlerOn(last) && Inside(last, *front);
    // A scope that takes no focus yields null here, which removes the focus from the widgets
    // beneath it.
    Focus(returns ? last : FirstFocusIn(engine, *front));
    return;
  }
  // The focused widget went away, was switched off or stopped taking the focus.
  if (front && front->takesFocus && !FocusHandlerOn(focused_.get())) Focus(FirstFocusIn(engine, *front));
}

void FocusNavigator::focusShown(bool shown) {
  if (shown == focusShown_) return;
  focusShown_ = shown;
  if (FocusHandler* f = FocusHandlerOn(focused_.get())) f->OnFocusShown(shown);
}

void FocusNavigator::Deliver(Engine& engine) {
  // Reset ahead of the early return, so last frame's answer never lingers.
  tookKeys_ = false;
  FollowFrontScope(engine);
  const Input* input = engine.GetSystem<Input>();
  if (!input) return;
  const bool pressed = input->GetMouseButtonDown() ||
                       std::any_of(input->touches().begin(), input->touches().end(),
                                   [](const Touch& t) {
                                     return t.phase == TouchPhase::Began && t.fingerId < Touch::kFirstDrawnFinger;
                                   });
  // Comes before the keys, so an arrow in the same frame as a press can show the focus again.
  if (pressed) focusShown(false);
  if (input->anyKeyDown()) DeliverKeys(engine, *input);
}

void FocusNavigator::DeliverKeys(Engine& engine, const Input& input) {
  if (focused_ && !FocusHandlerOn(focused_.get())) focused_ = nullptr;
  const bool submit = input.GetKeyDown(KeyCode::Return);
  const bool tab = input.GetKeyDown(KeyCode::Tab);
  bool arrow = false;
  for (const auto& entry : kArrows) arrow = arrow || input.GetKeyDown(entry.first);
  if (!focused_) {
    // A canvas without scopes waits for the keyboard before it shows a focus.
    if (!front_ && (arrow || submit || tab) && firstFocus_) Focus(firstFocus_.get());
    if (input.GetBackDown()) Back(engine);
    // The key that brought the first focus is spent on that and neither moves nor submits.
    return;
  }
  tookKeys_ = arrow || tab || submit || input.GetBackDown();
  if (arrow || tab || submit) focusShown(true);
  for (const auto& [key, direction] : kArrows) {
    if (!input.GetKeyDown(key)) continue;
    // Looked up for each arrow, since the one before may have moved the focus. Submit follows the
    // arrows and Tab, so Right with Return submits the widget just reached.
    FocusHandler* f = FocusHandlerOn(focused_.get());
    if (f && !f->OnMoveKey(direction)) MoveFocus(engine, direction);
  }
  if (tab) StepFocus(engine, input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift) ? -1 : 1);
  if (submit)
    if (FocusHandler* f = FocusHandlerOn(focused_.get())) f->OnSubmit();
  if (input.GetBackDown()) Back(engine);
}

void FocusNavigator::Back(Engine& engine) {
  // The back action counts as taken even when no widget or scope reacts to it.
  tookKeys_ = true;
  if (CancelFrom(focused_.get())) return;
  // A submit in this frame may have opened or closed a scope.
  if (FocusScope* front = FrontScope(engine)) front->onBack().Invoke(engine.log());
}

// Skips disabled components but does not ask CanFocus, so a parent that cannot hold the focus can
// still take the cancel.
bool FocusNavigator::CancelFrom(GameObject* object) {
  for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* f = dynamic_cast<FocusHandler*>(c.get()); f && c->isActiveAndEnabled() && f->OnCancel()) return true;
  return false;
}

std::vector<GameObject*> FocusNavigator::Reachable(Engine&) const {
  std::vector<GameObject*> out;
  GameObject* current = focused_.get();
  const Canvas* canvas = current ? current->GetComponentInParent<Canvas>() : nullptr;
  if (!canvas) return out;
  std::vector<FocusHandler*> handlers;
  canvas->CollectFocusables(handlers);
  const FocusScope* front = front_.get();
  for (FocusHandler* f : handlers) {
    GameObject* o = dynamic_cast<Component*>(f)->gameObject();
    if (front && !Inside(o, *front)) continue;
    // Keeps an object with several handlers in a row from being listed more than once.
    if (out.empty() || out.back() != o) out.push_back(o);
  }
  return out;
}

// Needs a focused object; DeliverKeys checks for its handler first. With no widget that way the
// focus stays.
void FocusNavigator::MoveFocus(Engine& engine, glm::vec2 direction) {
  GameObject* current = focused_.get();
  const glm::vec2 from = ScreenCentre(*current);
  GameObject* best = nullptr;
  float bestCost = 0.0f;
  for (GameObject* o : Reachable(engine)) {
    if (o == current) continue;
    const glm::vec2 to = ScreenCentre(*o) - from;
    const float along = glm::dot(direction, to);
    if (along <= 0.0f) continue;
    // The nearest straight ahead: a step to the side counts as twice as far as a step ahead.
    const float aside = std::abs(direction.x * to.y - direction.y * to.x);
    // Going right, a widget at (100, 0) costs 100 and one at (60, 30) costs 60 + 2 * 30 = 120, so
    // the straighter one wins.
    const float cost = along + kAsideWeight * aside;
    if (!best || cost < bestCost) {
      bestCost = cost;
      best = o;
    }
  }
  if (best) Focus(best);
}

void FocusNavigator::StepFocus(Engine& engine, int step) {
  const std::vector<GameObject*> order = Reachable(engine);
  if (order.empty()) return;
  const auto at = std::find(order.begin(), order.end(), focused_.get());
  const int n = int(order.size());
  // Adding n keeps the sum from going negative: with 4 widgets, stepping back from 0 gives (0 - 1
  // + 4) % 4 = 3.
  const int index = at == order.end() ? 0 : (int(at - order.begin()) + step + n) % n;
  Focus(order[std::size_t(index)]);
}

}  // namespace engine::ui
