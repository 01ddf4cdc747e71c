/*
 * Turns the combo JSON into one step table per weapon type and refuses data whose steps could not
 * chain. Loading reads the text, then ParseComboTables runs ReadTables inside RunTableParse, and
 * ReadTables calls ReadType for each type. ReadStep checks a step on its own first; CheckCombos
 * then checks how the steps fit together, so it can rely on parsed fields. A fault is thrown from
 * wherever it is found and becomes the result's error line, so a failed parse never hands back a
 * half-filled table.
 */
#include "content/data/combo_table.h"

#include <algorithm>
#include <map>

#include "content/data/detail/json_fields.h"

namespace content::data {
namespace {

using detail::EntryReader;
using detail::Json;

ComboStepDef ReadStep(const Json& value, const std::string& entry) {
  const EntryReader step(value, entry);
  ComboStepDef def;
  def.nameOfTheCombo = step.String("nameOfTheCombo");
  const std::string swipe = step.String("attackSwipe");
  const auto parsed = vocabulary::AttackSwipeFromName(swipe);
  // Fail throws, so the dereference below is reached only when a swipe was found.
  if (!parsed) step.Fail("unknown attackSwipe \"" + swipe + "\" (Up, Down or LeftOrRight)");
  def.attackSwipe = *parsed;
  def.animTriger = step.NonEmptyString("animTriger");
  def.comboMaxTime = step.Float("comboMaxTime");
  def.durationOfTheAttack = step.Float("durationOfTheAttack");
  def.stepForceX = step.Float("stepForceX");
  def.stepForceY = step.Float("stepForceY");
  def.knockBackForce = step.Float("knockBackForce");
  def.damage = step.Int("damage");
  def.finalAttack = step.Bool("finalAttack");
  def.comboIndex = step.Int("comboIndex");
  def.attackIndex = step.Int("attackIndex");
  if (def.comboMaxTime <= 0.0f || def.durationOfTheAttack <= 0.0f)
    step.Fail("comboMaxTime and durationOfTheAttack must be above 0");
  // A step with a lockout of 0.5 s and a window of 0.5 s is refused: no time would be left in
  // which the next step is allowed. The final step is exempt because nothing follows it.
  if (!def.finalAttack && def.durationOfTheAttack >= def.comboMaxTime)
    step.Fail("durationOfTheAttack must be shorter than comboMaxTime, or the next step can never chain");
  if (def.damage < 0) step.Fail("damage must not be negative");
  if (def.comboIndex < 0) step.Fail("comboIndex must not be negative");
  return def;
}

// Called before the step is validated, so the name is added only after checking that the value is
// an object with a string name; otherwise the index alone identifies it. The third Katana step
// named "X" becomes: Katana/steps[2] "X".
std::string StepEntry(const std::string& typeName, std::size_t i, const Json& value) {
  std::string entry = typeName + "/steps[" + std::to_string(i) + "]";
  if (value.is_object() && value.contains("nameOfTheCombo") && value["nameOfTheCombo"].is_string())
    entry += " \"" + value["nameOfTheCombo"].get<std::string>() + "\"";
  return entry;
}

// Each combo: attackIndex 0, 1, 2 … in table order, one final step and it is the last.
void CheckCombos(const ComboTableDef& table, const std::string& typeName, const Json& steps) {
  // The map visits combos by rising index while each list keeps table order, so combos may be
  // interleaved in the file. The stored positions index both allCombos and the JSON steps, because
  // ReadType adds one step per array element.
  std::map<int, std::vector<std::size_t>> rows;
  for (std::size_t i = 0; i < table.allCombos.size(); ++i) rows[table.allCombos[i].comboIndex].push_back(i);
  int expectedRow = 0;
  for (const auto& [comboIndex, members] : rows) {
    const std::string comboEntry = typeName + " combo " + std::to_string(comboIndex);
    // The increment happens whether or not the test passes, hence the minus 1 in the message. With
    // indices 0 and 2, the second pass compares 2 with 1 and reports 1 as missing.
    if (comboIndex != expectedRow++)
      detail::Fail(comboEntry, "combo indices must run 0, 1, 2 … without a gap (missing " +
                                   std::to_string(expectedRow - 1) + ")");
    for (std::size_t k = 0; k < members.size(); ++k) {
      const ComboStepDef& step = table.allCombos[members[k]];
      const std::string entry = StepEntry(typeName, members[k], steps[members[k]]);
      // This catches duplicates as well as gaps: attackIndex 0, 0 fails at the second member,
      // where 1 is due.
      if (step.attackIndex != int(k))
        detail::Fail(entry, "attackIndex " + std::to_string(step.attackIndex) + " where " +
                                std::to_string(k) + " is due (attackIndex runs 0, 1, 2 … in order)");
      // The two checks below together leave exactly one final step per combo. A combo of a single
      // step must therefore be final.
      const bool last = k + 1 == members.size();
      if (step.finalAttack && !last) detail::Fail(entry, "finalAttack is set before the combo's last step");
      if (!step.finalAttack && last) detail::Fail(entry, "the combo's last step must have finalAttack set");
    }
  }
}

ComboTableDef ReadType(const EntryReader& types, TypeOfWeapon type) {
  const std::string typeName(vocabulary::WeaponTypeName(type));
  // The reader keeps a reference into the JSON that ReadTables owns, so it must not outlive that
  // call.
  const EntryReader reader(types.Object(typeName.c_str()), typeName);
  ComboTableDef table;
  table.type = type;
  table.attackRangeX = reader.Float("attackRangeX");
  table.attackRangeY = reader.Float("attackRangeY");
  if (table.attackRangeX <= 0.0f || table.attackRangeY <= 0.0f)
    reader.Fail("attackRangeX and attackRangeY must be above 0");
  const Json& steps = reader.Array("steps");
  if (steps.empty()) reader.Fail("has no combo steps");
  for (std::size_t i = 0; i < steps.size(); ++i)
    table.allCombos.push_back(ReadStep(steps[i], StepEntry(typeName, i, steps[i])));
  CheckCombos(table, typeName, steps);
  return table;
}

ComboTables ReadTables(std::string_view text) {
  const Json root = detail::ParseTableText(text);
  const EntryReader file(root, "");
  const EntryReader types(file.Object("types"), "types");
  // Unknown keys are refused here because the loop below asks only for known types and would
  // silently ignore a misspelt extra one. A type that is absent fails in that loop instead.
  for (const auto& [key, value] : types.Value().items()) {
    if (!vocabulary::WeaponTypeFromName(key)) types.Fail("unknown weapon type \"" + key + "\"");
  }
  ComboTables tables;
  for (int t = 0; t < vocabulary::kWeaponTypeCount; ++t) tables.byType[std::size_t(t)] = ReadType(types, TypeOfWeapon(t));
  return tables;
}

}  // namespace

// The highest index plus one equals the number of combos only because CheckCombos refuses gaps.
// Steps with indices 0, 0, 1 give 2, and an empty table gives 0.
int ComboTableDef::ComboCount() const {
  int count = 0;
  for (const ComboStepDef& step : allCombos) count = std::max(count, step.comboIndex + 1);
  return count;
}

// Filtering keeps table order, which CheckCombos has tied to attackIndex order. An index that no
// step has gives an empty list.
std::vector<ComboStepDef> ComboTableDef::Combo(int comboIndex) const {
  std::vector<ComboStepDef> steps;
  for (const ComboStepDef& step : allCombos) {
    if (step.comboIndex == comboIndex) steps.push_back(step);
  }
  return steps;
}

TableResult<ComboTables> ParseComboTables(std::string_view text, std::string_view file) {
  return detail::RunTableParse<ComboTables>(file, [&] { return ReadTables(text); });
}

TableResult<ComboTables> LoadComboTables(const engine::AssetFiles& assets) {
  std::string text;
  std::string error;
  if (!detail::ReadTableFile(assets, kCombosFile, text, error))
    return TableResult<ComboTables>::Failure(error);
  return ParseComboTables(text, kCombosFile);
}

}  // namespace content::data
