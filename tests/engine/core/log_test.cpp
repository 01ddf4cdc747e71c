// The log file holds one line per line written, whatever names and values a line carries.

#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace {

TEST(LogTest, ControlCharactersInALineCannotForgeAnother) {
  struct Case {
    std::string text;
    std::string written;
  };
  // Newline and carriage return become short escapes and other control characters \xNN, while tab
  // and UTF-8 bytes stay. The explicit length 9 carries the text past its NUL, where a plain
  // literal would end.
  const Case cases[] = {
      {"Save import: reading exports/a\nerror: Replay diverged", "Save import: reading exports/a\\nerror: Replay diverged"},
      {"name\r\nwarning: fake", "name\\r\\nwarning: fake"},
      {"colour \x1b[31mred\x1b[0m", "colour \\x1b[31mred\\x1b[0m"},
      {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
      {"tab\tand \xc3\xa9 stay", "tab\tand \xc3\xa9 stay"},
  };
  // The process id keeps test runs going on at once out of each other's file.
  const std::string path = ::testing::TempDir() + "steelwave-log-test-" + std::to_string(::getpid()) + ".log";
  std::remove(path.c_str());
  {
    Log log;
    log.SetEchoToStderr(false);
    log.StartCapture();
    log.OpenFile(path);
    for (const Case& c : cases) log.Info(c.text);
    // The capture keeps what was given.
    ASSERT_EQ(log.Captured().size(), std::size(cases));
    EXPECT_EQ(log.Captured()[0].text, cases[0].text);
  }
  std::ifstream file(path);
  std::string line;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(line, c.written);
  }
  // One raw newline let through would split a line in two, shift those after it and leave one over
  // here.
  EXPECT_FALSE(std::getline(file, line));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
