#pragma once
// A dropdown: a caption showing the chosen option and, when tapped, a scrolling list of every
// option built from its item template. The armory's type and rarity filters are dropdowns whose
// options code fills in the player's language.
//
// While open, the list is the dropdown's last child, named "Dropdown List" (a copy of the
// template, drawn over everything at its own sort order), and a full-screen catcher under the
// root canvas closes it when a pointer goes down anywhere outside. Choosing a row sets the value,
// raises the value-changed bindings with the index (only when the value changes) and closes the
// list; the list object is removed at the end of that frame. A list that would reach below the
// screen opens upward instead. Changing the options or setting the
// value from code refreshes the caption and raises nothing.
//
// The template is an inactive child holding a ScrollRect whose content holds one item: an object
// with a Toggle, and somewhere below it the item's label (itemText) and optional image.

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

struct DropdownOption {
  std::string text;
  SpritePtr image;
};

class Dropdown : public Selectable {
  ENGINE_COMPONENT(Dropdown)

 public:
  static constexpr const char* kListName = "Dropdown List";
  static constexpr const char* kBlockerName = "Blocker";
  // The sort order of an open list; its catcher lies just below it.
  static constexpr int kListSortOrder = 30000;

  Dropdown() = default;
  Dropdown(const Dropdown& other);

  // The options, in index order.
  const std::vector<DropdownOption>& options() const { return options_; }
  void options(std::vector<DropdownOption> value);
  void ClearOptions();
  void AddOptions(const std::vector<DropdownOption>& more);
  void AddOptions(const std::vector<std::string>& texts);
  // Shows the chosen option on the caption (and on an open list's rows).
  void RefreshShownValue();

  // The chosen index, held within the options (0 when there are none).
  int value() const { return value_; }
  // From code: the caption follows; no binding runs.
  void value(int index);
  // As the player choosing a row: the bindings get the index when it differs from the value.
  void Choose(int index);
  UiEvent& onValueChanged() { return onValueChanged_; }
  const UiEvent& onValueChanged() const { return onValueChanged_; }

  Text* captionText() const { return captionText_.get(); }
  void captionText(Ref<Text> value);
  Image* captionImage() const { return captionImage_.get(); }
  void captionImage(Ref<Image> value);
  // The inactive list template and the label and picture inside its item.
  GameObject* listTemplate() const { return template_.get(); }
  void listTemplate(Ref<GameObject> value) { template_ = std::move(value); }
  Text* itemText() const { return itemText_.get(); }
  void itemText(Ref<Text> value) { itemText_ = std::move(value); }
  Image* itemImage() const { return itemImage_.get(); }
  void itemImage(Ref<Image> value) { itemImage_ = std::move(value); }

  bool IsExpanded() const { return bool(list_); }
  // The open list, or null.
  GameObject* list() const { return list_.get(); }
  void Show();
  void Hide();

  bool HandlesClick() const override { return true; }
  void OnPointerClick(const PointerEventData& data) override;
  void OnSubmit() override;
  bool OnCancel() override;

  void OnEngineActiveChanged(bool active) override;
  void OnEngineDestroy() override { Hide(); }

 private:
  GameObject* BuildBlocker();
  void FillList(GameObject* list);
  void OpenUpwardWhenBelowTheScreen(RectTransform& list);

  std::vector<DropdownOption> options_;
  int value_ = 0;
  UiEvent onValueChanged_;
  Ref<Text> captionText_;
  Ref<Image> captionImage_;
  Ref<GameObject> template_;
  Ref<Text> itemText_;
  Ref<Image> itemImage_;

  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

// The full-screen catcher of an open dropdown: a press anywhere on it closes the list.
class DropdownBlocker : public Component, public PointerHandler {
  ENGINE_COMPONENT(DropdownBlocker)

 public:
  Ref<Dropdown> dropdown;

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEventData& data) override;
};

}  // namespace engine::ui
