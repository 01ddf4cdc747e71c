/*
 * Gives the engine a shared reader for shipped files, searching for the assets folder from the
 * executable's path when none is installed.
 */
#include "engine/store/shipped_files.h"

#include "engine/store/data_folders.h"

namespace engine {

ShippedFiles& ShippedFiles::Of(Engine& engine) {
  if (ShippedFiles* files = engine.GetSystem<ShippedFiles>()) return *files;
  return InstallFolder(engine, FindAssetsDir(ExecutablePath()));
}

ShippedFiles& ShippedFiles::Install(Engine& engine, std::unique_ptr<AssetLoader> loader) {
  if (ShippedFiles* files = engine.GetSystem<ShippedFiles>()) {
    // Only the loader is swapped: references to the ShippedFiles stay valid, those from loader()
    // do not.
    files->loader_ = std::move(loader);
    return *files;
  }
  return *engine.AddSystem<ShippedFiles>(std::move(loader));
}

ShippedFiles& ShippedFiles::InstallFolder(Engine& engine, const std::string& assetsDir) {
  return Install(engine, std::make_unique<LocalAssetLoader>(assetsDir, &engine.log()));
}

}  // namespace engine
