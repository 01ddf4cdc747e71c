#pragma once
// The armory panel's read-outs around the carousel: the page dots under the row, the stats card of
// the centred weapon, and the marks on the filters that show where the weapon in hand is. Each
// follows the carousel's selection every frame; the armory panel's builder places them.

#include <map>
#include <string>
#include <vector>

#include "content/frontend/weapon_stats.h"
#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"

namespace engine {
class RectTransform;
}
namespace engine::ui {
class Dropdown;
class Image;
class RichText;
}  // namespace engine::ui
class Localizator;
class SnapScrolling;

namespace content::menus {

// One dot per weapon of the shown row, the centred one lit. On the dots' row; the dots are its
// children, made and removed as the row's length changes.
class CarouselDots : public engine::Behaviour {
  ENGINE_COMPONENT(CarouselDots)

 public:
  static constexpr float kDot = 18.0f;
  static constexpr float kLitDot = 26.0f;
  static constexpr float kGap = 32.0f;

  engine::Ref<SnapScrolling> carousel;
  engine::SpritePtr dot;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 0.45f};
  glm::vec4 litColor{1.0f, 0.82f, 0.35f, 1.0f};

  // The dot now lit, or -1 with no row.
  int lit() const { return lit_; }
  int count() const { return int(dots.size()); }

  void Update() override;

 private:
  std::vector<engine::Ref<engine::GameObject>> dots;
  int lit_ = -1;
};

// Damage, speed and reach of the centred weapon as bars with their figures, and its type's
// defence move in one localized line. On the card.
class WeaponStatsCard : public engine::Behaviour {
  ENGINE_COMPONENT(WeaponStatsCard)

 public:
  struct Bar {
    engine::Ref<engine::RectTransform> fill;  // stretched from the left by how full the bar is
    engine::Ref<engine::ui::RichText> figure;
  };
  // Where the defence lines are in the language tables, by armory type position.
  static constexpr const char* kTable = "Armory";
  static constexpr int kDefenceLines[] = {13, 14, 16, 15};

  // Each weapon's stats by its template's object name, and the largest of each.
  std::map<std::string, WeaponStats> stats;
  WeaponStats largest;
  Bar damage, speed, reach;
  float barWidth = 0.0f;  // canvas units of a full bar
  engine::Ref<Localizator> defence;
  engine::Ref<engine::ui::Image> defenceIcon;
  // The defence moves' pictures by armory type position.
  std::vector<engine::SpritePtr> defenceIcons;

  void Update() override;

 private:
  void Fill(const Bar& bar, float value, float largest, const std::string& figure);
  engine::Ref<engine::GameObject> shown;
};

// Marks, on the type filter and on the rarity filter, the option holding the weapon in hand: its
// type, and its rarity while its type is shown. The mark is the option's picture, so it shows on
// the caption and in the open list. On the filters' row.
class EquippedFilterMarks : public engine::Behaviour {
  ENGINE_COMPONENT(EquippedFilterMarks)

 public:
  struct Place {
    int type = -1;    // armory type position
    int rarity = -1;  // rarity position
  };
  // Where each weapon stands in the filters, by its template's object name.
  std::map<std::string, Place> places;
  engine::Ref<engine::ui::Dropdown> typeFilter;
  engine::Ref<engine::ui::Dropdown> rarityFilter;
  engine::SpritePtr mark;

  void Update() override;

 private:
  void MarkOption(engine::ui::Dropdown* filter, int marked);
};

}  // namespace content::menus
