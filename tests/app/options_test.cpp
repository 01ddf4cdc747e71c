/*
 * Feeds command lines to ParseOptions and checks which are accepted and what they leave in
 * Options. The tests of the parser go through Parse, which turns a list of words into the argc and
 * argv a program receives. The tables start each case with a fresh Options, so nothing set by one
 * row reaches the next. The last test compares the text of Usage with a list of options kept by
 * hand, so a new option has to be added there too.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The words come by value because argv needs writable char pointers. These point into the local
// copy and are good only until Parse returns.
bool Parse(std::vector<std::string> words, Options& options) {
  // Goes in before the pointers are collected: inserting later could move the strings and leave
  // argv dangling.
  words.insert(words.begin(), "steelwave");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  return ParseOptions(int(argv.size()), argv.data(), options);
}

TEST(OptionsTest, NumbersOutOfTheirRangeAreRefused) {
  struct Case {
    std::vector<std::string> words;
    bool accepted;
  };
  // The limits are tested from both sides: 2147483647 is the largest 32-bit int and
  // 18446744073709551615 the largest 64-bit unsigned value, and one more is refused in each case.
  // "nan" needs its own row because it compares false with any bound.
  const Case cases[] = {
      {{"--frames", "600"}, true},
      {{"--frames", "0"}, true},
      {{"--frames", "2147483647"}, true},
      {{"--frames", "2147483648"}, false},
      {{"--frames", "4294967297"}, false},  // would wrap to 1 as an int
      {{"--frames", "99999999999999999999999"}, false},
      {{"--frames", "-1"}, false},
      {{"--frames", "12x"}, false},
      {{"--frames", ""}, false},
      {{"--seed", "18446744073709551615"}, true},
      {{"--seed", "18446744073709551616"}, false},
      {{"--seed", "-5"}, false},
      {{"--window-size", "2400x1080"}, true},
      {{"--window-size", "1024X768"}, true},
      {{"--window-size", "2400"}, false},
      {{"--window-size", "0x1080"}, false},
      {{"--window-size", "99999x1080"}, false},
      {{"--window-size", "2400x-1"}, false},
      {{"--skill", "0.5"}, true},
      {{"--skill", "nan"}, false},
      {{"--frames"}, false},
      {{"--no-such-option"}, false},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    SCOPED_TRACE(shown);
    Options options;
    EXPECT_EQ(Parse(c.words, options), c.accepted);
  }
}

TEST(OptionsTest, ValuesArriveWhereTheGameReadsThem) {
  Options options;
  // Fatal on failure, since the fields mean nothing after a refused parse.
  ASSERT_TRUE(Parse({"--frames", "2147483647", "--seed", "18446744073709551615", "--window-size", "2520x1080",
                     "--fullscreen", "--scene", "ArenaCave", "--headless"},
                    options));
  EXPECT_EQ(options.frames, 2147483647);
  EXPECT_EQ(options.seed, 18446744073709551615ull);
  EXPECT_TRUE(options.seedGiven);
  EXPECT_EQ(options.windowWidth, 2520);
  EXPECT_EQ(options.windowHeight, 1080);
  EXPECT_TRUE(options.fullscreen);
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.scene, "ArenaCave");
}

TEST(OptionsTest, AutoplayTakesAKindOfPlayerOrNone) {
  struct Case {
    std::vector<std::string> words;
    bool accepted;
    const char* level;
  };
  // The level is optional: in "--autoplay --skill 0.3" the next word is another option, so the
  // level stays empty. Levels match case-sensitively, hence "Strong" is refused.
  const Case cases[] = {
      {{"--autoplay"}, true, ""},
      {{"--autoplay", "new"}, true, "new"},
      {{"--autoplay", "average", "--headless"}, true, "average"},
      {{"--autoplay", "strong"}, true, "strong"},
      {{"--autoplay", "--skill", "0.3"}, true, ""},
      {{"--autoplay", "expert"}, false, ""},
      {{"--autoplay", "Strong"}, false, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    SCOPED_TRACE(shown);
    Options options;
    ASSERT_EQ(Parse(c.words, options), c.accepted);
    // A refused line has only its refusal checked, not the fields.
    if (!c.accepted) continue;
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.autoplayLevel, c.level);
  }
}

TEST(OptionsTest, HelpDescribesEveryOptionTheParserTakes) {
  const std::string usage = Usage();
  for (const char* option : {"--headless", "--scene", "--frames", "--seed", "--window-size", "--fullscreen",
                             "--screenshot", "--data-dir", "--assets-dir", "--offline", "--write-sounds", "--autoplay",
                             "--skill", "--weapon", "--record", "--replay", "--help", "F11"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
