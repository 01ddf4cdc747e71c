#pragma once
// An on/off switch: the settings panel's blood, sound, music and effects switches, and each row
// of an open dropdown list. A click (or Return while focused) flips it; its check graphic shows
// while it is on; its value-changed bindings get the new state as a bool whenever the state
// changes, except when code sets it with SetIsOnWithoutNotify. Toggles that share a ToggleGroup
// keep at most one of them on.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable {
  ENGINE_COMPONENT(Toggle)

 public:
  Toggle() = default;
  Toggle(const Toggle& other);

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the state changes; turning on switches the group's others off.
  void isOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  UiEvent& onValueChanged() { return onValueChanged_; }
  const UiEvent& onValueChanged() const { return onValueChanged_; }

  // The check mark: enabled exactly while the toggle is on.
  Graphic* graphic() const { return graphic_.get(); }
  void graphic(Ref<Graphic> value);
  ToggleGroup* group() const { return group_.get(); }
  void group(Ref<ToggleGroup> value);

  bool HandlesClick() const override { return true; }
  void OnPointerClick(const PointerEventData& data) override;
  void OnSubmit() override;

  void OnEngineAwake() override;

 private:
  void Flip();
  void Set(bool value, bool notify);
  void ShowCheck();

  bool isOn_ = false;
  UiEvent onValueChanged_;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
};

// Keeps at most one of its toggles on; with switching off not allowed, the one that is on stays
// on when clicked. Sits on any object; toggles join it through Toggle::group.
class ToggleGroup : public Component {
  ENGINE_COMPONENT(ToggleGroup)

 public:
  ToggleGroup() = default;

  bool allowSwitchOff() const { return allowSwitchOff_; }
  void allowSwitchOff(bool value) { allowSwitchOff_ = value; }

  // The toggles that joined, in the order they joined (gone ones dropped).
  std::vector<Toggle*> toggles() const;
  // The first member that is on, or null.
  Toggle* ActiveToggle() const;

  // Called by toggles.
  void Join(Toggle* toggle);
  void Leave(Toggle* toggle);
  void SwitchOthersOff(Toggle* on, bool notify);

 private:
  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
