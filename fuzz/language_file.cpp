// A language file as the language manager reads it when a scene opens. Whatever the file holds,
// the scene opens and nothing is thrown; a file without tables says why; the manager keeps the
// tables the file gave; and a label pointed at every entry of every table, and one past the end,
// shows that entry or keeps its text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backends/headless/test_world.h"
#include "engine/store/preferences.h"
#include "engine/store/shipped_files.h"
#include "engine/ui/rich_text.h"
#include "localization/language.h"
#include "localization/language_manager.h"
#include "localization/localizator.h"
#include "support.h"

namespace {

// Serves the input as the English language file, read at once.
class InputLoader : public engine::AssetLoader {
 public:
  std::string text;
  engine::AssetRequest Read(std::string_view path) override {
    engine::AssetRequest request{std::string(path)};
    if (path == "Languages/en_US.json")
      request.Complete(text);
    else
      request.Fail();
    return request;
  }
};

struct World {
  engine::TestWorld world;
  InputLoader* loader = nullptr;
  World() {
    world.log().StopCapture();
    auto owned = std::make_unique<InputLoader>();
    loader = owned.get();
    engine::ShippedFiles::Install(world.engine(), std::move(owned));
    engine::Preferences::Of(world.engine()).SetString("Language", "en_US");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* shared = new World;
  engine::TestWorld& world = shared->world;
  shared->loader->text = std::string(fuzz::AsText(data, size));

  const ParsedLanguage parsed = ParseLanguage(shared->loader->text);
  fuzz::Check(parsed.language || !parsed.problem.empty(), "no tables and no word on why");

  LanguageManager::lang = Language{};
  engine::ui::RichText* label = nullptr;
  Localizator* localizator = nullptr;
  world.Build([&](engine::Engine& e) {
    e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
    engine::GameObject* o = e.CreateObject("Label");
    label = o->AddComponent<engine::ui::RichText>();
    localizator = o->AddComponent<Localizator>();
  });
  world.Step();
  fuzz::Check(LanguageManager::lang.has_value() == parsed.language.has_value(), "the manager read another file");
  if (!LanguageManager::lang) return 0;

  for (const LanguageTableInfo& info : kLanguageTables) {
    const Language::Table& table = *LanguageManager::lang->Find(info.name);
    fuzz::Check(table == *parsed.language->Find(info.name), "the manager's table differs from the file's");
    for (std::size_t i = 0; i <= table.size(); ++i) {
      label->text("kept");
      localizator->SetText(info.name, int(i));
      const std::string expected = i < table.size() ? table[i] : "kept";
      fuzz::Check(label->text() == expected, "a label shows neither its entry nor its own text");
    }
  }
  return 0;
}
