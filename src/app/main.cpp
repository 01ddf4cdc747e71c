// Entry point of `steelwave`. Until the window and the game's scenes are in, it runs the headless
// runner on an empty scene for the frames asked for and says so.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/backends/headless/headless_runner.h"
#include "engine/core/engine.h"

namespace {
struct Options {
  bool headless = false;
  long frames = 600;
  unsigned long long seed = 1;
  std::string scene;
};

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      options.frames = std::strtol(v, nullptr, 10);
    } else if (arg == "--seed") {
      const char* v = value("--seed");
      if (!v) return false;
      options.seed = std::strtoull(v, nullptr, 10);
    } else if (arg == "--scene") {
      const char* v = value("--scene");
      if (!v) return false;
      options.scene = v;
    } else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return false;
    }
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: steelwave [--headless] [--frames N] [--seed N] [--scene NAME]\n");
    return 2;
  }
  engine::Engine engine(options.seed);
  engine::SetDefaultLog(&engine.log());
  if (!options.scene.empty()) engine.OpenScene(options.scene);
  engine.log().Info("Steelwave: no scenes are built yet; running the headless runner on the empty scene \"" +
                    engine.activeSceneName() + "\" for " + std::to_string(options.frames) + " frames");
  engine::HeadlessRunner runner(engine);
  runner.Step(int(options.frames));
  engine.log().Info("Steelwave: ran " + std::to_string(engine.time().frameCount()) + " frames, " +
                    std::to_string(engine.time().time()) + " s of game time");
  engine::SetDefaultLog(nullptr);
  return 0;
}
