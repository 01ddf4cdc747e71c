/*
 * Keeps one advertising client per engine in an engine system, which owns it and passes it the
 * unscaled time in BeginFrame. Of falls back to a LocalAdvertising, made and installed on the
 * first call that finds no client.
 */
#include "engine/services/advertising.h"

#include "engine/core/engine.h"
#include "engine/services/local_advertising.h"

namespace engine {

namespace {

// Holds the engine's client and gives it its frame.
class AdvertisingSlot : public EngineSystem {
 public:
  explicit AdvertisingSlot(std::unique_ptr<Advertising> value) : advertising(std::move(value)) {}
  void BeginFrame(Engine& engine) override { advertising->Tick(engine, engine.time().unscaledDeltaTime()); }
  std::unique_ptr<Advertising> advertising;
};

}  // namespace

Advertising& Advertising::Of(Engine& engine) {
  if (auto* slot = engine.GetSystem<AdvertisingSlot>()) return *slot->advertising;
  return Install(engine, std::make_unique<LocalAdvertising>(engine));
}

Advertising& Advertising::Install(Engine& engine, std::unique_ptr<Advertising> advertising) {
  if (auto* slot = engine.GetSystem<AdvertisingSlot>()) {
    // The assignment destroys the former client, so a reference from Of must not be used past it.
    slot->advertising = std::move(advertising);
    return *slot->advertising;
  }
  return *engine.AddSystem<AdvertisingSlot>(std::move(advertising))->advertising;
}

}  // namespace engine
