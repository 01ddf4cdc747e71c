#pragma once
// The armory carousel: the weapons of one type and one rarity as a row of icons in a scroll view.
// Released, the row glides, slows and snaps so that one icon stands centred; that icon is drawn
// largest and becomes the selected weapon the armory character holds. On the scroll view's
// content object; the type and rarity filters rebuild the row.

#include <array>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "armory/i_weapons.h"
#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"
#include "persistence/save.h"

namespace engine {
class RectTransform;
}
namespace engine::ui {
class ScrollRect;
}
class MenuesSoundEventsHandler;
class PadlockBehaviour;

class SnapScrolling : public engine::Behaviour {
  ENGINE_COMPONENT(SnapScrolling)

 public:
  // One type's lists by rarity (scene data): each field is read and set through its accessor
  // pair; each list starts with three empty entries.
  class Weapon : public IWeapons {
   public:
    using List = std::vector<engine::Ref<engine::GameObject>>;

    List common() const override { return common_; }
    void common(List value) { common_ = std::move(value); }
    List rare() const override { return rare_; }
    void rare(List value) { rare_ = std::move(value); }
    List epic() const override { return epic_; }
    void epic(List value) { epic_ = std::move(value); }
    List legendary() const override { return legendary_; }
    void legendary(List value) { legendary_ = std::move(value); }

   private:
    List common_ = List(3);
    List rare_ = List(3);
    List epic_ = List(3);
    List legendary_ = List(3);
  };

  // Below these speeds (canvas pixels per second) the glide stops, and snapping starts.
  static constexpr float kInertiaStopSpeed = 20.0f;
  static constexpr float kSnapStartSpeed = 22.0f;
  // Target scales: between these around the centre's enlargement.
  static constexpr float kMinScaleFactor = 0.5f;
  static constexpr float kMaxScaleFactor = 1.0f;
  static constexpr float kScaleBase = 0.3f;

  int itemOffset = 0;  // user-interface units between neighbouring icons
  float snapSpeed = 0.0f;
  float scaleOffset = 0.0f;
  int scaleChangeSpeed = 0;
  engine::Ref<engine::GameObject> itemPrefab;
  engine::Ref<engine::GameObject> daggersPrefab;
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  Weapon lightWeapons;
  Weapon heavyWeapons;
  Weapon daggers;
  Weapon katanas;
  std::vector<engine::Ref<engine::GameObject>> selectedWeapons;
  std::vector<engine::Ref<engine::GameObject>> instantiatedItems;
  engine::Ref<engine::GameObject> instantiatedItem;
  int selectedItemID = 0;
  int _selectedItemID = 0;
  std::vector<engine::SpritePtr> raritiesToInstantiate;

  // The scene's carousel: the remembered one, or the one found in the scene.
  static SnapScrolling* Instance();

  // Shows type position `index` (0 light swords, 1 heavy swords, 2 daggers, 3 katanas) in the
  // current rarity; bound to the type filter.
  void SortingWeaponTypes(int index);
  // Rebuilds the row with rarity position `index` (0 common .. 3 legendary) of the current type;
  // bound to the rarity filter.
  void SortingWeaponRarities(int index);
  // Bound to the scroll view's drag: true when a drag begins, false when it ends.
  void Scrolling(bool scroll);

  // The target scale of an icon `distance` units from the centre, 0.8 to 1.3.
  float TargetScale(float distance) const;

  void Awake() override;
  void Start() override;
  // Every physics step: selects the icon nearest the centre, scales the icons and snaps.
  void FixedUpdate() override;

 private:
  void ClearRow();
  void SpawnIcons();
  void MarkOwned();
  // Makes the content as wide as the row, so the scroll view's ends are the end icons' places.
  void FitContentToRow();
  void Select(int index);

  static inline engine::Ref<SnapScrolling> instance;
  friend void ResetGameClassState();

  std::array<const IWeapons*, 5> weapons{};
  std::vector<glm::vec2> itemsPos;
  std::vector<glm::vec2> itemsScale;
  engine::Ref<engine::RectTransform> contentRect;
  glm::vec2 contentVector{0.0f};
  engine::Ref<PadlockBehaviour> padlockBehaviour;
  ::Save loadedData;
  engine::Ref<MenuesSoundEventsHandler> soundEventsHandler;
  bool isScrolling = false;
  int itemsCount = 0;
  int curWeaponType = 0;
  int curRarity = 0;
};
