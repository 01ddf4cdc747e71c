/*
 * Reads the weapon table from JSON and answers lookups by armory list or by object name. ReadTable
 * walks the types in armory order and each type's rarity lists from lowest to highest, so the flat
 * `weapons` vector ends up in that order. ReadWeapon checks one entry by itself, while ReadTable
 * and CheckPricesRise check what holds between entries. RunTableParse wraps the run into a
 * TableResult.
 */
#include "content/data/weapon_table.h"

#include <algorithm>
#include <array>
#include <set>

#include "content/data/detail/json_fields.h"

namespace content::data {
namespace {

using detail::EntryReader;
using detail::Json;

// The position of a name is the number of its GuardStyle, in both directions: ReadBlade casts the
// index and GuardStyleName looks it up. A new style must take the same place in both lists.
constexpr std::array<std::string_view, 4> kGuardNames = {"cross", "swept", "tsuba", "winged"};

BladeShape ReadBlade(const EntryReader& weapon) {
  const EntryReader blade(weapon.Object("blade"), weapon.Entry() + " blade");
  BladeShape shape;
  shape.length = blade.Float("length");
  shape.width = blade.Float("width");
  shape.curve = blade.Float("curve");
  shape.gripLength = blade.Float("gripLength");
  const std::string guard = blade.String("guard");
  const auto it = std::find(kGuardNames.begin(), kGuardNames.end(), guard);
  if (it == kGuardNames.end()) blade.Fail("unknown guard \"" + guard + "\" (cross, swept, tsuba or winged)");
  shape.guard = GuardStyle(it - kGuardNames.begin());
  // The painter relies on these: a length of 0 would leave a straight blade without a direction,
  // and a width or grip of 0 would leave nothing to draw.
  if (shape.length <= 0.0f || shape.width <= 0.0f || shape.gripLength <= 0.0f)
    blade.Fail("length, width and gripLength must be above 0");
  if (shape.width >= shape.length) blade.Fail("width must be less than length");
  return shape;
}

WeaponColors ReadColors(const EntryReader& weapon) {
  const EntryReader colors(weapon.Object("colors"), weapon.Entry() + " colors");
  WeaponColors out;
  out.blade = colors.Color("blade");
  out.glow = colors.Color("glow");
  out.trail = colors.Color("trail");
  // Guard and grip pass the struct's own starting colours as a fallback, unlike the three colours
  // above.
  out.guard = colors.Color("guard", out.guard);
  out.grip = colors.Color("grip", out.grip);
  return out;
}

WeaponDef ReadWeapon(const Json& value, std::string entry, TypeOfWeapon type, Rarity rarity) {
  // The name joins the label before the reader is made, so later errors read like Katana/rare[1]
  // "name". The value's shape is not checked yet, hence the tests before each access.
  if (value.is_object() && value.contains("objectName") && value["objectName"].is_string())
    entry += " \"" + value["objectName"].get<std::string>() + "\"";
  const EntryReader weapon(value, entry);
  WeaponDef def;
  def.objectName = weapon.NonEmptyString("objectName");
  def.nameOfWeapon = weapon.NonEmptyString("nameOfWeapon");
  def.nameOfWeaponRUS = weapon.NonEmptyString("nameOfWeaponRUS");
  // Type and rarity come from where the entry stands in the file, not from fields of its own.
  def.typeOfWeapon = type;
  def.rarity = rarity;
  def.equipPosition = weapon.Vec3("equipPosition");
  def.equipRotation = weapon.Vec3("equipRotation");
  def.equipCharacterScale = weapon.Vec3("equipCharacterScale");
  def.speed = weapon.Float("speed");
  def.price = weapon.Int("price");
  def.isPurchased = weapon.Bool("isPurchased", false);
  def.blade = ReadBlade(weapon);
  def.colors = ReadColors(weapon);
  if (def.speed <= 0.0f) weapon.Fail("speed must be above 0");
  if (def.price < 0) weapon.Fail("price must not be negative");
  // z is left unchecked.
  if (def.equipCharacterScale.x <= 0.0f || def.equipCharacterScale.y <= 0.0f)
    weapon.Fail("equipCharacterScale must be above 0 in x and y");
  return def;
}

template <std::size_t N>
void CheckKeys(const EntryReader& reader, const std::array<const char*, N>& known, const char* what) {
  // Later reads ask only for known keys, so a misspelt extra one would be skipped in silence
  // without this check.
  for (const auto& [key, value] : reader.Value().items()) {
    if (std::find(known.begin(), known.end(), key) == known.end())
      reader.Fail(std::string("unknown ") + what + " \"" + key + "\"");
  }
}

// Prices rise with rarity: every weapon of a rarity costs more than every one of the rarity below.
void CheckPricesRise(const WeaponTable& table, TypeOfWeapon type) {
  // List takes an armory position, which is not the enum's number.
  const int position = vocabulary::ArmoryPosition(type);
  for (int r = 1; r < vocabulary::kRarityCount; ++r) {
    const auto lower = table.List(position, Rarity(r - 1));
    const auto upper = table.List(position, Rarity(r));
    // Starting from 0 means that a weapon above the lowest rarity must cost at least 1, while the
    // lowest rarity may be free.
    int highestBelow = 0;
    for (const WeaponDef* def : lower) highestBelow = std::max(highestBelow, def->price);
    for (const WeaponDef* def : upper) {
      // Equal prices are refused as well: if the dearest rare costs 500, an epic at 500 fails and
      // one at 501 passes.
      if (def->price <= highestBelow)
        detail::Fail(std::string(vocabulary::WeaponTypeName(type)) + "/" + std::string(vocabulary::RarityListName(Rarity(r))) +
                         " \"" + def->objectName + "\"",
                     "price " + std::to_string(def->price) + " must be above every " +
                         std::string(vocabulary::RarityListName(Rarity(r - 1))) + " price (up to " +
                         std::to_string(highestBelow) + ")");
    }
  }
}

WeaponTable ReadTable(std::string_view text) {
  const Json root = detail::ParseTableText(text);
  const EntryReader file(root, "");
  const EntryReader types(file.Object("types"), "types");
  CheckKeys(types, vocabulary::kWeaponTypeNames, "weapon type");

  WeaponTable table;
  // One set serves all types and rarities, since Find looks through the whole table by objectName
  // and would reach only the first of two equal names.
  std::set<std::string, std::less<>> names;
  for (const TypeOfWeapon type : vocabulary::kArmoryTypeOrder) {
    const std::string typeName(vocabulary::WeaponTypeName(type));
    const EntryReader lists(types.Object(typeName.c_str()), typeName);
    CheckKeys(lists, vocabulary::kRarityListNames, "rarity list");
    for (int r = 0; r < vocabulary::kRarityCount; ++r) {
      const std::string listName(vocabulary::RarityListName(Rarity(r)));
      const std::string listEntry = typeName + "/" + listName;
      const Json& list = lists.Array(listName.c_str());
      // A list that is too short is refused before its entries are read.
      if (int(list.size()) < kMinWeaponsPerList)
        detail::Fail(listEntry, "holds " + std::to_string(list.size()) + " weapon(s), needs at least " +
                                    std::to_string(kMinWeaponsPerList));
      for (std::size_t i = 0; i < list.size(); ++i) {
        WeaponDef def = ReadWeapon(list[i], listEntry + "[" + std::to_string(i) + "]", type, Rarity(r));
        // insert reports false in `second` when the name is already there. This has to come before
        // the move below, because the message still needs def's name.
        if (!names.insert(def.objectName).second)
          detail::Fail(listEntry + "[" + std::to_string(i) + "] \"" + def.objectName + "\"",
                       "objectName is used by another weapon");
        table.weapons.push_back(std::move(def));
      }
    }
    // Runs once all lists of this type are in the table, because it reads them back through List.
    CheckPricesRise(table, type);
  }
  // One owned weapon anywhere in the table is enough; it need not be one of each type.
  if (std::none_of(table.weapons.begin(), table.weapons.end(),
                   [](const WeaponDef& def) { return def.isPurchased; }))
    detail::Fail("types", "no weapon is owned from the start (isPurchased)");
  return table;
}

}  // namespace

// at() throws std::out_of_range for a value without a name.
std::string_view GuardStyleName(GuardStyle style) { return kGuardNames.at(std::size_t(style)); }

// A position outside the filter gives an empty list, not an error. The pointers lead into
// `weapons` and become invalid when that vector reallocates or is destroyed.
std::vector<const WeaponDef*> WeaponTable::List(int armoryType, Rarity rarity) const {
  std::vector<const WeaponDef*> list;
  if (armoryType < 0 || armoryType >= vocabulary::kWeaponTypeCount) return list;
  const TypeOfWeapon type = vocabulary::kArmoryTypeOrder[std::size_t(armoryType)];
  for (const WeaponDef& def : weapons) {
    if (def.typeOfWeapon == type && def.rarity == rarity) list.push_back(&def);
  }
  return list;
}

// Compares the exact name, case included, and returns null when no weapon has it. The pointer is
// bound to `weapons` just as in List.
const WeaponDef* WeaponTable::Find(std::string_view objectName) const {
  for (const WeaponDef& def : weapons) {
    if (def.objectName == objectName) return &def;
  }
  return nullptr;
}

TableResult<WeaponTable> ParseWeaponTable(std::string_view text, std::string_view file) {
  return detail::RunTableParse<WeaponTable>(file, [&] { return ReadTable(text); });
}

TableResult<WeaponTable> LoadWeaponTable(const engine::AssetFiles& assets) {
  std::string text;
  std::string error;
  // A file that can't be read returns its own error here, and parsing never starts.
  if (!detail::ReadTableFile(assets, kWeaponsFile, text, error))
    return TableResult<WeaponTable>::Failure(error);
  return ParseWeaponTable(text, kWeaponsFile);
}

}  // namespace content::data
