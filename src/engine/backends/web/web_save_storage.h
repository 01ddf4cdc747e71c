#pragma once
// The browser's side of the save storage: persistent storage asked of navigator.storage, an
// export downloaded as a file and shown as a code to copy, an import taken from a code pasted
// or a file picked in the page's dialog, and the page's "add to home screen" offer. The page's
// parts live in web/pre.js (storage) and web/index.html (the dialogs); answers from the page
// reach the game through steelwave_import_text.

#include <functional>
#include <string>

#include "engine/services/save_storage.h"

namespace engine {

class WebSaveStorage : public SaveStorageBackend {
 public:
  WebSaveStorage();
  ~WebSaveStorage() override;

  StoragePersistence Persistence() const override;
  void RequestPersistence(Log& log) override;
  std::string DeliverExport(const SaveExportText& save, Log& log) override;
  void RequestImport(std::function<void(std::string)> done, Log& log) override;
  void OfferInstall(Log& log) override;

  // The page's answer to the open import dialog (empty: cancelled).
  void Answer(std::string text);

 private:
  std::function<void(std::string)> pending_;
};

}  // namespace engine
