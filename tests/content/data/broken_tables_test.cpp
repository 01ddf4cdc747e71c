/*
 * Feeds damaged copies of the shipped JSON tables to their parsers and checks the one-line errors
 * that come back. Each entry of Cases() pairs a table file with an edit to its parsed JSON and the
 * fragments its error must hold. The first test loads the file through ShippedText, applies the
 * edit and passes the re-dumped text to ErrorOf. The edits address entries by type, rarity and
 * position, so they lean on the layout of the shipped tables. The second test passes text that is
 * cut short, wrongly shaped or nested too deep.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/data/combo_table.h"
#include "content/data/enemy_table.h"
#include "content/data/wave_table.h"
#include "content/data/weapon_table.h"

namespace content::data {
namespace {

using Json = nlohmann::json;

// A file that can't be opened yields an empty string here; in the first test Json::parse then
// throws on it, before any case is judged.
std::string ShippedText(std::string_view file) {
  std::ifstream in(std::string(STEELWAVE_SOURCE_DIR) + "/assets/" + std::string(file));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Drops the parsed table and keeps the message, which is empty when the parse succeeded. Any name
// other than the first three falls through to the wave parser, so a further table needs a branch
// of its own.
std::string ErrorOf(std::string_view file, const std::string& text) {
  if (file == kWeaponsFile) return ParseWeaponTable(text).error;
  if (file == kCombosFile) return ParseComboTables(text).error;
  if (file == kEnemiesFile) return ParseEnemyKindTable(text).error;
  return ParseWaveTables(text).error;
}

struct BrokenCase {
  const char* what;
  std::string_view file;
  std::function<void(Json&)> breakIt;
  std::vector<std::string> expected;  // fragments of the error line, the entry among them
};

// Returns a reference into root, so assigning to the result edits the document itself. The index
// counts from 0 while the object names count from 1: ("LightSword", "rare", 1) is
// LightSword_Rare_2. A misspelled key doesn't fail here, since the non-const operator[] inserts
// what it doesn't find.
Json& Weapon(Json& root, const char* type, const char* rarity, int i) {
  return root["types"][type][rarity][std::size_t(i)];
}
// The index is the position in the type's whole steps array, across its combos, not the step's
// attackIndex.
Json& Step(Json& root, const char* type, int i) { return root["types"][type]["steps"][std::size_t(i)]; }

// Built on the first call and shared afterwards; the edits act on the Json passed to them, so the
// list itself stays unchanged.
const std::vector<BrokenCase>& Cases() {
  static const std::vector<BrokenCase> cases = {
      {"missing field",
       kWeaponsFile,
       [](Json& j) { Weapon(j, "LightSword", "rare", 1).erase("price"); },
       {"LightSword/rare[1] \"LightSword_Rare_2\"", "missing field \"price\""}},
      {"wrong type",
       kWeaponsFile,
       [](Json& j) { Weapon(j, "Katana", "common", 0)["speed"] = "fast"; },
       {"Katana/common[0] \"Katana_Common_1\"", "\"speed\" must be a number"}},
      {"integer price as a fraction",
       kWeaponsFile,
       [](Json& j) { Weapon(j, "Daggers", "rare", 0)["price"] = 10.5; },
       {"Daggers/rare[0]", "\"price\" must be an integer"}},
      {"duplicate name",
       kWeaponsFile,
       [](Json& j) { Weapon(j, "Katana", "epic", 0)["objectName"] = "LightSword_Common_2"; },
       {"Katana/epic[0] \"LightSword_Common_2\"", "used by another weapon"}},
      {"rarity with one weapon",
       kWeaponsFile,
       [](Json& j) { j["types"]["Daggers"]["legendary"].erase(1); },
       {"Daggers/legendary", "holds 1 weapon(s), needs at least 2"}},
      {"price below the rarity under it",
       kWeaponsFile,
       [](Json& j) { Weapon(j, "HeavySword", "epic", 0)["price"] = 200; },
       {"HeavySword/epic \"HeavySword_Epic_1\"", "price 200"}},
      {"type missing",
       kWeaponsFile,
       [](Json& j) { j["types"].erase("Katana"); },
       {"types", "missing field \"Katana\""}},
      {"unknown rarity list",
       kWeaponsFile,
       [](Json& j) { j["types"]["LightSword"]["mythic"] = Json::array(); },
       {"LightSword", "unknown rarity list \"mythic\""}},
      {"unknown guard",
       kWeaponsFile,
       [](Json& j) { Weapon(j, "LightSword", "epic", 1)["blade"]["guard"] = "basket"; },
       {"LightSword/epic[1] \"LightSword_Epic_2\" blade", "unknown guard \"basket\""}},
      {"bad colour",
       kWeaponsFile,
       [](Json& j) { Weapon(j, "Katana", "rare", 1)["colors"]["glow"] = "blue"; },
       {"Katana/rare[1] \"Katana_Rare_2\" colors", "\"glow\" must be a colour"}},
      {"flat character scale",
       kWeaponsFile,
       [](Json& j) {
         // One zero between two valid values: a single flat axis is enough to fail the scale.
         Weapon(j, "Daggers", "epic", 1)["equipCharacterScale"] = {1.0, 0.0, 1.0};
       },
       {"Daggers/epic[1] \"Daggers_Epic_2\"", "equipCharacterScale must be above 0"}},
      {"pose of two numbers",
       kWeaponsFile,
       [](Json& j) {
         // The braces make a JSON array of two numbers, so it is the length that is wrong, not the
         // element type.
         Weapon(j, "Katana", "legendary", 0)["equipRotation"] = {0.0, -90.0};
       },
       {"Katana/legendary[0]", "\"equipRotation\" must be an array of 3 numbers"}},
      {"empty Russian name",
       kWeaponsFile,
       [](Json& j) { Weapon(j, "HeavySword", "common", 0)["nameOfWeaponRUS"] = ""; },
       {"HeavySword/common[0]", "\"nameOfWeaponRUS\" is empty"}},

      {"gap in attackIndex",
       kCombosFile,
       [](Json& j) { Step(j, "LightSword", 1)["attackIndex"] = 2; },
       {"LightSword/steps[1]", "attackIndex 2 where 1 is due"}},
      {"no final step",
       kCombosFile,
       [](Json& j) { Step(j, "HeavySword", 1)["finalAttack"] = false; },
       {"HeavySword/steps[1]", "last step must have finalAttack"}},
      {"final step before the end",
       kCombosFile,
       [](Json& j) { Step(j, "Daggers", 1)["finalAttack"] = true; },
       {"Daggers/steps[1]", "finalAttack is set before"}},
      {"empty trigger",
       kCombosFile,
       [](Json& j) { Step(j, "Katana", 0)["animTriger"] = ""; },
       {"Katana/steps[0]", "\"animTriger\" is empty"}},
      {"unknown swipe",
       kCombosFile,
       [](Json& j) { Step(j, "Katana", 2)["attackSwipe"] = "Left"; },
       {"Katana/steps[2]", "unknown attackSwipe \"Left\""}},
      {"combo index gap",
       kCombosFile,
       [](Json& j) {
         // Moves all steps of combo 2 together, so the combo stays whole and the number 2 goes
         // missing; the error names the combo by its new number, 4.
         for (Json& step : j["types"]["LightSword"]["steps"])
           if (step["comboIndex"] == 2) step["comboIndex"] = 4;
       },
       {"LightSword combo 4", "without a gap"}},
      {"lockout longer than the window",
       kCombosFile,
       [](Json& j) { Step(j, "LightSword", 0)["durationOfTheAttack"] = 5.0; },
       {"LightSword/steps[0]", "shorter than comboMaxTime"}},
      {"type without steps",
       kCombosFile,
       [](Json& j) { j["types"]["Daggers"]["steps"] = Json::array(); },
       {"Daggers", "has no combo steps"}},

      {"unknown enemy kind",
       kEnemiesFile,
       [](Json& j) { j["kinds"]["archer"] = j["kinds"]["lightSwordsman"]; },
       {"kinds", "unknown enemy kind \"archer\""}},
      {"speed bounds",
       kEnemiesFile,
       [](Json& j) { j["kinds"]["daggersEnemy"]["maxSpeed"] = j["kinds"]["daggersEnemy"]["minSpeed"]; },
       {"daggersEnemy", "minSpeed < maxSpeed"}},
      {"enemy field missing",
       kEnemiesFile,
       [](Json& j) { j["kinds"]["heavySwordsman"].erase("unblockableAttacks"); },
       {"heavySwordsman", "missing field \"unblockableAttacks\""}},

      {"unknown enemy kind in a wave",
       kWavesFile,
       [](Json& j) { j["scenes"]["ArenaCave"]["waves"][2]["enemies"]["archer"] = 2; },
       {"ArenaCave/waves[2] enemies", "unknown enemy kind \"archer\""}},
      {"empty wave list",
       kWavesFile,
       [](Json& j) { j["scenes"]["ArenaCastle"]["waves"] = Json::array(); },
       {"ArenaCastle", "has no waves"}},
      {"wave without enemies",
       kWavesFile,
       [](Json& j) { j["scenes"]["ArenaForest"]["waves"][0]["enemies"] = Json::object(); },
       {"ArenaForest/waves[0]", "spawns no enemy"}},
      {"wave whose counts add up past an int",
       kWavesFile,
       [](Json& j) {
         // Each count fits a 32-bit int, and so does the sum of two, 2,000,000,000. The third
         // brings it to 3,000,000,000, past 2,147,483,647, so only a check on the running total
         // catches it.
         j["scenes"]["ArenaCave"]["waves"][1]["enemies"] = {
             {"lightSwordsman", 1000000000}, {"heavySwordsman", 1000000000}, {"daggersEnemy", 1000000000}};
       },
       {"ArenaCave/waves[1]", "more enemies than can be counted"}},
      {"scene missing",
       kWavesFile,
       [](Json& j) { j["scenes"].erase("Tutorial"); },
       {"scenes", "missing field \"Tutorial\""}},
  };
  return cases;
}

TEST(BrokenTablesTest, EachFaultGivesOneLineNamingFileAndEntry) {
  for (const BrokenCase& broken : Cases()) {
    SCOPED_TRACE(broken.what);
    // Parsed afresh for each case, so one edit can't leak into the next.
    Json root = Json::parse(ShippedText(broken.file));
    // Checks the re-dumped text rather than the file's own, so a later error can come only from
    // the edit and not from the round trip through Json.
    ASSERT_TRUE(ErrorOf(broken.file, root.dump()).empty()) << "the shipped table itself fails";
    broken.breakIt(root);
    const std::string error = ErrorOf(broken.file, root.dump());
    ASSERT_FALSE(error.empty());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(error.rfind(std::string(broken.file) + ": ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    for (const std::string& fragment : broken.expected)
      EXPECT_NE(error.find(fragment), std::string::npos) << "\"" << fragment << "\" not in: " << error;
  }
}

TEST(BrokenTablesTest, TextThatIsNotATableFailsWithoutThrowing) {
  const std::string shipped = ShippedText(kWavesFile);
  // In turn: JSON cut off halfway, an array as the root, no text at all, and a number where the
  // scenes belong.
  for (const std::string& text : {shipped.substr(0, shipped.size() / 2), std::string("[1, 2]"),
                                  std::string(""), std::string("{\"scenes\": 3}")}) {
    const std::string error = ParseWaveTables(text).error;
    EXPECT_EQ(error.rfind("data/waves.json: ", 0), 0u) << error;
  }
  EXPECT_NE(ParseComboTables("{oops").error.find("invalid JSON"), std::string::npos);
  // The brackets balance, so the text is valid JSON and depth is its first fault; a parser
  // recursing without a limit could exhaust the stack on 100,000 levels.
  const std::string deep = "{\"scenes\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_NE(ParseWaveTables(deep).error.find("deeper than 64 levels"), std::string::npos);
  // This text has no "types" field either, yet the depth must be what the weapon parser reports.
  EXPECT_NE(ParseWeaponTable(deep).error.find("deeper than 64 levels"), std::string::npos);
}

}  // namespace
}  // namespace content::data
