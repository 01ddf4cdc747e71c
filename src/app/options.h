#pragma once
// Command-line options of `steelwave`.

#include <cstdint>
#include <optional>
#include <string>

struct Options {
  bool headless = false;
  std::optional<int> frames;  // exit after this many frames
  std::uint64_t seed = 0;      // 0: from the clock
  bool seedGiven = false;
  std::string scene;
  int windowWidth = 1280;  // screen points
  int windowHeight = 720;
  bool fullscreen = false;
  std::string dataDir;
  std::string assetsDir;
  std::string screenshot;   // save the last frame as PNG
  std::string writeSounds;  // write every synthesised sound as WAV into this folder and exit
  bool offline = false;
  std::string servicesUrl;     // the online game services; empty: as assets/settings.json says
  bool autoplay = false;       // the bot plays
  std::string autoplayLevel;   // like a "new", "average" or "strong" player; empty: by --skill
  std::optional<float> skill;  // the bot's skill, 0..1
  std::string weapon;          // equip this weapon (template name or weapon type) for the run
  std::string record;          // write the run's input and outcome to this file
  std::string replay;          // replay a recorded run
  bool help = false;
};

// False (with a message on stderr) when the arguments are not understood or a number is out of
// its range.
bool ParseOptions(int argc, char** argv, Options& options);
// The --help text: every option in a line.
std::string Usage();
