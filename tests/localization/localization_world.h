#pragma once
// A headless world for the localization tests: language files served from memory, read at once or,
// like the browser's fetches, only when the test lets them arrive; the device language of the
// test's choice; and the class-wide tables reset around every test.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/game_world.h"
#include "engine/store/device_language.h"
#include "engine/store/preferences.h"
#include "engine/store/shipped_files.h"
#include "engine/ui/rich_text.h"
#include "localization/language_manager.h"
#include "localization/localizator.h"

namespace l10ntest {

class MemoryLoader : public engine::AssetLoader {
 public:
  std::map<std::string, std::string> files;
  bool fetched = false;  // reads finish in Arrive, not at once
  std::vector<std::string> asked;

  engine::AssetRequest Read(std::string_view path) override {
    asked.emplace_back(path);
    engine::AssetRequest request{std::string(path)};
    if (fetched)
      pending.push_back(request);
    else
      Finish(request);
    return request;
  }
  // Finishes the oldest read still under way.
  void ArriveOldest() {
    ASSERT_FALSE(pending.empty());
    Finish(pending.front());
    pending.erase(pending.begin());
  }
  void Arrive(std::size_t index) {
    ASSERT_LT(index, pending.size());
    Finish(pending[index]);
    pending.erase(pending.begin() + long(index));
  }

 private:
  void Finish(engine::AssetRequest& request) {
    const auto file = files.find(request.Path());
    if (file == files.end())
      request.Fail();
    else
      request.Complete(file->second);
  }
  std::vector<engine::AssetRequest> pending;
};

// A whole language file whose every entry reads "<marker> <table> <index>".
inline std::string MarkedFile(const std::string& marker) {
  std::string json = "{";
  for (const LanguageTableInfo& info : kLanguageTables) {
    if (json.size() > 1) json += ",";
    json += "\"" + std::string(info.name) + "\":[";
    for (std::size_t i = 0; i < info.entries; ++i)
      json += (i ? ",\"" : "\"") + marker + " " + info.name + " " + std::to_string(i) + "\"";
    json += "]";
  }
  return json + "}";
}

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<MemoryLoader>();
    loader = owned.get();
    loader->files["Languages/en_US.json"] = MarkedFile("EN");
    loader->files["Languages/ru_RU.json"] = MarkedFile("RU");
    engine::ShippedFiles::Install(world.engine(), std::move(owned));
    engine::DeviceLanguage::Install(world.engine(), "English");
  }
  engine::PreferencesStore& prefs() { return engine::Preferences::Of(world.engine()); }

  // A label with a Localizator, shown or not, with the scene's own text.
  Localizator* Label(engine::Engine& e, const std::string& table, int index, bool active = true,
                     const std::string& sceneText = "scene text") {
    engine::GameObject* o = e.CreateObject("Label " + table + " " + std::to_string(index));
    o->AddComponent<engine::ui::RichText>()->text(sceneText);
    auto* localizator = o->AddComponent<Localizator>();
    localizator->nameOfTextArray = table;
    localizator->indexOfText = index;
    o->SetActive(active);
    return localizator;
  }
  static std::string TextOf(const Localizator* label) {
    return label->gameObject()->GetComponent<engine::ui::RichText>()->text();
  }

  GameWorld world;
  MemoryLoader* loader = nullptr;
};

}  // namespace l10ntest
