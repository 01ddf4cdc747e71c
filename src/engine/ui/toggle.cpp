/*
 * Switches toggles on and off and keeps a group to one that is on. Clicks and submits pass through
 * Flip, code through isOn or SetIsOnWithoutNotify, and they all end in Set, which updates the
 * check mark, then the group, then raises the event. The group switches the others off through
 * those same setters; being calls with false, they do not return to the group.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine::ui {

Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      isOn_(other.isOn_),
      onValueChanged_(other.onValueChanged_),
      graphic_(other.graphic_),
      group_(other.group_) {}

void Toggle::OnEngineAwake() {
  Selectable::OnEngineAwake();
  // The copy constructor takes over group_ without joining, so a copied toggle becomes a member
  // here.
  if (ToggleGroup* g = group_.get()) g->Join(this);
  ShowCheck();
}

void Toggle::isOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::graphic(Ref<Graphic> value) {
  graphic_ = std::move(value);
  ShowCheck();
}

void Toggle::group(Ref<ToggleGroup> value) {
  if (ToggleGroup* old = group_.get()) old->Leave(this);
  group_ = std::move(value);
  if (ToggleGroup* g = group_.get()) {
    g->Join(this);
    if (isOn_) g->SwitchOthersOff(this, true);
  }
}

void Toggle::Set(bool value, bool notify) {
  if (value == isOn_) return;
  isOn_ = value;
  ShowCheck();
  // The others go off before this toggle's own event: with A on and B clicked, A's listeners hear
  // false first, then B's hear true. isOn_ is already set, so A's listeners see B on.
  if (ToggleGroup* g = group_.get(); g && value) g->SwitchOthersOff(this, notify);
  if (notify && gameObject()) onValueChanged_.Invoke(engine().log(), value);
}

void Toggle::Flip() {
  if (!interactable()) return;
  // In a group that must keep one on, the one that is on cannot be switched off by the player.
  if (ToggleGroup* g = group_.get(); g && isOn_ && !g->allowSwitchOff()) return;
  isOn(!isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) { Flip(); }

void Toggle::OnSubmit() { Flip(); }

void Toggle::ShowCheck() {
  if (Graphic* check = graphic_.get()) check->enabled(isOn_);
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  // An entry counts only while its toggle still names this group.
  for (const Ref<Toggle>& t : toggles_)
    if (Toggle* toggle = t.get(); toggle && toggle->group() == this) out.push_back(toggle);
  return out;
}

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::Join(Toggle* toggle) {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  // Joining twice, once on assignment and again on awake, leaves one entry.
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == toggle; }))
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Leave(Toggle* toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::SwitchOthersOff(Toggle* on, bool notify) {
  // toggles() returns a separate list, so a listener that changes the membership does not alter
  // this loop.
  for (Toggle* t : toggles()) {
    if (t == on || !t->isOn()) continue;
    if (notify)
      t->isOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

}  // namespace engine::ui
