/*
 * Turns the command line into an Options record, or into a message on stderr and a false return.
 * ParseOptions walks the arguments once from left to right and writes straight into the caller's
 * record, so a repeated value replaces the earlier one and a failure leaves what was already set
 * in place. Whole numbers go through ParseWhole, which checks form and range; a window size is
 * split first and each side is then checked that way. The help text comes from its own table, so a
 * new option needs both a branch in the parser and a line there.
 */
#include "options.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Window sides the shell can open; smaller is no game, larger no display.
constexpr int kMinWindowSide = 200;
constexpr int kMaxWindowSide = 16384;

// Every option with what it does, one line each: the --help text.
constexpr const char* kOptionLines[][2] = {
    {"--headless", "no window and no sound device; fixed 1/60 s frames (600 unless --frames)"},
    {"--scene NAME", "open this scene instead of the first one"},
    {"--frames N", "stop after N frames"},
    {"--seed N", "seed of the game's random numbers (default: from the clock)"},
    {"--window-size WxH", "size of the window in screen points (default 1280x720)"},
    {"--fullscreen", "start in fullscreen (F11 or Alt+Enter switches while playing)"},
    {"--screenshot FILE", "save the last frame as PNG (with a window; frames are then a fixed 1/60 s)"},
    {"--data-dir DIR", "where settings and the log are kept (default $XDG_DATA_HOME/steelwave)"},
    {"--assets-dir DIR", "the shipped files (default assets/ next to the executable or one level up)"},
    {"--offline", "the game services fail to sign in, as with no network"},
    {"--services-url URL", "the online leaderboard's server (http or https; overrides servicesUrl in assets/settings.json)"},
    {"--write-sounds DIR", "write every synthesised sound and piece of music as WAV into DIR and exit"},
    {"--autoplay [new|average|strong]", "the bot plays (headless or in the window), like that kind of player"},
    {"--skill 0..1", "the bot's skill when no kind of player is named (default 0.8)"},
    {"--weapon NAME|TYPE", "equip this weapon (template name or weapon type) for the run"},
    {"--record FILE", "write the run's input and outcome to FILE"},
    {"--replay FILE", "replay a recorded run headless and check its outcome"},
    {"--help", "this text"},
};

// A whole decimal number within [low, high]; the message names the option on failure.
template <typename Number>
bool ParseWhole(std::string_view option, std::string_view text, Number low, Number high, Number& out) {
  // Number is deduced from the bounds and the output together, so they must share one type unless
  // the caller names it.
  Number parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Comparing the end pointer with the end of the text refuses trailing characters such as
  // "12abc". A number too big for the type still consumes all its digits, so it passes this test
  // and gets the range message below.
  if (text.empty() || end != text.data() + text.size() || error == std::errc::invalid_argument) {
    std::fprintf(stderr, "%.*s needs a whole number, not \"%.*s\"\n", int(option.size()), option.data(),
                 int(text.size()), text.data());
    return false;
  }
  if (error == std::errc::result_out_of_range || parsed < low || parsed > high) {
    std::fprintf(stderr, "%.*s needs a number from %s to %s, not \"%.*s\"\n", int(option.size()), option.data(),
                 std::to_string(low).c_str(), std::to_string(high).c_str(), int(text.size()), text.data());
    return false;
  }
  out = parsed;
  return true;
}

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  // Splits at the first x only: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2"
  // as the height, which ParseWhole refuses. A missing side is empty text and is refused too.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) {
    std::fprintf(stderr, "--window-size needs WIDTHxHEIGHT, for example 2400x1080, not \"%.*s\"\n", int(text.size()),
                 text.data());
    return false;
  }
  return ParseWhole("--window-size width", text.substr(0, x), kMinWindowSide, kMaxWindowSide, width) &&
         ParseWhole("--window-size height", text.substr(x + 1), kMinWindowSide, kMaxWindowSide, height);
}

}  // namespace

