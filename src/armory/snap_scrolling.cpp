/*
 * Builds a row of weapon icons for the chosen type and rarity, then on each fixed step makes the
 * weapon nearest the centre the shared Equip::selectedWeapon. Both filters lead to
 * SortingWeaponRarities, which clears the row, fills the lists, spawns icons, marks owned weapons
 * and asks for padlocks, in that order. The lists of weapons, pictures, icons, positions and
 * scales share one index, so they must be rebuilt together.
 */
#include "armory/snap_scrolling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "armory/equip.h"
#include "armory/padlock_behaviour.h"
#include "armory/weapon_properties.h"
#include "audio/menues_sound_events_handler.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "persistence/save_system.h"
#include "vocabulary/names.h"

namespace {

constexpr int kArmoryTypeCount = 4;
constexpr int kRarityCount = 4;

// Eases in and out between the two values. From 0 to 100 with t = 0.25, u is 0.0625 * 2.5 =
// 0.15625 and the result 15.625; a t above 1 gives the end value, so a long step cannot overshoot.
float SmoothStep(float from, float to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = t * t * (3.0f - 2.0f * t);
  return from * (1.0f - u) + to * u;
}

}  // namespace

SnapScrolling* SnapScrolling::Instance() {
  if (!instance)
    if (engine::Engine* current = engine::Engine::Current()) instance = current->FindObjectOfType<SnapScrolling>();
  return instance.get();
}

void SnapScrolling::Awake() {
  // The order is that of the type filter's positions. Daggers must stay at 2, because SpawnIcons
  // picks their icon template by that number.
  weapons = {&lightWeapons, &heavyWeapons, &daggers, &katanas, nullptr};
  contentRect = engine::RectTransform::Of(transform());
  if (!contentRect) log().Warning("SnapScrolling: " + gameObject()->name() + " is not a user-interface object");
  padlockBehaviour = engine().FindObjectOfType<PadlockBehaviour>();
  soundEventsHandler = engine().FindObjectOfType<MenuesSoundEventsHandler>();
}

void SnapScrolling::Start() {
  // The save is read before the first row is built, since MarkOwned takes the owned names from it.
  // Later purchases are not in this copy; PurchaseItem sets isPurchased on the weapon itself.
  loadedData = ::Save{};
  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Load(loadedData);
  else
    log().Warning("SnapScrolling: no SaveSystem in the scene, only the weapons owned from the start are marked");
  curWeaponType = 0;
  SortingWeaponRarities(curRarity);
}

void SnapScrolling::SortingWeaponTypes(int index) {
  curWeaponType = index;
  SortingWeaponRarities(curRarity);
}

// The icons are cleared before the index is checked. With a type or rarity out of range the lists
// keep their content, and the previous row is spawned again.
void SnapScrolling::SortingWeaponRarities(int index) {
  ClearRow();
  curRarity = index;
  const IWeapons* lists = curWeaponType >= 0 && curWeaponType < kArmoryTypeCount ? weapons[size_t(curWeaponType)] : nullptr;
  if (!lists) {
    log().Warning("SnapScrolling: no weapon list at type position " + std::to_string(curWeaponType));
  } else if (index >= 0 && index < kRarityCount) {
    switch (index) {
      case 0: selectedWeapons = lists->common(); break;
      case 1: selectedWeapons = lists->rare(); break;
      case 2: selectedWeapons = lists->epic(); break;
      default: selectedWeapons = lists->legendary(); break;
    }
    itemsCount = int(selectedWeapons.size());
    raritiesToInstantiate.clear();
    for (const engine::Ref<engine::GameObject>& weapon : selectedWeapons) {
      const WeaponProperties* properties = Equip::PropertiesOf(weapon.get());
      // A weapon without properties still adds an empty picture, which keeps this list in step
      // with selectedWeapons.
      raritiesToInstantiate.push_back(properties ? properties->Icon : nullptr);
    }
  }
  SpawnIcons();
  // Must come before the padlocks, which go on whatever is not marked as owned by then.
  MarkOwned();
  if (itemsCount == 0) {
    // Nothing to choose in an empty row: nothing is shown in the hand, and nothing can be bought.
    instantiatedItem = nullptr;
    Equip::selectedWeapon = nullptr;
  }
  if (padlockBehaviour)
    padlockBehaviour->InstantiatePadlock();
  else
    log().Warning("SnapScrolling: no PadlockBehaviour in the scene, locked weapons show no padlock");
}

void SnapScrolling::ClearRow() {
  const std::vector<engine::Transform*> children = transform()->children();
  for (engine::Transform* child : children) {
    engine::GameObject* item = child->gameObject();
    // The checkmark object lives among the icons and has to survive the rebuild, so only its
    // visible children are switched off; CheckmarkArmory::Update shows them again if the new row
    // holds the equipped weapon.
    if (item->CompareTag(vocabulary::tags::kCheckmark)) {
      for (engine::Transform* mark : item->transform()->children()) mark->gameObject()->SetActive(false);
    } else {
      engine().Destroy(item);
    }
  }
}

