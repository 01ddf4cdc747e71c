// The browser's sound worker (steelwave_sounds.js, started by the page's game): makes the
// samples of one sound recipe off the page's main thread, exactly as the game would make them
// itself. web/sound_worker.js takes the requests and posts the samples back.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/sound/sound_catalogue.h"
#include "engine/audio/audio_clip.h"

// The 16-bit samples of the recipe, in memory the caller frees, their count in `count`; none
// for an index out of range.
extern "C" EMSCRIPTEN_KEEPALIVE std::int16_t* steelwave_sound_make(int recipe, std::uint32_t seedHigh,
                                                                   std::uint32_t seedLow, int* count) {
  *count = 0;
  if (recipe < 0 || std::size_t(recipe) >= content::sound::SoundRecipes().size()) return nullptr;
  const std::uint64_t seed = (std::uint64_t(seedHigh) << 32) | seedLow;
  const std::vector<std::int16_t> samples =
      engine::ToPcm16(content::sound::MakeSamples(std::size_t(recipe), seed));
  auto* out = static_cast<std::int16_t*>(std::malloc(samples.size() * sizeof(std::int16_t) + 1));
  if (!out) return nullptr;
  std::memcpy(out, samples.data(), samples.size() * sizeof(std::int16_t));
  *count = int(samples.size());
  return out;
}

int main() { return 0; }
