#include "app/web_sound_worker.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

#include "content/sound/sound_maker.h"
#include "engine/core/engine.h"

namespace {

content::sound::SoundMaker* gMaker = nullptr;

// 1 when the worker took the request. A worker that fails to start or errs is dropped; what it
// was asked for is made again between frames (steelwave_sound_refused).
EM_JS(int, sw_sounds_send, (int recipe, std::uint32_t seedHigh, std::uint32_t seedLow), {
  var page = Module.steelwaveSounds;
  if (!page) {
    page = Module.steelwaveSounds = { worker: null, asked: [] };
    try {
      page.worker = new Worker('steelwave_sounds.js');
    } catch (e) {
      console.warn('Sounds are made on the page: no worker (' + e + ')');
      return 0;
    }
    page.worker.onmessage = function (event) {
      var done = event.data;
      page.asked = page.asked.filter(function (r) { return r !== done.recipe; });
      if (!done.made) {
        _steelwave_sound_refused(done.recipe);
        return;
      }
      var bytes = done.samples.length * 2;
      var at = _malloc(bytes || 2);
      HEAP16.set(done.samples, at >> 1);
      _steelwave_sound_made(done.recipe, at, done.samples.length);
      _free(at);
    };
    page.worker.onerror = function (event) {
      console.warn('Sound worker failed: ' + (event.message || event) + '; sounds are made on the page');
      event.preventDefault();
      page.worker.terminate();
      page.worker = null;
      page.asked.splice(0).forEach(function (r) { _steelwave_sound_refused(r); });
    };
  }
  if (!page.worker) return 0;
  page.asked.push(recipe);
  page.worker.postMessage({ recipe: recipe, seedHigh: seedHigh, seedLow: seedLow });
  return 1;
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_sound_made(int recipe, const std::int16_t* samples, int count) {
  if (gMaker && recipe >= 0 && count >= 0)
    gMaker->Made(std::size_t(recipe), std::vector<std::int16_t>(samples, samples + count));
}

extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_sound_refused(int recipe) {
  if (gMaker && recipe >= 0) gMaker->Refused(std::size_t(recipe));
}

void MakeSoundsInWorker(engine::Engine& engine) {
  gMaker = &content::sound::SoundMaker::Of(engine);
  gMaker->MakeElsewhere([](std::size_t recipe, std::uint64_t seed) {
    return sw_sounds_send(int(recipe), std::uint32_t(seed >> 32), std::uint32_t(seed)) != 0;
  });
}
