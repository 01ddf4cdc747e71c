#pragma once
// Paints the weapons of the weapon table: the in-hand sprite (blade up, the grip at the pivot)
// and the armory icon (on the diagonal; daggers as a pair). The weapon template builder gives
// each picture a texture that is painted when first drawn; the rarity shows in the glow colour
// around the blade.

#include <glm/vec2.hpp>

#include "content/data/weapon_table.h"
#include "engine/paint/image.h"

namespace content::data {

// Pixels of the in-hand sprite per world unit of the table's blade sizes.
inline constexpr float kWeaponPixelsPerUnit = 256.0f;

struct PaintedWeapon {
  engine::Image image;
  // 0..1 over the picture from its bottom-left corner: the middle of the grip, where the hand is.
  glm::vec2 pivot{0.5f};
  float pixelsPerUnit = kWeaponPixelsPerUnit;
};

// The size and pivot of the in-hand picture, known without painting it.
struct WeaponPicture {
  int width = 0;
  int height = 0;
  glm::vec2 pivot{0.5f};
  float pixelsPerUnit = kWeaponPixelsPerUnit;
};
WeaponPicture LayoutWeapon(const WeaponDef& def);

// The weapon upright, its blade toward the top row, the same for every call with the same def.
PaintedWeapon PaintWeapon(const WeaponDef& def);

// A square icon of `size` pixels for the armory carousel, the weapon fitted on the diagonal
// with its tip to the upper right; daggers show both blades side by side.
engine::Image PaintWeaponIcon(const WeaponDef& def, int size = 256);

}  // namespace content::data
