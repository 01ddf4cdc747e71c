// Runs inside the sound worker's script before its program: takes {recipe, seedHigh, seedLow}
// requests from the game, in order, and posts back {recipe, samples} (16-bit, transferred).
var steelwaveWaiting = [];
var steelwaveStarted = false;

function steelwaveMakeSound(job) {
  var countAt = _malloc(4);
  var at = _steelwave_sound_make(job.recipe, job.seedHigh, job.seedLow, countAt);
  var count = HEAP32[countAt >> 2];
  var samples = new Int16Array(count);
  if (at) samples.set(HEAP16.subarray(at >> 1, (at >> 1) + count));
  _free(at);
  _free(countAt);
  postMessage({ recipe: job.recipe, samples: samples, made: !!at }, [samples.buffer]);
}

Module.onRuntimeInitialized = function () {
  steelwaveStarted = true;
  steelwaveWaiting.splice(0).forEach(steelwaveMakeSound);
};

self.onmessage = function (event) {
  if (steelwaveStarted) steelwaveMakeSound(event.data);
  else steelwaveWaiting.push(event.data);
};
