/*
 * Three components poll shared state every frame, the carousel's row and the static weapons of
 * Equip, and bring their widgets into line with it. Each compares what it shows with what is
 * wanted and leaves the widgets alone when nothing differs. Stats and filter places are looked up
 * by weapon object name in maps the builder fills, and a name missing there falls back to default
 * values.
 */
#include "content/frontend/armory_cards.h"

#include <algorithm>
#include <cstdio>

#include "armory/equip.h"
#include "armory/snap_scrolling.h"
#include "armory/weapon_properties.h"
#include "engine/core/engine.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "localization/localizator.h"
#include "vocabulary/kinds.h"

namespace content::menus {

void CarouselDots::Update() {
  const SnapScrolling* row = carousel.get();
  const int wanted = row ? int(row->instantiatedItems.size()) : 0;
  while (int(dots.size()) > wanted) {
    engine().Destroy(dots.back().get());
    dots.pop_back();
  }
  while (int(dots.size()) < wanted) {
    engine::GameObject* d = engine::CreateRectObject(engine(), "Dot " + std::to_string(dots.size()), transform());
    auto* image = d->AddComponent<engine::ui::Image>();
    image->sprite(dot);
    image->preserveAspect(true);
    image->raycastTarget(false);
    dots.emplace_back(d);
    // Matches neither -1 nor an index, so the comparison below fails and old dots are spread out
    // again along with the new one.
    lit_ = -2;  // placed again below
  }
  const int selected = row && wanted > 0 ? row->selectedItemID : -1;
  if (selected == lit_) return;
  lit_ = selected;
  // Five dots span 32 * 4 = 128, so their centres run from -64 to 64. The max keeps an empty row
  // at 0.
  const float span = kGap * float(std::max(0, wanted - 1));
  for (int i = 0; i < wanted; ++i) {
    engine::GameObject* d = dots[size_t(i)].get();
    if (!d) continue;
    const float size = i == lit_ ? kLitDot : kDot;
    engine::PlaceRect(d, {0.5f, 0.5f}, {-0.5f * span + kGap * float(i), 0.0f}, {size, size});
    d->GetComponent<engine::ui::Image>()->color(i == lit_ ? litColor : color);
  }
}

namespace {

std::string Figure(float value, bool whole) {
  char text[32];
  std::snprintf(text, sizeof text, whole ? "%.0f" : "%.1f", double(value));
  return text;
}

}  // namespace

void WeaponStatsCard::Fill(const Bar& bar, float value, float top, const std::string& figure) {
  if (engine::RectTransform* fill = bar.fill.get()) {
    const glm::vec2 size = fill->sizeDelta();
    // Only the width changes. With a full width of 250, a BarFill result of 0.4 gives 100 units.
    fill->sizeDelta({barWidth * BarFill(value, top), size.y});
  }
  if (engine::ui::RichText* label = bar.figure.get(); label && label->text() != figure) label->text(figure);
}

void WeaponStatsCard::Update() {
  if (shown == Equip::selectedWeapon) return;
  shown = Equip::selectedWeapon;
  const engine::GameObject* weapon = shown.get();
  const auto found = weapon ? stats.find(weapon->name()) : stats.end();
  const WeaponStats values = found != stats.end() ? found->second : WeaponStats{};
  Fill(damage, values.damage, largest.damage, Figure(values.damage, true));
  Fill(speed, values.speed, largest.speed, Figure(values.speed, false));
  Fill(reach, values.reach, largest.reach, Figure(values.reach, false));

  const WeaponProperties* properties = Equip::PropertiesOf(weapon);
  if (!properties) return;
  const auto position = std::size_t(vocabulary::ArmoryPosition(properties->typeOfWeapon));
  if (Localizator* line = defence.get()) line->SetText(kTable, kDefenceLines[position]);
  if (engine::ui::Image* icon = defenceIcon.get(); icon && position < defenceIcons.size())
    icon->sprite(defenceIcons[position]);
}

void EquippedFilterMarks::MarkOption(engine::ui::Dropdown* filter, int marked) {
  if (!filter) return;
  std::vector<engine::ui::DropdownOption> options = filter->options();
  bool changed = false;
  for (std::size_t i = 0; i < options.size(); ++i) {
    // A `marked` of -1 equals no index, so it clears the mark from every option.
    const engine::SpritePtr wanted = int(i) == marked ? mark : nullptr;
    if (options[i].image != wanted) {
      options[i].image = wanted;
      changed = true;
    }
  }
  // The options were edited in a copy; handing it back only after a change spares the dropdown a
  // new list each frame.
  if (changed) filter->options(std::move(options));
}

void EquippedFilterMarks::Update() {
  const engine::GameObject* inHand = Equip::curWeapon.get();
  const auto found = inHand ? places.find(inHand->name()) : places.end();
  const Place place = found != places.end() ? found->second : Place{};
  MarkOption(typeFilter.get(), place.type);
  // While another type is listed, the rarity options describe other weapons, so -1 clears their
  // mark.
  const bool typeShown = typeFilter && typeFilter->value() == place.type;
  MarkOption(rarityFilter.get(), typeShown ? place.rarity : -1);
}

}  // namespace content::menus
