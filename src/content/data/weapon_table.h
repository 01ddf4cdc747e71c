#pragma once
// The weapon table (assets/data/weapons.json): every weapon the armory sells, by type and
// rarity, with what its template and its painted art need. Builders make one weapon template
// per WeaponDef; the armory's lists follow the table's order.

#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/data/table_result.h"
#include "vocabulary/kinds.h"
#include "engine/paint/color.h"

namespace engine {
class AssetFiles;
}

namespace content::data {

using vocabulary::Rarity;
using vocabulary::TypeOfWeapon;

inline constexpr std::string_view kWeaponsFile = "data/weapons.json";
// Each rarity list of each type holds at least this many weapons.
inline constexpr int kMinWeaponsPerList = 2;

enum class GuardStyle { Cross, Swept, Tsuba, Winged };
std::string_view GuardStyleName(GuardStyle style);

// Sizes in world units, the blade pointing along the weapon's length away from the grip.
struct BladeShape {
  float length = 0.8f;
  float width = 0.08f;
  // How far the tip leans off the straight line (toward the back edge); 0 is straight.
  float curve = 0.0f;
  float gripLength = 0.2f;
  GuardStyle guard = GuardStyle::Cross;
};

struct WeaponColors {
  engine::Color blade = engine::Color::Hex(0xc8ccd4);
  // Alpha 0 means no glow; the glow and the trail show the rarity.
  engine::Color glow = engine::Color::Hex(0x000000, 0.0f);
  engine::Color trail = engine::Color::Hex(0xffffff, 0.3f);
  engine::Color guard = engine::Color::Hex(0x8a6a3a);
  engine::Color grip = engine::Color::Hex(0x3a2418);
};

struct WeaponDef {
  std::string objectName;       // the template's name, its saved identity ("Katana_Rare_1")
  std::string nameOfWeapon;     // English display name
  std::string nameOfWeaponRUS;  // Russian display name
  TypeOfWeapon typeOfWeapon = TypeOfWeapon::LightSword;
  Rarity rarity = Rarity::Common;
  glm::vec3 equipPosition{0.0f};  // local position in the hand object
  glm::vec3 equipRotation{0.0f};  // Euler degrees in the hand object
  glm::vec3 equipCharacterScale{1.0f};
  float speed = 0.0f;        // the fighter's walking speed, world units per second
  int price = 0;             // gold coins
  bool isPurchased = false;  // owned from the first launch
  BladeShape blade;
  WeaponColors colors;
};

struct WeaponTable {
  // In armory order: type position 0..3, then rarity, then list order.
  std::vector<WeaponDef> weapons;

  // One armory list: `armoryType` is the type filter's position (0 light .. 3 katanas).
  std::vector<const WeaponDef*> List(int armoryType, Rarity rarity) const;
  // The weapon of that object name, or none.
  const WeaponDef* Find(std::string_view objectName) const;
};

// Parses and checks the table text; `file` names it in the error line.
TableResult<WeaponTable> ParseWeaponTable(std::string_view text, std::string_view file = kWeaponsFile);
TableResult<WeaponTable> LoadWeaponTable(const engine::AssetFiles& assets);

}  // namespace content::data
