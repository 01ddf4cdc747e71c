#include "app/web_sound_worker.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "content/sound/sound_maker.h"
#include "engine/core/engine.h"

namespace {

content::sound::SoundMaker* gMaker = nullptr;
// The samples the page is handing over, written straight into place.
std::vector<std::int16_t> gReceived;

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
      var at = _steelwave_sound_receive(done.samples.length);
      if (at) HEAP16.set(done.samples, at >> 1);
      _steelwave_sound_made(done.recipe);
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

// Where the page writes the `count` samples of its next answer.
extern "C" EMSCRIPTEN_KEEPALIVE std::int16_t* steelwave_sound_receive(int count) {
  gReceived.assign(std::size_t(std::max(0, count)), 0);
  return gReceived.data();
}

// The samples written through steelwave_sound_receive are the recipe's.
extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_sound_made(int recipe) {
  std::vector<std::int16_t> samples = std::move(gReceived);
  gReceived = {};
  if (gMaker && recipe >= 0) gMaker->Made(std::size_t(recipe), std::move(samples));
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
