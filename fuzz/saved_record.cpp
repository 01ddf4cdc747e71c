// The saved record ("SavedData" in the preferences store) as the save system reads it when a
// scene opens and when a screen loads a private copy. Whatever the text holds, the scene opens
// with a usable record, and the record as then written reads back as itself. The store is the
// desktop's file store in a scratch folder, so whatever the save system keeps aside lands there.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/backends/headless/test_world.h"
#include "engine/store/file_preferences_store.h"
#include "engine/store/preferences.h"
#include "persistence/save_system.h"
#include "support.h"

namespace {

struct World {
  engine::TestWorld world;
  std::string dataDir = fuzz::ScratchDir() + "/saved_record";
  World() {
    world.log().StopCapture();
    engine::Preferences::Install(world.engine(),
                                 std::make_unique<engine::FilePreferencesStore>(dataDir, engine::SystemFileOps(), &world.log()));
    // Saved records name weapon templates; two of the shipped names resolve.
    world.engine().CreateTemplate("LightSword_Common_1");
    world.engine().CreateTemplate("Katana_Rare_1");
  }
};

SaveSystem* OpenScene(engine::TestWorld& world) {
  SaveSystem* system = nullptr;
  world.Build([&](engine::Engine& e) { system = e.CreateObject("SaveSystem")->AddComponent<SaveSystem>(); });
  return system;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* shared = new World;
  engine::TestWorld& world = shared->world;
  fuzz::ClearDir(shared->dataDir);
  engine::PreferencesStore& store = engine::Preferences::Of(world.engine());
  store.DeleteAll();
  store.SetString(kSavedDataKey, std::string(fuzz::AsText(data, size)));
  SaveSystem::saveData = Save{};

  SaveSystem* system = OpenScene(world);
  fuzz::Check(system != nullptr, "the scene has no save system");
  Save copy;
  system->Load(copy);
  const std::string written = engine::ToJson(SaveSystem::saveData);
  fuzz::Check(engine::ToJson(copy) == written, "a private copy differs from the shared record");

  // What the game writes back must read back unchanged.
  system->Save();
  fuzz::Check(store.GetString(kSavedDataKey) == written, "the stored record is not the one written");
  Save reread;
  system->Load(reread);
  fuzz::Check(engine::ToJson(reread) == written, "the written record does not read back as itself");
  return 0;
}
