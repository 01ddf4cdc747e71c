/*
 * Carries save requests from the game to functions the page provides, and brings the player's
 * import back. Calls out are answered at once with a success flag or a state, except an import,
 * whose callback waits in pending_ until the page calls steelwave_import_text. That entry point
 * finds the storage through gActive, so answers go to the object constructed last.
 */
#include "engine/backends/web/web_save_storage.h"

#include <emscripten/emscripten.h>

#include "engine/backends/web/web_storage.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Lets the page's plain C callback reach the object; null when none is there to answer.
WebSaveStorage* gActive = nullptr;

// 0 while the browser has not answered, 1 persistent, 2 best effort.
EM_JS(int, sw_save_persistence, (), {
  var storage = Module.steelwaveStorage;
  if (!storage || storage.persisted === null) return 0;
  return storage.persisted ? 1 : 2;
});

EM_JS(void, sw_save_request_persistence, (), {
  if (Module.steelwaveStorage) Module.steelwaveStorage.requestPersistence();
});

EM_JS(int, sw_save_deliver, (const char* name, const char* text, const char* code), {
  var page = window.steelwavePage;
  if (!page || !page.showExport) return 0;
  return page.showExport(UTF8ToString(name), UTF8ToString(text), UTF8ToString(code)) ? 1 : 0;
});

EM_JS(int, sw_save_ask_import, (), {
  var page = window.steelwavePage;
  if (!page || !page.askImport) return 0;
  page.askImport();
  return 1;
});

EM_JS(void, sw_save_offer_install, (), {
  var page = window.steelwavePage;
  if (page && page.offerInstall) page.offerInstall();
});

}  // namespace

WebSaveStorage::WebSaveStorage() { gActive = this; }

WebSaveStorage::~WebSaveStorage() {
  // Leaves the pointer alone when a newer storage has replaced this one.
  if (gActive == this) gActive = nullptr;
}

StoragePersistence WebSaveStorage::Persistence() const {
  switch (sw_save_persistence()) {
    case 1:
      return StoragePersistence::Persistent;
    case 2:
      return StoragePersistence::BestEffort;
    // Covers 0, where the page has no storage object or persisted is still null.
    default:
      return StoragePersistence::Unknown;
  }
}

void WebSaveStorage::RequestPersistence(Log& log) {
  log.Info("Saves: asking the browser to keep them for good");
  sw_save_request_persistence();
}

std::string WebSaveStorage::DeliverExport(const SaveExportText& save, Log& log) {
  const std::string name = SaveExportFileStem() + ".json";
  // The page gets both forms, the file text and the code; an empty name returned tells the caller
  // that nothing was offered.
  if (!sw_save_deliver(name.c_str(), save.fileText.c_str(), save.code.c_str())) {
    log.Warning("Save export: the page could not offer the download");
    return {};
  }
  log.Info("Save exported as the download " + name);
  return name;
}

void WebSaveStorage::RequestImport(std::function<void(std::string)> done, Log& log) {
  // A dialog already open answers the newer request.
  pending_ = std::move(done);
  // The callback is stored before the page is asked, so even an answer given during the call finds
  // it. If the page cannot ask, the caller still gets its answer, an empty text.
  if (!sw_save_ask_import()) {
    log.Warning("Save import: the page could not ask for a save");
    Answer({});
  }
}

void WebSaveStorage::OfferInstall(Log&) { sw_save_offer_install(); }

void WebSaveStorage::Answer(std::string text) {
  // An answer with no request waiting, such as a second one for the same dialog, is dropped.
  if (!pending_) return;
  // Moved out and cleared before the call, so the callback runs once and may itself start another
  // import without having its new request wiped.
  std::function<void(std::string)> done = std::move(pending_);
  pending_ = nullptr;
  done(std::move(text));
}

}  // namespace engine

// The page's import dialog answers with the code or file text the player gave ("" when closed).
extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_import_text(const char* text) {
  if (engine::gActive) engine::gActive->Answer(text ? text : "");
}
