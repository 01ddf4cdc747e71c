#pragma once
// Whether the device asks programs to keep motion down (the browser's prefers-reduced-motion):
// a new save then starts with the game's reduce-motion switch on. False unless the shell says so.

#include "engine/core/engine.h"

namespace engine {

class DeviceMotion : public EngineSystem {
 public:
  explicit DeviceMotion(bool reduced) : reduced_(reduced) {}

  static bool PrefersReduced(Engine& engine) {
    const DeviceMotion* motion = engine.GetSystem<DeviceMotion>();
    return motion && motion->reduced_;
  }
  static void Install(Engine& engine, bool reduced) {
    if (DeviceMotion* motion = engine.GetSystem<DeviceMotion>())
      motion->reduced_ = reduced;
    else
      engine.AddSystem<DeviceMotion>(reduced);
  }

 private:
  bool reduced_;
};

}  // namespace engine