std::string Usage() {
  std::string text = "usage: steelwave [OPTION]...\n\n";
  for (const auto& [option, meaning] : kOptionLines) {
    std::string line = "  " + std::string(option);
    // Pads the option to 22 columns, but always leaves at least one space: "--frames N" grows from
    // 12 to 22 characters with its indent, while the longer --autoplay entry goes from 33 to 34.
    line.resize(std::max<std::size_t>(line.size() + 1, 22), ' ');
    text += line + meaning + "\n";
  }
  text += "\nKeys: A/D or the arrows walk, Space dashes, Shift or S defends, I/K/J/L attack, Escape pauses,\n"
          "F11 switches fullscreen.\n";
  return text;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next word and moves i past it, so the loop does not read it as an option. A
    // leading dash is allowed, which lets "--frames -5" reach ParseWhole and get the message about
    // the range.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--offline") {
      options.offline = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--frames") {
      // Parsed into a local because options.frames is optional and must stay empty unless a valid
      // number was given; 0 is valid.
      int frames = 0;
      if (!value(text) || !ParseWhole(arg, text, 0, INT_MAX, frames)) return false;
      options.frames = frames;
    } else if (arg == "--seed") {
      // The type is named because the literal 0 is an int and would clash with the 64-bit bounds.
      // The flag set afterwards tells "--seed 0" from no seed at all.
      if (!value(text) || !ParseWhole<std::uint64_t>(arg, text, 0, UINT64_MAX, options.seed)) return false;
      options.seedGiven = true;
    } else if (arg == "--window-size") {
      if (!value(text) || !ParseWindowSize(text, options.windowWidth, options.windowHeight)) return false;
    } else if (arg == "--scene") {
      if (!value(options.scene)) return false;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return false;
    } else if (arg == "--assets-dir") {
      if (!value(options.assetsDir)) return false;
    } else if (arg == "--screenshot") {
      if (!value(options.screenshot)) return false;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
      // The level is optional: a following word that is not an option names it.
      if (i + 1 < argc && argv[i + 1][0] != '-') {
        const std::string level = argv[++i];
        // A following word without a dash is always taken as the level, so any other word is an
        // error here. In "--autoplay --headless" the level stays empty and --headless is parsed
        // next.
        if (level != "new" && level != "average" && level != "strong") {
          std::fprintf(stderr, "--autoplay plays like a new, average or strong player, not \"%s\"\n", level.c_str());
          return false;
        }
        options.autoplayLevel = level;
      }
    } else if (arg == "--skill") {
      if (!value(text)) return false;
      char* end = nullptr;
      const float skill = std::strtof(text.c_str(), &end);
      // The first test catches text with no number, the second trailing characters as in "0.5x".
      // The range is written as a negated "inside" test because strtof accepts "nan", which fails
      // both comparisons and is thus refused.
      if (end == text.c_str() || *end != '\0' || !(skill >= 0.0f && skill <= 1.0f)) {
        std::fprintf(stderr, "--skill needs a number from 0 to 1, not \"%s\"\n", text.c_str());
        return false;
      }
      options.skill = skill;
    } else if (arg == "--weapon") {
      if (!value(options.weapon)) return false;
    } else if (arg == "--record") {
      if (!value(options.record)) return false;
    } else if (arg == "--replay") {
      if (!value(options.replay)) return false;
    } else if (arg == "--services-url") {
      if (!value(options.servicesUrl)) return false;
      // rfind with position 0 looks only at the start of the text, so this is a prefix test; it is
      // case-sensitive.
      if (options.servicesUrl.rfind("http://", 0) != 0 && options.servicesUrl.rfind("https://", 0) != 0) {
        std::fprintf(stderr, "--services-url needs an http:// or https:// address, not \"%s\"\n", options.servicesUrl.c_str());
        return false;
      }
    } else if (arg == "--write-sounds") {
      if (!value(options.writeSounds)) return false;
    } else {
      // Stray words without a dash end up here as well, since no option takes a list of values.
      std::fprintf(stderr, "unknown option %s (steelwave --help lists them)\n", arg.c_str());
      return false;
    }
  }
  return true;
}
