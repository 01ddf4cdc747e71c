// The renderer's per-frame costs: building the sorted, batched draw list of a busy arena (2,000
// sprites over four textures and 500 particles; goal: at most 1 ms), and drawing it with GL. The
// drawing case needs a display: run it under xvfb-run (Mesa's llvmpipe there).

#include <benchmark/benchmark.h>

#include "goals.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backends/desktop/desktop_shell.h"
#include "engine/backends/gl/gl_renderer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace {

// Fills the scene for both benches below, with positions and angles computed from the index alone,
// so each run starts from the same layout.
void BuildArena(engine::Engine& e) {
  using namespace engine;
  GameObject* cameraObject = e.CreateObject("Main Camera");
  cameraObject->tag(Camera::kMainCameraTag);
  cameraObject->transform()->position({0, 0, -10});
  cameraObject->AddComponent<Camera>();
  std::vector<SpritePtr> sprites;
  for (TextureId t = 1; t <= 4; ++t) sprites.push_back(Sprite::FromTexture(t, 64, 64));
  for (int i = 0; i < 2000; ++i) {
    GameObject* o = e.CreateObject("Sprite");
    // A grid of 50 columns by 40 rows, with depth cycling through 0 to 6. Sprite 123 is in column
    // 23, row 2, at x -0.72, y -4.5, z 4.
    o->transform()->position({float(i % 50) * 0.36f - 9.0f, float(i / 50) * 0.25f - 5.0f, float(i % 7)});
    o->transform()->localEulerAngles({0, 0, float(i % 90)});
    auto* r = o->AddComponent<SpriteRenderer>();
    // Texture and sorting order both follow i % 4, so each order holds 500 sprites of a single
    // texture, at mixed depths.
    r->sprite(sprites[size_t(i % 4)]);
    r->sortingOrder(i % 4);
  }
  for (int i = 0; i < 5; ++i) {
    GameObject* o = e.CreateObject("Sparks");
    o->transform()->position({float(i) * 3.0f - 6.0f, -3, 0});
    auto* p = o->AddComponent<ParticleSystem>();
    // With no steady emission the particles come from the bursts alone: five systems of 100 make
    // the 500.
    p->rateOverTime = 0;
    p->bursts = {{0.0f, 100, 1, 0.01f}};
    // Far longer than the one 1/60 s frame the benches run, so the particles are still alive when
    // the list is built.
    p->startLifetime = 1000.0f;
    p->startSpeed = 0.5f;
    p->shape = ParticleShape::Circle;
    p->startSize = 0.2f;
  }
}

void BM_BuildDrawList2000Sprites500Particles(benchmark::State& state) {
  engine::Engine e;
  e.log().SetEchoToStderr(false);
  auto* render = e.AddSystem<engine::RenderSystem>();
  e.OpenEmptyScene("Bench", BuildArena);
  e.RunFrame(1.0f / 60.0f);  // the bursts fire
  for (auto _ : state) {
    // No frame runs between iterations, so each one builds its list from an unchanged scene.
    const engine::RenderFrame& frame = render->BuildFrame(e);
    benchmark::DoNotOptimize(frame.list.size());
  }
  state.counters["items"] = double(render->lastDrawList().size());
  state.counters["batches"] = double(render->lastBatchCount());
  // The goal is read in the unit registered below, so 1000 is 1 ms only while that stays
  // microseconds.
  bench::TimeGoal(state, 1000);
}
BENCHMARK(BM_BuildDrawList2000Sprites500Particles)->Unit(benchmark::kMicrosecond);

void BM_DrawWithGl(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return;
  }
  engine::Engine e;
  e.log().SetEchoToStderr(false);
  e.AddSystem<engine::Input>();
  auto* render = e.AddSystem<engine::RenderSystem>();
  engine::DesktopShellOptions options;
  // Waiting for the display's refresh would otherwise be counted in the time of a draw.
  options.vsync = false;
  // Declared after the engine it is given, so it is destroyed first.
  engine::DesktopShell shell(e, options);
  if (!shell.Open()) {
    state.SkipWithError("no GL 3.3 context");
    return;
  }
  e.OpenEmptyScene("Bench", BuildArena);
  e.RunFrame(1.0f / 60.0f);
  // Built once outside the loop, which then times drawing the same stored frame and not the
  // building of it.
  render->BuildFrame(e);
  for (auto _ : state) {
    shell.renderer()->Draw(render->lastFrame(), render->textures());
    // Reading one pixel waits for the GPU (llvmpipe) to finish the frame.
    benchmark::DoNotOptimize(shell.renderer()->ReadPixels(1, 1));
  }
  state.counters["drawCalls"] = double(shell.renderer()->lastDrawCalls());
}
BENCHMARK(BM_DrawWithGl)->Unit(benchmark::kMillisecond);

}  // namespace
