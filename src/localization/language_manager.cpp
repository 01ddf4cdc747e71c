/*
 * Settles which language is stored, reads its file and publishes the tables in the class-wide
 * lang. Awake and SwitchLanguage both store a valid choice first and then call LoadLanguage, which
 * takes the language from the preference. TakeFile parses the text, either at once or from the
 * AwaitFile coroutine when the read needs more frames.
 */
#include "localization/language_manager.h"

#include "engine/core/engine.h"
#include "engine/store/asset_request.h"
#include "engine/store/device_language.h"
#include "engine/store/preferences.h"
#include "engine/store/shipped_files.h"
#include "localization/localizator.h"
#include "persistence/profile.h"
#include "persistence/save.h"

namespace {

// A stored value is the user's file: show enough of it to recognise, never a whole damaged blob.
std::string Shown(std::string_view value) {
  constexpr std::size_t kMaxShown = 40;
  // Counts bytes: 40 are shown whole, and a longer value is cut to its first 40 with "..." before
  // the closing quote.
  return "\"" + std::string(value.substr(0, kMaxShown)) + (value.size() > kMaxShown ? "...\"" : "\"");
}

std::string FileOf(std::string_view language) { return "Languages/" + std::string(language) + ".json"; }

}  // namespace

bool LanguageManager::IsLanguage(std::string_view value) { return value == kEnglish || value == kRussian; }

std::string LanguageManager::ForDeviceLanguage(std::string_view deviceLanguage) {
  const bool russian = deviceLanguage == "Russian" || deviceLanguage == "Ukrainian" || deviceLanguage == "Belarusian";
  return russian ? kRussian : kEnglish;
}

void LanguageManager::Awake() {
  instance = this;
  engine::PreferencesStore& prefs = engine::Preferences::Of(engine());
  const bool stored = prefs.HasKey(kLanguageKey);
  const std::string value = prefs.GetString(kLanguageKey);
  // A value the game does not know is replaced just like an absent one, but only the former is
  // worth a warning.
  if (!stored || !IsLanguage(value)) {
    const std::string chosen = ForDeviceLanguage(engine::DeviceLanguage::Of(engine()));
    if (stored)
      log().Warning("LanguageManager: the stored language " + Shown(value) + " is not one the game has; " + chosen +
                    " chosen from the device language instead");
    Profile::TakeDeviceLanguage(engine(), chosen);
  }
  LoadLanguage();
}

void LanguageManager::SwitchLanguage(std::string language) {
  if (!IsLanguage(language)) {
    log().Warning("LanguageManager: no language " + Shown(language) + "; the game has en_US and ru_RU");
    return;
  }
  Profile::SetLanguage(engine(), language);
  LoadLanguage();
}

void LanguageManager::LoadLanguage() {
  const int load = ++loads;
  // Disowns any read still pending. If load 1 is waiting when load 2 begins, awaited becomes 0 and
  // then perhaps 2, so load 1 matches neither when it lands and leaves the newer tables alone.
  awaited = 0;
  const std::string language = engine::Preferences::Of(engine()).GetString(kLanguageKey);
  if (!IsLanguage(language)) {
    log().Warning("LanguageManager: no language " + Shown(language) + " to load; no texts are shown");
    json.clear();
    lang.reset();
    return;
  }
  const engine::AssetRequest request = engine::ShippedFiles::Of(engine()).Read(FileOf(language));
  if (request.IsDone()) {
    TakeFile(request);
    return;
  }
  awaited = load;
  StartCoroutine(AwaitFile(request, load));
}

engine::Routine LanguageManager::AwaitFile(engine::AssetRequest request, int load) {
  auto arrived = [request] { return request.IsDone(); };
  co_await engine::WaitUntil(arrived);
  if (load != awaited) co_return;
  // Cleared before the labels are refilled, so loading() is already false when they ask for their
  // texts.
  awaited = 0;
  TakeFile(request);
  // The labels took their texts before the tables were here.
  for (Localizator* label : engine().FindObjectsOfType<Localizator>(true)) label->SwitchLanguage();
}

void LanguageManager::TakeFile(const engine::AssetRequest& request) {
  // A failed read is parsed as empty text, which gives no language, so the assignment to lang
  // below also drops the tables of the language before.
  json = request.Succeeded() ? request.Text() : std::string();
  ParsedLanguage parsed = ParseLanguage(json);
  // A read that failed has written its own line.
  if (request.Succeeded() && !parsed.problem.empty())
    log().Warning("LanguageManager: " + request.Path() + ": " + parsed.problem);
  lang = std::move(parsed.language);
}

ENGINE_OPERATIONS(LanguageManager) {
  ops.Add("SwitchLanguage", &LanguageManager::SwitchLanguage);
  ops.Add("LoadLanguage", &LanguageManager::LoadLanguage);
}
