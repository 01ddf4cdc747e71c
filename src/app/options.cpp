#include "options.h"

#include <cstdio>
#include <cstdlib>

const char* Usage() {
  return "usage: steelwave [--headless] [--scene NAME] [--seed N] [--frames N] [--screenshot FILE]\n"
         "                 [--data-dir DIR] [--assets-dir DIR] [--offline] [--write-sounds DIR]\n"
         "                 [--autoplay] [--skill 0..1] [--weapon NAME|TYPE] [--record FILE] [--replay FILE]\n";
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto number = [&](auto& out) {
      std::string text;
      if (!value(text)) return false;
      char* end = nullptr;
      const long long parsed = std::strtoll(text.c_str(), &end, 10);
      if (end == text.c_str() || *end != '\0' || parsed < 0) {
        std::fprintf(stderr, "%s needs a whole number, not \"%s\"\n", arg.c_str(), text.c_str());
        return false;
      }
      out = static_cast<std::remove_reference_t<decltype(out)>>(parsed);
      return true;
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--offline") {
      options.offline = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--frames") {
      long frames = 0;
      if (!number(frames)) return false;
      options.frames = frames;
    } else if (arg == "--seed") {
      if (!number(options.seed)) return false;
      options.seedGiven = true;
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
    } else if (arg == "--skill") {
      std::string text;
      if (!value(text)) return false;
      char* end = nullptr;
      const float skill = std::strtof(text.c_str(), &end);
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
    } else if (arg == "--write-sounds") {
      if (!value(options.writeSounds)) return false;
    } else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return false;
    }
  }
  return true;
}
