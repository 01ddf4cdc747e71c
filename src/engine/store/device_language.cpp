/*
 * Keeps one language name per engine: Install sets or replaces it, and Of creates it with the
 * headless choice if it is asked first.
 */
#include "engine/store/device_language.h"

#include "engine/store/system_language.h"

namespace engine {

const std::string& DeviceLanguage::Of(Engine& engine) {
  if (const DeviceLanguage* language = engine.GetSystem<DeviceLanguage>()) return language->name();
  return engine.AddSystem<DeviceLanguage>(ForShell(ProcessEnvironment, true))->name();
}

void DeviceLanguage::Install(Engine& engine, std::string name) {
  // Renaming the existing system keeps references returned by Of valid; they then show the new
  // name.
  if (DeviceLanguage* language = engine.GetSystem<DeviceLanguage>()) {
    language->name_ = std::move(name);
    return;
  }
  engine.AddSystem<DeviceLanguage>(std::move(name));
}

std::string DeviceLanguage::ForShell(const EnvironmentLookup& env, bool headless) {
  // Checked before `headless`, so the override wins in both modes.
  if (const std::string forced = env(kOverrideVariable); !forced.empty()) return LanguageNameFromLocale(forced);
  // A headless run gives the same result on every machine.
  if (headless) return LanguageNameFromLocale("en_US");
  return SystemLanguage(env);
}

}  // namespace engine
