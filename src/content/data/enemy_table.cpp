/*
 * Reads the enemy JSON into one record per enemy kind, checking each record's values as it is
 * built. ReadTable refuses unknown kinds, then fills the array in enum order through ReadKind.
 * Faults thrown on the way become the result's error line in ParseEnemyKindTable, and a file that
 * cannot be read is reported before any parsing starts.
 */
#include "content/data/enemy_table.h"

#include "content/data/detail/json_fields.h"

namespace content::data {
namespace {

using detail::EntryReader;
using detail::Json;

EnemyKindDef ReadKind(const Json& value, TypeOfEnemy kind, const std::string& entry) {
  const EntryReader reader(value, entry);
  EnemyKindDef def;
  def.typeOfEnemy = kind;
  def.minSpeed = reader.Int("minSpeed");
  def.maxSpeed = reader.Int("maxSpeed");
  def.maxHealth = reader.Int("maxHealth");
  def.unblockableAttacks = reader.Bool("unblockableAttacks");
  def.damage = reader.Int("damage");
  def.AttackCooldownTime = reader.Float("AttackCooldownTime");
  def.attackRangeX = reader.Float("attackRangeX");
  def.attackRangeY = reader.Float("attackRangeY");
  def.attackPosOffset = reader.Vec2("attackPosOffset");
  // The upper bound is exclusive, so equal speeds would leave an empty range. A minimum of 3 with
  // a maximum of 4 is the narrowest valid range and allows only 3.
  if (def.minSpeed < 0 || def.maxSpeed <= def.minSpeed)
    reader.Fail("needs 0 <= minSpeed < maxSpeed (maxSpeed is exclusive)");
  if (def.maxHealth <= 0) reader.Fail("maxHealth must be above 0");
  if (def.damage < 0) reader.Fail("damage must not be negative");
  if (def.AttackCooldownTime <= 0.0f) reader.Fail("AttackCooldownTime must be above 0");
  if (def.attackRangeX <= 0.0f || def.attackRangeY <= 0.0f)
    reader.Fail("attackRangeX and attackRangeY must be above 0");
  return def;
}

EnemyKindTable ReadTable(std::string_view text) {
  const Json root = detail::ParseTableText(text);
  const EntryReader file(root, "");
  const EntryReader kinds(file.Object("kinds"), "kinds");
  // The fill loop below looks up known kinds only, so a misspelt extra key would go unnoticed
  // without this pass.
  for (const auto& [key, value] : kinds.Value().items()) {
    if (!vocabulary::EnemyKindFromName(key)) kinds.Fail("unknown enemy kind \"" + key + "\"");
  }
  EnemyKindTable table;
  for (int k = 0; k < vocabulary::kEnemyKindCount; ++k) {
    const std::string name(vocabulary::EnemyKindName(TypeOfEnemy(k)));
    // The slot is the kind's enum number, which EnemyKindTable::For relies on. A kind absent from
    // the file fails in Object.
    table.kinds[std::size_t(k)] = ReadKind(kinds.Object(name.c_str()), TypeOfEnemy(k), name);
  }
  return table;
}

}  // namespace

TableResult<EnemyKindTable> ParseEnemyKindTable(std::string_view text, std::string_view file) {
  return detail::RunTableParse<EnemyKindTable>(file, [&] { return ReadTable(text); });
}

TableResult<EnemyKindTable> LoadEnemyKindTable(const engine::AssetFiles& assets) {
  std::string text;
  std::string error;
  if (!detail::ReadTableFile(assets, kEnemiesFile, text, error))
    return TableResult<EnemyKindTable>::Failure(error);
  return ParseEnemyKindTable(text, kEnemiesFile);
}

}  // namespace content::data
