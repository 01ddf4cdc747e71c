#pragma once
// Chooses the language, reads its language file from the shipped files and keeps the tables for
// every label in the class-wide `lang`. One sits in every scene with labels; it is created before
// the other behaviours, so the tables are there when the labels take their texts.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "localization/language.h"

namespace engine {
class AssetRequest;
}

class LanguageManager : public engine::Behaviour {
  ENGINE_COMPONENT(LanguageManager)

 public:
  // Created before the save system and every label, so the tables are there when they ask.
  static constexpr int kExecutionOrder = -950;
  static constexpr const char* kEnglish = "en_US";
  static constexpr const char* kRussian = "ru_RU";

  // The current tables; none after a file that could not be read. Lives for the whole run.
  static inline std::optional<Language> lang = Language{};
  // The manager created last.
  static inline engine::Ref<LanguageManager> instance;

  // Whether `value` names one of the game's languages ("en_US" or "ru_RU").
  static bool IsLanguage(std::string_view value);
  // The language a first start takes for a device language named as engine::DeviceLanguage names it.
  static std::string ForDeviceLanguage(std::string_view deviceLanguage);

  // Stores `language` as the preference "Language" (written to disk at once) and loads
  // its tables. Any value but the two languages is refused with a log line.
  void SwitchLanguage(std::string language);
  // Reads the file of the stored language. Where the platform reads at once the tables are there on
  // return; otherwise they arrive in a later frame and every label is filled again then.
  void LoadLanguage();
  // A read started by LoadLanguage has not finished yet.
  bool loading() const { return awaited != 0; }

  // Created: becomes `instance`, settles the stored language and loads it.
  void Awake() override;

 private:
  void TakeFile(const engine::AssetRequest& request);
  engine::Routine AwaitFile(engine::AssetRequest request, int load);

  std::string json;
  // Counts loads, so that a read overtaken by a later one is dropped when it lands.
  int loads = 0;
  int awaited = 0;
};
