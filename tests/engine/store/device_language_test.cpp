/*
 * Checks how the device language is chosen and kept: ForShell turns a variable lookup and the
 * headless flag into a language name, and Install stores a name on an engine for Of to read back.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "engine/store/device_language.h"

using engine::DeviceLanguage;

namespace {

engine::EnvironmentLookup Env(std::map<std::string, std::string> values) {
  // The map is captured by value, so the lookup outlives the argument; an unset variable reads as
  // an empty string.
  return [values](std::string_view name) {
    auto it = values.find(std::string(name));
    return it == values.end() ? std::string() : it->second;
  };
}

TEST(DeviceLanguageTest, EachShellTakesItsOwnSource) {
  struct Case {
    std::map<std::string, std::string> env;
    bool headless;
    std::string expected;
  };
  // STEELWAVE_DEVICE_LANGUAGE wins over LANG and also works headless; without it a headless shell
  // ignores LANG and gives English.
  for (const Case& c : {Case{{{"LANG", "uk_UA.UTF-8"}}, false, "Ukrainian"},  // the desktop's process locale
                        Case{{{"LANG", "uk_UA.UTF-8"}}, true, "English"},     // headless runs the same everywhere
                        Case{{{"LANG", "de_DE.UTF-8"}, {"STEELWAVE_DEVICE_LANGUAGE", "be_BY"}}, false, "Belarusian"},
                        Case{{{"STEELWAVE_DEVICE_LANGUAGE", "ru"}}, true, "Russian"},
                        Case{{}, false, "Unknown"}}) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(DeviceLanguage::ForShell(Env(c.env), c.headless), c.expected);
  }
}

TEST(DeviceLanguageTest, BehavioursReadWhatTheShellInstalled) {
  engine::TestWorld world;
  DeviceLanguage::Install(world.engine(), "Ukrainian");
  EXPECT_EQ(DeviceLanguage::Of(world.engine()), "Ukrainian");
  // Installing again replaces the earlier value.
  DeviceLanguage::Install(world.engine(), "German");
  EXPECT_EQ(DeviceLanguage::Of(world.engine()), "German");
}

}  // namespace
