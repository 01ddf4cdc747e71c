#pragma once
// A headless world for the front-end tests: the game's classes, an in-memory store, local game
// services whose sign-in fails or succeeds on the test's say, stand-in scenes to move on to, and
// the stored record read back as the game would read it on its next start.

#include <memory>
#include <string>

#include "engine/services/local_game_services.h"
#include "engine/store/preferences.h"
#include "engine/store/record_json.h"
#include "persistence/save.h"
#include "persistence/save_system.h"
#include "support/game_world.h"

namespace fetest {

class FrontEndWorld : public GameWorld {
 public:
  FrontEndWorld() { SignInWorks(true); }

  // Replaces the game services: the next sign-ins succeed or fail.
  engine::LocalGameServices& SignInWorks(bool works) {
    engine::LocalGameServices::Options options;
    options.failSignIn = !works;
    return static_cast<engine::LocalGameServices&>(engine::GameServices::Install(
        engine(), std::make_unique<engine::LocalGameServices>(engine(), options)));
  }

  // Empty scenes that stand for the real ones.
  void StandIn(const std::string& scene) {
    engine().RegisterScene(scene, [](engine::Engine&) {});
  }

  void Store(const Save& record) {
    engine::Preferences::Of(engine()).SetString(kSavedDataKey, engine::ToJson(record));
  }
  // The record in the store, as the next start reads it.
  Save Stored() {
    Save record;
    engine::FromJsonOverwrite(engine::Preferences::Of(engine()).GetString(kSavedDataKey), record);
    return record;
  }
  bool HasStored() { return engine::Preferences::Of(engine()).HasKey(kSavedDataKey); }
};

}  // namespace fetest
