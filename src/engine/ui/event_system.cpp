/*
 * Turns the frame's touches and mouse state into press, drag, click and release calls on the
 * widgets under each pointer, then lets the navigator deliver. A pointer going down gets a record
 * that fixes its press, click and drag targets; later frames find that record by id, move it, and
 * remove it when the pointer ends. Targets are found by climbing from the hit object and are held
 * as references that may go empty between frames. The over-UI answers are rebuilt on each
 * delivery, while the pointer records persist across frames.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

using Kind = bool (PointerHandler::*)() const;
using Event = void (PointerHandler::*)(const PointerEventData&);

bool HasHandler(const GameObject& object, Kind kind) {
  for (const auto& c : object.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled() && (h->*kind)()) return true;
  return false;
}

// The nearest object at or above `from` with an active handler of this kind.
GameObject* FindTarget(GameObject* from, Kind kind) {
  // A press on a button's label climbs to the button; objects whose handlers are disabled are
  // passed over.
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    if (o->activeInHierarchy() && HasHandler(*o, kind)) return o;
  }
  return nullptr;
}

void Send(GameObject* target, Kind kind, Event event, const PointerEventData& data) {
  if (!target) return;
  // A handler may add components to the object; run over the ones there now.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : target->components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->*kind)()) handlers.emplace_back(c.get());
  for (const Ref<Component>& ref : handlers) {
    Component* c = ref.get();
    // Checked again before each call, because an earlier handler may have destroyed or disabled
    // this one.
    if (!c || !c->isActiveAndEnabled()) continue;
    (dynamic_cast<PointerHandler*>(c)->*event)(data);
  }
}

bool FollowsSliding(const GameObject* object) {
  if (!object) return false;
  for (const auto& c : object->components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled() && h->FollowsSlidingPointer())
      return true;
  return false;
}

// Whether the point lies on the widget's rectangle grown by the press slop.
bool NearWidget(const GameObject& object, glm::vec2 point) {
  const auto* rect = dynamic_cast<const RectTransform*>(object.transform());
  if (!rect) return false;
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  glm::vec2 lo(corners[0]), hi(corners[0]);
  for (const glm::vec3& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  const glm::vec2 size = hi - lo;
  // The shorter side sets the slop: a 200 x 80 widget grows by a share of 80 on every side.
  const float slop = EventSystem::kPressSlopShare * std::min(size.x, size.y);
  return point.x >= lo.x - slop && point.x <= hi.x + slop && point.y >= lo.y - slop && point.y <= hi.y + slop;
}

GameObject* HitObject(const UiSystem& ui, glm::vec2 position) {
  const Graphic* hit = ui.Raycast(position);
  return hit ? hit->gameObject() : nullptr;
}

}  // namespace

bool EventSystem::IsPointerOverUi(int pointerId) const {
  auto it = overUi_.find(pointerId);
  return it != overUi_.end() && it->second;
}

bool EventSystem::IsPointerPressingUi(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.data.pressed;
}

void EventSystem::SceneUnloading(Engine&, Scene&) {
  // Pointers still down are forgotten without a release or click; until they go down again, Handle
  // only tracks whether they are over the interface.
  pointers_.clear();
  overUi_.clear();
  navigator_.Clear();
}

void EventSystem::DeliverPointerEvents(Engine& engine) {
  overUi_.clear();
  const Input* input = engine.GetSystem<Input>();
  UiSystem* ui = UiSystem::Of(engine);
  if (!input || !ui) {
    if (!warned_) engine.log().Warning("EventSystem: the engine needs an Input and a UiSystem to deliver pointers");
    warned_ = true;
    return;
  }
  for (const Touch& touch : input->touches()) {
    Phase phase = Phase::Held;
    if (touch.phase == TouchPhase::Began) phase = Phase::Began;
    if (touch.phase == TouchPhase::Ended) phase = Phase::Ended;
    if (touch.phase == TouchPhase::Canceled) phase = Phase::Canceled;
    Handle(engine, touch.fingerId, touch.position, phase);
  }
  const glm::vec2 mouse = input->mousePosition();
  if (input->GetMouseButtonDown()) Handle(engine, kMousePointer, mouse, Phase::Began);
  // The frame of the press is left out because Began has handled it; a press and release in one
  // frame still run in order.
  if (input->GetMouseButton() && !input->GetMouseButtonDown()) Handle(engine, kMousePointer, mouse, Phase::Held);
  if (input->GetMouseButtonUp()) Handle(engine, kMousePointer, mouse, Phase::Ended);
  // Handle ran for the mouse only if its button was involved; a hovering mouse is looked up here.
  if (!overUi_.count(kMousePointer)) overUi_[kMousePointer] = HitObject(*ui, mouse) != nullptr;
  navigator_.Deliver(engine);
}

void EventSystem::Handle(Engine& engine, int id, glm::vec2 position, Phase phase) {
  UiSystem& ui = *UiSystem::Of(engine);
  if (phase == Phase::Began) {
    // A pointer that went down again without our seeing it go up (a lost event) starts afresh.
    if (auto old = pointers_.find(id); old != pointers_.end()) End(engine, old->second, true);
    Pointer& p = pointers_[id];
    p = {};
    p.data.pointerId = id;
    p.data.position = p.data.pressPosition = position;
    p.data.current = HitObject(ui, position);
    overUi_[id] = p.data.current != nullptr;
    Begin(engine, p);
    Claim(engine, p);
    return;
  }
  auto it = pointers_.find(id);
  if (it == pointers_.end()) {
    overUi_[id] = HitObject(ui, position) != nullptr;
    return;
  }
  Pointer& p = it->second;
  p.data.current = HitObject(ui, position);
  overUi_[id] = p.data.current != nullptr;
  // Moving comes first, so a drag that starts now stops FollowPointer from sliding the press, and
  // a release is judged at its final position.
  Move(engine, p, position);
  FollowPointer(p);
  if (phase == Phase::Held) return;
  End(engine, p, phase == Phase::Canceled);
  pointers_.erase(id);
}

void EventSystem::Begin(Engine&, Pointer& p) {
  GameObject* hit = p.data.current.get();
  p.data.pressed = hit;
  // The three can differ: on a button in a scroll view the press and click go to the button, the
  // drag to the view.
  p.pressTarget = FindTarget(hit, &PointerHandler::HandlesPress);
  p.clickTarget = FindTarget(hit, &PointerHandler::HandlesClick);
  p.dragTarget = FindTarget(hit, &PointerHandler::HandlesDrag);
  p.follows = FollowsSliding(p.pressTarget.get());
  Send(p.pressTarget.get(), &PointerHandler::HandlesPress, &PointerHandler::OnPointerDown, p.data);
}

void EventSystem::Claim(Engine& engine, const Pointer& p) {
  if (!p.data.current) return;
  Input* input = engine.GetSystem<Input>();
  if (p.data.pointerId == kMousePointer)
    input->ClaimMouseButton();
  else
    input->ClaimTouch(p.data.pointerId);
}

void EventSystem::FollowPointer(Pointer& p) {
  if (p.data.dragging) return;
  GameObject* pressed = p.pressTarget.get();
  GameObject* under = FindTarget(p.data.current.get(), &PointerHandler::HandlesPress);
  // The widget first pressed and the one now underneath must both follow sliding. The old one is
  // released before the new one is pressed, and slidIn is set for that press alone; the click
  // target does not change.
  if (p.follows && under && under != pressed && FollowsSliding(under)) {
    if (pressed) Send(pressed, &PointerHandler::HandlesPress, &PointerHandler::OnPointerUp, p.data);
    p.pressTarget = under;
    p.data.slidIn = true;
    Send(under, &PointerHandler::HandlesPress, &PointerHandler::OnPointerDown, p.data);
    p.data.slidIn = false;
    return;
  }
  // Small drift keeps the press; past the slop it is released, and only sliding can press another
  // widget.
  if (pressed && under != pressed && !NearWidget(*pressed, p.data.position)) {
    Send(pressed, &PointerHandler::HandlesPress, &PointerHandler::OnPointerUp, p.data);
    p.pressTarget = nullptr;
  }
}

void EventSystem::Move(Engine&, Pointer& p, glm::vec2 position) {
  p.data.delta = position - p.data.position;
  p.data.position = position;
  GameObject* drag = p.dragTarget.get();
  if (!drag) return;
  if (!p.data.dragging) {
    // Measured from the press point, not the last step, so slow movement adds up to a drag.
    if (glm::length(position - p.data.pressPosition) < kDragThresholdPixels) return;
    p.data.dragging = true;
    Send(drag, &PointerHandler::HandlesDrag, &PointerHandler::OnBeginDrag, p.data);
    // A drag taken by a widget behind the pressed one (a scroll view behind its buttons) ends
    // the press there: it gets its release now and no click.
    if (p.pressTarget && p.pressTarget.get() != drag) {
      Send(p.pressTarget.get(), &PointerHandler::HandlesPress, &PointerHandler::OnPointerUp, p.data);
      p.pressTarget = nullptr;
    }
    // A widget that handles both keeps its click even after being dragged.
    if (p.clickTarget.get() != drag) p.clickTarget = nullptr;
  }
  if (p.data.delta != glm::vec2(0.0f)) Send(drag, &PointerHandler::HandlesDrag, &PointerHandler::OnDrag, p.data);
}

void EventSystem::End(Engine&, Pointer& p, bool canceled) {
  Send(p.pressTarget.get(), &PointerHandler::HandlesPress, &PointerHandler::OnPointerUp, p.data);
  GameObject* click = p.clickTarget.get();
  // The release must climb to the same click target: pressing a button's icon and releasing on its
  // label still clicks.
  if (!canceled && click && FindTarget(p.data.current.get(), &PointerHandler::HandlesClick) == click)
    Send(click, &PointerHandler::HandlesClick, &PointerHandler::OnPointerClick, p.data);
  if (p.data.dragging) {
    GameObject* drag = p.dragTarget.get();
    // Cleared first, so the handler sees dragging as false in OnEndDrag.
    p.data.dragging = false;
    Send(drag, &PointerHandler::HandlesDrag, &PointerHandler::OnEndDrag, p.data);
  }
}

}  // namespace engine::ui
