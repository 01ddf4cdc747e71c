#pragma once
// The device's language as an engine facility, named as SystemLanguage names it ("English",
// "Russian", "Ukrainian", ...): the language manager picks the first start's texts from it. The
// shell installs it: the desktop from the process locale, headless runs English unless the
// STEELWAVE_DEVICE_LANGUAGE variable names a locale (tests and bots), the browser from
// navigator.language.

#include <string>

#include "engine/core/engine.h"
#include "engine/store/environment.h"

namespace engine {

class DeviceLanguage : public EngineSystem {
 public:
  // A locale ("uk_UA.UTF-8", "de") that stands for the device's language on any shell.
  static constexpr const char* kOverrideVariable = "STEELWAVE_DEVICE_LANGUAGE";

  explicit DeviceLanguage(std::string name) : name_(std::move(name)) {}

  // The engine's device language; when the shell installed none, the headless choice.
  static const std::string& Of(Engine& engine);
  // `name` as SystemLanguage gives it.
  static void Install(Engine& engine, std::string name);
  // The shells' choice described above.
  static std::string ForShell(const EnvironmentLookup& env, bool headless);

  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace engine
