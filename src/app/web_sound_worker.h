#pragma once
// The game's sounds made in the page's sound worker (steelwave_sounds.js) rather than on the
// main thread, which would hold up frames and let the playing sound run dry. Where the browser
// cannot start the worker, or it fails, the sounds are made between frames as before.

namespace engine {
class Engine;
}

void MakeSoundsInWorker(engine::Engine& engine);
