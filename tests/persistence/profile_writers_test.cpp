// Only the profile changes what outlives a match: a look through every game and content source
// for a line that writes the gold total, the shared saved record, the three preference keys or the
// sign-in of the run anywhere else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
// GCC 12 warns of an uninitialised std::function deep inside std::regex's compiler when it
// optimises (the sanitizer build); the warning is a known false alarm of that version.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#include <string>
#include <vector>

namespace {

struct Rule {
  const char* what;
  // Every such line holds this; the others are not searched.
  const char* hint;
  std::regex write;
  // Source files (below src/) where such a line belongs.
  std::vector<std::string> owners;
};

// A declaration (`static inline int& goldenCoinsAmount = ...`) names a value; it writes nothing.
const std::regex kDeclaration(R"(^\s*static\b)");

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {"the gold total", "goldenCoinsAmount",
       std::regex(R"(\bgoldenCoinsAmount\s*(\+\+|--|[-+*/%&|^]?=(?!=))|(\+\+|--)\s*(\w+::)*goldenCoinsAmount\b)"),
       {}},
      {"the shared saved record", "saveData",
       std::regex(R"(\bSaveSystem::saveData\s*(=(?!=)|\.\*?\s*\w+\s*(=(?!=)|\.\s*(push_back|emplace_back|insert|erase|clear|pop_back|assign|resize)\b)))"),
       {"persistence/profile.cpp"}},
      {"a key of the saved profile in the store", "Key",
       std::regex(R"(\b(SetInt|SetString|DeleteKey|SetAside)\s*\(\s*k(GoldenCoinsAmount|SavedData|Language)Key\b)"),
       {"persistence/profile.cpp", "persistence/save_system.cpp"}},
      {"the saved record by SaveSystem::Save", "Save", std::regex(R"(->\s*Save\s*\(\s*\))"), {}},
      {"the sign-in of the run", "isOnline", std::regex(R"(\bisOnline\s*=(?!=))"), {}},
  };
  return rules;
}

// The rule a line breaks, or nullptr; comments are not code.
const Rule* Broken(std::string line) {
  if (const std::size_t comment = line.find("//"); comment != std::string::npos) line.erase(comment);
  for (const Rule& rule : Rules())
    if (line.find(rule.hint) != std::string::npos && !std::regex_search(line, kDeclaration) &&
        std::regex_search(line, rule.write))
      return &rule;
  return nullptr;
}

TEST(ProfileWritersTest, TheRulesTellWritesFromReads) {
  const struct {
    const char* line;
    const char* broken;
  } cases[] = {
      {"  GoldenCoinsCounter::goldenCoinsAmount = rest;", "the gold total"},
      {"goldenCoinsAmount += coins;", "the gold total"},
      {"++GoldenCoinsCounter::goldenCoinsAmount;", "the gold total"},
      {"  const int rest = GoldenCoinsCounter::goldenCoinsAmount - weapon->price;", nullptr},
      {"  if (GoldenCoinsCounter::goldenCoinsAmount == 3) return;", nullptr},
      {"  static inline int& goldenCoinsAmount = Profile::gold_;", nullptr},
      {"  SaveSystem::saveData.weapons.push_back(name);", "the shared saved record"},
      {"  SaveSystem::saveData.musicIsActive = false;", "the shared saved record"},
      {"  SaveSystem::saveData.*flag = value;", "the shared saved record"},
      {"  SaveSystem::saveData = record;", "the shared saved record"},
      {"  const bool on = SaveSystem::saveData.musicIsActive;", nullptr},
      {"  if (SaveSystem::saveData.weapons.size() == 2) return;", nullptr},
      {"  store.SetInt(kGoldenCoinsAmountKey, rest);", "a key of the saved profile in the store"},
      {"  prefs.SetString(kLanguageKey, chosen);", "a key of the saved profile in the store"},
      {"  const int gold = store.GetInt(kGoldenCoinsAmountKey, 0);", nullptr},
      {"    saves->Save();", "the saved record by SaveSystem::Save"},
      {"  painter.Save();", nullptr},
      {"    isOnline = success;", "the sign-in of the run"},
      {"  if (LaunchManager::isOnline == online) return;", nullptr},
      {"  // GoldenCoinsCounter::goldenCoinsAmount = 0 at a fresh start", nullptr},
  };
  for (const auto& c : cases) {
    const Rule* rule = Broken(c.line);
    EXPECT_EQ(rule ? std::string(rule->what) : std::string("none"), c.broken ? c.broken : "none") << c.line;
  }
}

TEST(ProfileWritersTest, NoGameCodeButTheProfileWritesWhatOutlivesAMatch) {
  const std::filesystem::path src = std::filesystem::path(STEELWAVE_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::filesystem::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    const std::string relative = std::filesystem::relative(path, src).generic_string();
    if (relative.rfind("engine/", 0) == 0) continue;
    ++files;
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const Rule* rule = Broken(line);
      if (!rule) continue;
      bool owner = false;
      for (const std::string& allowed : rule->owners) owner = owner || relative == allowed;
      EXPECT_TRUE(owner) << relative << ":" << number << " writes " << rule->what << " outside the profile: " << line;
    }
  }
  EXPECT_GT(files, 100) << "the sources were not found under " << src;
}

}  // namespace