void SnapScrolling::SpawnIcons() {
  instantiatedItems.assign(size_t(itemsCount), nullptr);
  itemsPos.assign(size_t(itemsCount), glm::vec2(0.0f));
  itemsScale.assign(size_t(itemsCount), glm::vec2(0.0f));
  const engine::GameObject* prefab = curWeaponType == 2 ? daggersPrefab.get() : itemPrefab.get();
  if (!prefab) {
    if (itemsCount > 0) log().Warning("SnapScrolling: no icon template referenced for " + gameObject()->name());
    return;
  }
  // The width comes from the ordinary template even for daggers, so the spacing is the same in
  // every row.
  const engine::RectTransform* spacing = itemPrefab ? engine::RectTransform::Of(itemPrefab->transform()) : nullptr;
  const float width = spacing ? spacing->rect().width() : 0.0f;
  for (int j = 0; j < itemsCount; ++j) {
    engine::GameObject* icon = engine().Instantiate(prefab, transform(), false);
    instantiatedItems[size_t(j)] = icon;
    if (!icon) continue;
    if (auto* image = icon->GetComponent<engine::ui::Image>()) image->sprite(raritiesToInstantiate[size_t(j)]);
    if (j == 0) continue;
    const engine::GameObject* previous = instantiatedItems[size_t(j) - 1].get();
    const float previousX = previous ? previous->transform()->localPosition().x : 0.0f;
    const glm::vec3 at(previousX + width + float(itemOffset), icon->transform()->localPosition().y, 0.0f);
    icon->transform()->localPosition(at);
    // The stored position is where the content must stand to centre the icon, hence the minus.
    // With width 200, offset 50 and the first icon at x = 0, icons stand at 0, 250 and 500 and the
    // stored values are 0, -250 and -500.
    itemsPos[size_t(j)] = -glm::vec2(at);
  }
}

// Matches saved names with template names and only ever sets the flag, so weapons owned from the
// start stay owned.
void SnapScrolling::MarkOwned() {
  for (const std::string& name : loadedData.weapons)
    for (const engine::Ref<engine::GameObject>& weapon : selectedWeapons)
      if (weapon && weapon->name() == name)
        if (WeaponProperties* properties = Equip::PropertiesOf(weapon.get())) properties->isPurchased = true;
}

// Releasing does not stop the inertia here; FixedUpdate does that once the row is slow or past an
// end.
void SnapScrolling::Scrolling(bool scroll) {
  isScrolling = scroll;
  if (scroll && scrollRect) scrollRect->inertia(true);
}

float SnapScrolling::TargetScale(float distance) const {
  // The centred icon is the nearest there can be; a zero strength enlarges nothing.
  const float closeness =
      distance > 0.0f ? float(itemOffset) / distance : std::numeric_limits<float>::infinity();
  // Zero strength is handled apart because at distance 0 the closeness is infinite, and zero times
  // infinity is not a number, which clamp would pass on. With offset 50, distance 100 and strength
  // 1 the enlargement is 0.5 before the limits.
  const float enlargement = scaleOffset == 0.0f ? 0.0f : scaleOffset * closeness;
  return std::clamp(enlargement, kMinScaleFactor, kMaxScaleFactor) + kScaleBase;
}

void SnapScrolling::Select(int index) {
  selectedItemID = index;
  // Equip::Update and PurchaseItem read this reference, so the hand and the price follow the row.
  Equip::selectedWeapon = selectedWeapons[size_t(index)];
  instantiatedItem = instantiatedItems[size_t(index)];
}

void SnapScrolling::FixedUpdate() {
  engine::RectTransform* content = contentRect.get();
  if (!content || itemsCount == 0) return;
  const float dt = time().deltaTime();
  const float x = content->anchoredPosition().x;
  engine::ui::ScrollRect* scroll = scrollRect.get();

  // Positions fall from the first icon to the last, so these are the two ends of the row.
  if (!isScrolling && scroll && (x >= itemsPos.front().x || x <= itemsPos.back().x)) scroll->inertia(false);

  float nearest = std::numeric_limits<float>::max();
  for (int i = 0; i < itemsCount; ++i) {
    const float d = std::abs(x - itemsPos[size_t(i)].x);
    // Select may run several times in one pass and the last call holds: at x = -260 with positions
    // 0, -250 and -500 it takes 0, then 1. On a tie the earlier icon stays.
    if (d < nearest) {
      nearest = d;
      Select(i);
    }
    engine::GameObject* icon = instantiatedItems[size_t(i)].get();
    if (!icon) continue;
    const float s = TargetScale(d);
    const glm::vec3 current = icon->transform()->localScale();
    // A step of 0.02 at speed 10 gives 0.2, which SmoothStep turns into about a tenth of the
    // remaining gap.
    const float follow = dt * float(scaleChangeSpeed);
    itemsScale[size_t(i)] = {SmoothStep(current.x, s, follow), SmoothStep(current.y, s, follow)};
    // z stays 1: a flat scale would leave the icon's transform without an inverse.
    icon->transform()->localScale({itemsScale[size_t(i)].x, itemsScale[size_t(i)].y, 1.0f});
  }

  // Compared after the loop, so passing candidates make no sound.
  if (selectedItemID != _selectedItemID) {
    if (soundEventsHandler) soundEventsHandler->WeaponChangeSound();
    _selectedItemID = selectedItemID;
  }

  // Without a scroll rect the speed counts as 0 and the row snaps as soon as it is not dragged.
  const float v = scroll ? std::abs(scroll->velocity().x) : 0.0f;
  if (v < kInertiaStopSpeed && !isScrolling && scroll) scroll->inertia(false);
  if (v <= kSnapStartSpeed && !isScrolling) {
    contentVector.x = SmoothStep(x, itemsPos[size_t(selectedItemID)].x, snapSpeed * dt);
    content->anchoredPosition({contentVector.x, contentVector.y});
  }
}

ENGINE_OPERATIONS(SnapScrolling) {
  ops.Add("SortingWeaponTypes", &SnapScrolling::SortingWeaponTypes);
  ops.Add("SortingWeaponRarities", &SnapScrolling::SortingWeaponRarities);
  ops.Add("Scrolling", &SnapScrolling::Scrolling);
}
