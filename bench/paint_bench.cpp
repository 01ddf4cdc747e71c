// What painting the game's pictures at start costs, one picture set per case: each arena's
// scenery, the HUD atlas, every weapon with its armory icon, the fighters' atlas, and the painter's
// hot primitives on their own (a noise-modulated gradient over a sharp strip, a blur of a soft
// strip, a glow, many small shapes). Start to the first arena frame must stay within 300 ms, and
// this is the bulk of it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/arenas/arena_art.h"
#include "content/data/weapon_painter.h"
#include "content/data/weapon_table.h"
#include "content/fighters/fighter_art.h"
#include "content/hud/hud_art.h"
#include "engine/paint/blur.h"
#include "engine/paint/painter.h"
#include "engine/paint/value_noise.h"
#include "engine/store/asset_files.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;

template <class Art>
void PaintArena(benchmark::State& state, Art (*paint)()) {
  for (auto _ : state) {
    Art art = paint();
    benchmark::DoNotOptimize(art.sky.Data());
  }
}
void BM_PaintForest(benchmark::State& state) { PaintArena(state, &arena_art::PaintForest); }
void BM_PaintCave(benchmark::State& state) { PaintArena(state, &arena_art::PaintCave); }
void BM_PaintCastle(benchmark::State& state) { PaintArena(state, &arena_art::PaintCastle); }
BENCHMARK(BM_PaintForest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintCastle)->Unit(benchmark::kMillisecond);

void BM_PaintHud(benchmark::State& state) {
  for (auto _ : state) {
    hud::HudArt art = hud::HudArt::Paint(nullptr);
    benchmark::DoNotOptimize(&art);
  }
}
BENCHMARK(BM_PaintHud)->Unit(benchmark::kMillisecond);

void BM_PaintWeaponsAndIcons(benchmark::State& state) {
  const engine::AssetFiles assets(std::string(STEELWAVE_SOURCE_DIR) + "/assets");
  const auto loaded = content::data::LoadWeaponTable(assets);
  if (!loaded.Ok()) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  for (auto _ : state) {
    for (const content::data::WeaponDef& def : loaded.table.weapons) {
      content::data::PaintedWeapon weapon = content::data::PaintWeapon(def);
      Image icon = content::data::PaintWeaponIcon(def);
      benchmark::DoNotOptimize(weapon.image.Data());
      benchmark::DoNotOptimize(icon.Data());
    }
  }
  state.counters["weapons"] = double(loaded.table.weapons.size());
}
BENCHMARK(BM_PaintWeaponsAndIcons)->Unit(benchmark::kMillisecond);

void BM_PaintFighters(benchmark::State& state) {
  for (auto _ : state) {
    engine::Atlas atlas = content::fighters::PaintFighterAtlas();
    benchmark::DoNotOptimize(atlas.pages.data());
  }
}
BENCHMARK(BM_PaintFighters)->Unit(benchmark::kMillisecond);

// The mist over the mid forest: a vertical gradient whose alpha follows four octaves of noise,
// over a whole 2048 x 448 strip.
void BM_NoiseGradientStrip(benchmark::State& state) {
  engine::NoiseSettings settings;
  settings.seed = 44;
  settings.cellSize = 160.0f;
  settings.octaves = 4;
  settings.periodCellsX = 13;
  const engine::ValueNoise mist(settings);
  const Paint paint = Paint::Linear({0, 0}, {0, 448},
                                    {{0.0f, Color::Hex(0xb8c6aa, 0.0f)},
                                     {0.6f, Color::Hex(0xb8c6aa, 0.35f)},
                                     {1.0f, Color::Hex(0xb8c6aa, 0.2f)}})
                          .ModulateAlpha(mist, 1.0f);
  Image image(2048, 448, Color::Hex(0x24413a));
  for (auto _ : state) {
    Painter(image).FillRect({0, 0}, {2048, 448}, paint);
    benchmark::DoNotOptimize(image.Data());
  }
  state.SetItemsProcessed(state.iterations() * 2048 * 448);
}
BENCHMARK(BM_NoiseGradientStrip)->Unit(benchmark::kMillisecond);

// A soft strip with its margins, blurred the way the cloud bands are.
void BM_GaussianBlurStrip(benchmark::State& state) {
  Image source(1616, 192);
  Painter painter(source);
  for (int i = 0; i < 12; ++i)
    painter.FillEllipse({float(i) * 140.0f, 100.0f}, {120.0f, 30.0f}, 0.0f, Color::Hex(0x8d6f6c, 0.75f));
  for (auto _ : state) {
    Image image = source;
    engine::GaussianBlur(image, 3.0f);
    benchmark::DoNotOptimize(image.Data());
  }
  state.SetItemsProcessed(state.iterations() * 1616 * 192);
}
BENCHMARK(BM_GaussianBlurStrip)->Unit(benchmark::kMillisecond);

// A lit window's halo: a shape's coverage blurred and laid over the picture.
void BM_Glow(benchmark::State& state) {
  Image image(256, 256, Color::Hex(0x2c3262));
  engine::Path arch;
  arch.AddRoundedRect({100, 60}, {156, 196}, 28);
  for (auto _ : state) {
    Painter(image).Glow(arch, Color::Hex(0xff9a3a, 0.85f), 14.0f);
    benchmark::DoNotOptimize(image.Data());
  }
}
BENCHMARK(BM_Glow)->Unit(benchmark::kMicrosecond);

// Hundreds of small anti-aliased shapes: the grass blades and pebbles of a ground strip.
void BM_SmallShapes(benchmark::State& state) {
  Image image(2128, 256);
  for (auto _ : state) {
    Painter painter(image);
    for (int i = 0; i < 400; ++i) {
      const float x = float(i) * 5.3f;
      const std::vector<glm::vec2> blade{{x, 30.0f}, {x + 4.0f, 16.0f}};
      painter.Stroke(blade, engine::StrokeStyle{1.6f}, Color::Hex(0x5f8a45));
      painter.FillCircle({x, 120.0f + float(i % 7) * 10.0f}, 6.0f, Color::Hex(0x5a4e44));
    }
    benchmark::DoNotOptimize(image.Data());
  }
}
BENCHMARK(BM_SmallShapes)->Unit(benchmark::kMillisecond);

}  // namespace
