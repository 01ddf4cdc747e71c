/*
 * Keeps a chosen index into the options, mirrors it on the caption, and builds a new list of rows
 * each time the dropdown opens. Show copies the template, fills it and puts a catcher behind it; a
 * tapped row goes through Choose and then Hide, while the catcher goes straight to Hide. The
 * references to the open list and its catcher tie these steps together: a set list reference means
 * open. Changes to the options or the value end in RefreshShownValue.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

namespace {

constexpr float kListRowRingInset = 4.0f;

// The names from `from` down to `to` ("Label" or "Row/Label"); empty when `to` is `from`, and
// false when `to` is not below it.
bool RelativePath(const Transform* from, const Transform* to, std::string& path) {
  path.clear();
  for (const Transform* t = to; t; t = t->parent()) {
    if (t == from) return true;
    // Names are put in front while climbing: for a label in the item's Row the path grows from
    // "Label" to "Row/Label".
    path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
  }
  return false;
}

// The component of the copied item that matches `original` below the template's item.
template <class T>
T* Matching(const T* original, const GameObject& templateItem, GameObject& copy) {
  std::string path;
  if (!original || !RelativePath(templateItem.transform(), original->transform(), path)) return nullptr;
  // An empty path means the original sits on the item itself, so the copy's own object is
  // searched.
  Transform* t = path.empty() ? copy.transform() : copy.transform()->Find(path);
  return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

// The open list and its catcher are not copied: a copy made while the list is open starts closed
// and cannot remove the original's list.
Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other),
      options_(other.options_),
      value_(other.value_),
      onValueChanged_(other.onValueChanged_),
      captionText_(other.captionText_),
      captionImage_(other.captionImage_),
      template_(other.template_),
      itemText_(other.itemText_),
      itemImage_(other.itemImage_) {}

void Dropdown::options(std::vector<DropdownOption> value) {
  options_ = std::move(value);
  // A shorter set pulls the index in: value 5 with three options becomes 2. With no options the
  // inner max turns -1 into 0.
  value_ = std::clamp(value_, 0, std::max(0, int(options_.size()) - 1));
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
  options_.insert(options_.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) options_.push_back({text, nullptr});
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  const DropdownOption* shown = value_ < int(options_.size()) ? &options_[size_t(value_)] : nullptr;
  if (Text* caption = captionText_.get()) caption->text(shown ? shown->text : std::string());
  if (Image* picture = captionImage_.get()) {
    picture->sprite(shown ? shown->image : nullptr);
    picture->enabled(shown && shown->image);
  }
}

void Dropdown::value(int index) {
  value_ = std::clamp(index, 0, std::max(0, int(options_.size()) - 1));
  RefreshShownValue();
}

void Dropdown::Choose(int index) {
  const int chosen = std::clamp(index, 0, std::max(0, int(options_.size()) - 1));
  // Tapping the row already chosen raises nothing; the row's listener still closes the list
  // afterwards.
  if (chosen == value_) return;
  value_ = chosen;
  RefreshShownValue();
  if (gameObject()) onValueChanged_.Invoke(engine().log(), chosen);
}

void Dropdown::captionText(Ref<Text> value) {
  captionText_ = std::move(value);
  RefreshShownValue();
}

void Dropdown::captionImage(Ref<Image> value) {
  captionImage_ = std::move(value);
  RefreshShownValue();
}

void Dropdown::Show() {
  if (list_ || !interactable() || !isActiveAndEnabled()) return;
  const GameObject* original = template_.get();
  if (!original) {
    engine().log().Warning("Dropdown '" + name() + "': no list template; the options cannot be shown");
    return;
  }
  GameObject* list = engine().Instantiate(original, transform());
  list->name(kListName);
  list->transform()->SetAsLastSibling();
  list->SetActive(true);
  list->AddComponent<Canvas>()->sortOrder(kListSortOrder);
  list_ = list;
  FillList(list);
  blocker_ = BuildBlocker();
}

void Dropdown::FillList(GameObject* list) {
  // The label and picture references point into the template, so their paths are measured from its
  // item and then followed in each row.
  const Toggle* templateToggle = template_->GetComponentInChildren<Toggle>(true);
  Toggle* itemToggle = list->GetComponentInChildren<Toggle>(true);
  if (!templateToggle || !itemToggle) {
    engine().log().Warning("Dropdown '" + name() + "': the list template has no item with a Toggle");
    return;
  }
  GameObject* item = itemToggle->gameObject();
  auto* itemRect = dynamic_cast<RectTransform*>(item->transform());
  auto* content = itemRect ? dynamic_cast<RectTransform*>(itemRect->parent()) : nullptr;
  if (!content) return;
  const float rowHeight = itemRect->rect().height();
  const glm::vec2 firstRow = itemRect->anchoredPosition();
  // The copied item stays, switched off, as the pattern for the rows; each row is switched on once
  // it is set up.
  item->SetActive(false);

  Toggle* chosenRow = nullptr;
  const Ref<Dropdown> self(this);
  for (std::size_t i = 0; i < options_.size(); ++i) {
    GameObject* row = engine().Instantiate(item, content);
    row->name("Item " + std::to_string(i) + ": " + options_[i].text);
    // With a first row at y -20 and a height of 40, the rows lie at -20, -60 and -100.
    static_cast<RectTransform*>(row->transform())->anchoredPosition(firstRow - glm::vec2(0.0f, rowHeight * float(i)));
    if (Text* label = Matching(itemText_.get(), *templateToggle->gameObject(), *row)) label->text(options_[i].text);
    if (Image* picture = Matching(itemImage_.get(), *templateToggle->gameObject(), *row)) {
      picture->sprite(options_[i].image);
      picture->enabled(options_[i].image != nullptr);
    }
    auto* toggle = row->GetComponent<Toggle>();
    toggle->SetIsOnWithoutNotify(int(i) == value_);
    // The rows touch each other inside the list's mask: the focus ring goes inside the row.
    toggle->focusScale(1.0f);
    toggle->focusRingOutset(-kListRowRingInset);
    const int index = int(i);
    // The argument is ignored, so a flip of the toggle either way picks the row. The captured
    // reference is checked so that a row outliving its dropdown does nothing.
    toggle->onValueChanged().AddListener([self, index](const OperationArg&) {
      if (Dropdown* d = self.get()) {
        d->Choose(index);
        d->Hide();
      }
    });
    row->SetActive(true);
    if (int(i) == value_) chosenRow = toggle;
  }

  // The content holds every row; a list longer than its rows shrinks to them.
  const float extraRows = rowHeight * float(std::max<std::size_t>(options_.size(), 1) - 1);
  content->sizeDelta(content->sizeDelta() + glm::vec2(0.0f, extraRows));
  if (auto* scroll = list->GetComponentInChildren<ScrollRect>()) {
    if (const RectTransform* view = scroll->viewport()) {
      // A view 300 high over content 200 high takes 100 off the list; with longer content the
      // difference is negative and the list keeps its height.
      const float spare = view->rect().height() - content->rect().height();
      auto* listRect = static_cast<RectTransform*>(list->transform());
      if (spare > 0.0f) listRect->sizeDelta(listRect->sizeDelta() - glm::vec2(0.0f, spare));
    }
    // The first option gives 1 and the last 0; index 1 of five gives 0.75. A single option would
    // divide by zero.
    if (options_.size() > 1)
      scroll->verticalNormalizedPosition(1.0f - float(value_) / float(options_.size() - 1));
  }
  OpenUpwardWhenBelowTheScreen(*static_cast<RectTransform*>(list->transform()));
  if (EventSystem* events = EventSystem::Of(engine()); events && events->focused() && chosenRow)
    events->Focus(chosenRow->gameObject());
}

void Dropdown::OpenUpwardWhenBelowTheScreen(RectTransform& list) {
  glm::vec3 corners[4];
  list.GetWorldCorners(corners);
  if (corners[0].y >= 0.0f) return;
  // Mirror the list about the dropdown: its top edge on the dropdown's bottom becomes its bottom
  // edge on the dropdown's top.
  const glm::vec2 anchorMin = list.anchorMin(), anchorMax = list.anchorMax(), pivot = list.pivot();
  const glm::vec2 position = list.anchoredPosition();
  // Min and max trade places so that min stays the smaller: anchors 0.1 to 0.3 become 0.7 to 0.9.
  list.anchorMin({anchorMin.x, 1.0f - anchorMax.y});
  list.anchorMax({anchorMax.x, 1.0f - anchorMin.y});
  list.pivot({pivot.x, 1.0f - pivot.y});
  list.anchoredPosition({position.x, -position.y});
}

GameObject* Dropdown::BuildBlocker() {
  Canvas* root = nullptr;
  // The climb does not stop at the first canvas, so the outermost one wins and the catcher can
  // span the whole screen.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* canvas = t->gameObject()->GetComponent<Canvas>()) root = canvas;
  if (!root) return nullptr;
  GameObject* blocker = CreateRectObject(engine(), kBlockerName, root->transform());
  auto* rect = static_cast<RectTransform*>(blocker->transform());
  rect->anchorMin({0.0f, 0.0f});
  rect->anchorMax({1.0f, 1.0f});
  rect->sizeDelta({0.0f, 0.0f});
  rect->anchoredPosition({0.0f, 0.0f});
  // One below the list, so the rows take pointers before the catcher does.
  blocker->AddComponent<Canvas>()->sortOrder(kListSortOrder - 1);
  blocker->AddComponent<Image>()->color({0.0f, 0.0f, 0.0f, 0.0f});
  blocker->AddComponent<DropdownBlocker>()->dropdown = this;
  return blocker;
}

void Dropdown::Hide() {
  if (GameObject* list = list_.get()) {
    EventSystem* events = EventSystem::Of(engine());
    if (GameObject* focus = events ? events->focused() : nullptr; focus && focus->transform()->IsChildOf(list->transform()))
      events->Focus(gameObject());
    engine().Destroy(list);
  }
  if (GameObject* blocker = blocker_.get()) engine().Destroy(blocker);
  // Destruction waits for the end of the frame; clearing the references makes the dropdown read as
  // closed at once, so Show can open it again.
  list_ = nullptr;
  blocker_ = nullptr;
}

void Dropdown::OnPointerClick(const PointerEventData&) { Show(); }

void Dropdown::OnSubmit() { Show(); }

bool Dropdown::OnCancel() {
  if (!list_) return false;
  Hide();
  return true;
}

void Dropdown::OnEngineActiveChanged(bool active) {
  Selectable::OnEngineActiveChanged(active);
  // The catcher hangs under the root canvas, not under the dropdown, so it would stay behind if
  // only the dropdown went inactive.
  if (!active) Hide();
}

void DropdownBlocker::OnPointerDown(const PointerEventData&) {
  if (Dropdown* d = dropdown.get()) d->Hide();
}

}  // namespace engine::ui
