/*
 * Keeps one game-services client per engine in an engine system, which owns it and ticks it in
 * BeginFrame. Of installs a LocalGameServices with default options when no client is there yet.
 */
#include "engine/services/game_services.h"

#include "engine/core/engine.h"
#include "engine/services/local_game_services.h"

namespace engine {

namespace {

// Holds the engine's client and gives it its frame.
class GameServicesSlot : public EngineSystem {
 public:
  explicit GameServicesSlot(std::unique_ptr<GameServices> value) : services(std::move(value)) {}
  void BeginFrame(Engine& engine) override { services->Tick(engine, engine.time().unscaledDeltaTime()); }
  std::unique_ptr<GameServices> services;
};

}  // namespace

GameServices& GameServices::Of(Engine& engine) {
  if (auto* slot = engine.GetSystem<GameServicesSlot>()) return *slot->services;
  return Install(engine, std::make_unique<LocalGameServices>(engine, LocalGameServices::Options{}));
}

GameServices& GameServices::Install(Engine& engine, std::unique_ptr<GameServices> services) {
  if (auto* slot = engine.GetSystem<GameServicesSlot>()) {
    // The former client is destroyed here, along with answers it still holds, so earlier
    // references from Of end with it.
    slot->services = std::move(services);
    return *slot->services;
  }
  return *engine.AddSystem<GameServicesSlot>(std::move(services))->services;
}

}  // namespace engine
