// The arena's costs with the whole game running (headless but for one window benchmark): one frame
// with 0 to 600 live enemies crowding the fighter and the crowd's whole life, each beside Box2D's
// own step in it, and the floor of a bare Box2D world stepping as many awake bodies; the overdraw of each arena; the start from nothing to the first arena
// frame; and the peak resident memory of a bot match. Targets: 0.25 ms a frame at 30 enemies,
// 2 ms and 2x the floor at 300 with our side of it within 0.745 ms, 5 ms at 600, overdraw 3.0 at
// 30, start within 150 ms.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <new>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "goals.h"

#include "assembly/start_game.h"
#include "combat/character_manager.h"
#include "combat/player.h"
#include "harness/bot/arena_crowd.h"
#include "harness/bot/autoplay_bot.h"
#include "harness/bot/match_watch.h"
#include "content/game/game_content.h"
#include "content/sound/sound_maker.h"
#include "enemies/enemy.h"
#include "enemies/wave_spawner.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/headless/headless_runner.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "persistence/save_system.h"
#include "vocabulary/layers.h"
#include "vocabulary/names.h"

// Every allocation of the process is counted, so a frame can report how many it made.
std::atomic<long> allocations{0};

// Not inlined: the compiler would otherwise pair malloc and free across call sites and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

const std::string kAssets = std::string(STEELWAVE_SOURCE_DIR) + "/assets";

// Seconds this thread has run: on a machine busy with builds, the time it waited does not count.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Box2D's own step in the crowd, microseconds, with the code from before switched-off contacts
// were kept (bench/before_kept_contacts.patch), median of runs alternating with this code: the
// step is to be no slower. 300 and 600 enemies, the arena frame and the whole life.
double Box2dGoalUs(int enemies, bool life) {
  if (enemies >= 600) return life ? 9100.0 : 57600.0;
  if (enemies >= 300) return life ? 2430.0 : 3070.0;
  return 0.0;
}
// The whole frame against Box2D's step in it.
double FrameGoal(int enemies) { return enemies >= 600 ? 1.3 : enemies >= 300 ? 1.5 : 0.0; }

// Box2D's step and the frame's whole time (both on the main thread's clock) beside their goals.
void CountAgainstGoals(benchmark::State& state, int enemies, bool life, double frameSeconds, double box2dSeconds,
                       double frames) {
  state.counters["frame_cpu_us"] = frameSeconds * 1e6 / frames;
  state.counters["box2d_us"] = box2dSeconds * 1e6 / frames;
  state.counters["frame_vs_box2d"] = box2dSeconds > 0.0 ? frameSeconds / box2dSeconds : 0.0;
  if (Box2dGoalUs(enemies, life) > 0.0) {
    state.counters["goal_box2d_us"] = Box2dGoalUs(enemies, life);
    state.counters["goal_frame_vs_box2d"] = FrameGoal(enemies);
  }
}

struct Game {
  engine::Engine engine{7};
  engine::HeadlessRunner runner{engine};
  std::shared_ptr<const content::game::GameContent> content;

  Game() {
    engine.log().SetEchoToStderr(false);
    SaveSystem::saveData = Save{};
    content = assembly::StartGame(engine, engine::HeadlessPlatform(kAssets, engine::Screen{1280, 720})).content;
  }
};

// An arena whose waves are stopped and whose fighter cannot die, crowded by `count` enemies
// standing within a few metres of him.
void Crowd(Game& game, int count, const char* arena = vocabulary::scenes::kArenaForest) {
  game.engine.OpenScene(arena);
  game.runner.Step(2);
  content::bot::CrowdArena(game.engine, *game.content, count);
  game.runner.Step(120);  // they close in and start swinging
  // The sound worker's threads would be timed with the frame.
  content::sound::SoundMaker::Of(game.engine).WaitUntilDone();
}

// Our side of the 300-enemy frame (the frame minus Box2D's step, `ours_us`) on this machine.
constexpr double kGoalOursAt300Microseconds = 745.0;
// The frame's goals by the number of enemies, in microseconds.
const std::map<long, double> kArenaFrameGoalUs{{30, 250.0}, {300, 2000.0}, {600, 5000.0}};

void BM_ArenaFrame(benchmark::State& state) {
  Game game;
  if (!game.content) {
    state.SkipWithError("no game content");
    return;
  }
  Crowd(game, int(state.range(0)));
  const engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(game.engine);
  const long allocatedBefore = allocations.load();
  const double box2dBefore = physics.box2dSeconds();
  const engine::RenderSystem* drawing = engine::RenderSystem::Of(game.engine);
  const double drawListBefore = drawing->buildSeconds();
  const double started = ThreadSeconds();
  for (auto _ : state) game.runner.Step(1);
  const double frames = double(state.iterations());
  CountAgainstGoals(state, int(state.range(0)), false, ThreadSeconds() - started, physics.box2dSeconds() - box2dBefore, frames);
  // Building the sorted, batched draw list, within the frame.
  state.counters["draw_list_us"] = (drawing->buildSeconds() - drawListBefore) * 1e6 / frames;
  state.counters["allocs_per_frame"] = double(allocations.load() - allocatedBefore) / frames;
  // The rest of the frame beside Box2D's own step is the engine's and the game's.
  state.counters["ours_us"] = state.counters["frame_cpu_us"] - state.counters["box2d_us"];
  if (state.range(0) == 300) bench::CounterGoal(state, "ours_us", kGoalOursAt300Microseconds);
  state.counters["enemies"] = double(game.engine.FindObjectsOfType<Enemy>().size());
  state.counters["contacts"] = double(physics.contactCount());
  state.counters["touching"] = double(physics.touchingCount());
  if (const engine::RenderSystem* render = engine::RenderSystem::Of(game.engine))
    state.counters["overdraw"] = engine::OverdrawFactor(render->lastFrame());
  if (const auto goal = kArenaFrameGoalUs.find(state.range(0)); goal != kArenaFrameGoalUs.end())
    bench::TimeGoal(state, goal->second);
}
BENCHMARK(BM_ArenaFrame)->Arg(0)->Arg(30)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

// The crowd's whole life: `count` enemies set down around the fighter, then frames 0-900 as they
// close in, heap up and fight, each frame timed on the main thread's clock with Box2D's own step
// in it, beside the goals. The second argument compares the ways of switching the enemy pair: the
// physics steps a switched-off pair keeps its contacts, -1 for the game's own setting, 0 for
// none (rebuilt whenever the pair comes back on), kAlwaysKept for contacts that live on while off.
constexpr int kAlwaysKept = 1000000;

void BM_CrowdLife(benchmark::State& state) {
  constexpr int kFrames = 900;
  const int count = int(state.range(0));
  Game game;
  if (!game.content) {
    state.SkipWithError("no game content");
    return;
  }
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(game.engine);
  if (state.range(1) >= 0) physics.keptSteps(int(state.range(1)));
  double frameSeconds = 0.0, box2dSeconds = 0.0, worst = 0.0;
  double flips = 0.0, mostContacts = 0.0;
  for (auto _ : state) {
    game.engine.OpenScene(vocabulary::scenes::kArenaForest);
    game.runner.Step(2);
    content::sound::SoundMaker::Of(game.engine).WaitUntilDone();
    content::bot::CrowdArena(game.engine, *game.content, count);
    const double box2dBefore = physics.box2dSeconds();
    bool apart = physics.GetIgnoreLayerCollision(vocabulary::layers::kEnemy, vocabulary::layers::kEnemy);
    double total = 0.0;
    for (int frame = 0; frame < kFrames; ++frame) {
      const double started = ThreadSeconds();
      game.runner.Step(1);
      const double took = ThreadSeconds() - started;
      total += took;
      worst = std::max(worst, took);
      const bool now = physics.GetIgnoreLayerCollision(vocabulary::layers::kEnemy, vocabulary::layers::kEnemy);
      flips += now != apart;
      apart = now;
      mostContacts = std::max(mostContacts, double(physics.contactCount()));
    }
    frameSeconds += total;
    box2dSeconds += physics.box2dSeconds() - box2dBefore;
    state.SetIterationTime(total);
  }
  const double iterations = double(state.iterations());
  CountAgainstGoals(state, count, true, frameSeconds, box2dSeconds, iterations * kFrames);
  state.counters["worst_frame_us"] = worst * 1e6;
  state.counters["pair_flips"] = flips / iterations;
  state.counters["most_contacts"] = mostContacts;

}
BENCHMARK(BM_CrowdLife)
    ->ArgsProduct({{100, 300, 600}, {-1, 0, kAlwaysKept}})
    ->ArgNames({"enemies", "kept_steps"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

// The game in a 1280x720 window at fixed frames without vsync, or none (the benchmark skipped, with
// why) when there is no content or no display.
std::unique_ptr<engine::DesktopShell> OpenWindow(Game& game, benchmark::State& state) {
  if (!game.content) {
    state.SkipWithError("no game content");
    return nullptr;
  }
  engine::DesktopShellOptions options;
  options.vsync = false;
  options.fixedFrameTime = 1.0f / 60.0f;
  auto shell = std::make_unique<engine::DesktopShell>(game.engine, options);
  if (!shell->Open()) {
    state.SkipWithError("no window (run under xvfb-run)");
    return nullptr;
  }
  return shell;
}

// The whole frame in a 1280x720 window, GL draw and swap included (under Xvfb: llvmpipe, which
// fills pixels on the CPU). Skipped without a display.
void BM_ArenaFrameInWindow(benchmark::State& state) {
  Game game;
  const std::unique_ptr<engine::DesktopShell> window = OpenWindow(game, state);
  if (!window) return;
  engine::DesktopShell& shell = *window;
  Crowd(game, int(state.range(0)));
  for (int i = 0; i < 10; ++i) shell.Frame();  // every picture painted and uploaded
  for (auto _ : state) shell.Frame();
  if (const engine::RenderSystem* render = engine::RenderSystem::Of(game.engine)) {
    state.counters["overdraw"] = engine::OverdrawFactor(render->lastFrame());
    // What stays on the CPU once the renderer holds the pictures.
    state.counters["cpu_textures_MB"] = double(render->textures().PixelBytes()) / (1024.0 * 1024.0);
    state.counters["packed_MB"] = double(render->textures().PackedBytes()) / (1024.0 * 1024.0);
    state.counters["released"] = double(render->textures().ReleasedCount());
  }
}
BENCHMARK(BM_ArenaFrameInWindow)->Arg(0)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// Each arena's whole frame in the 1280x720 window at 6 enemies, beside the unlit forest's (measured
// first in the same run). Goal: a lit arena's frame within 1.25x the forest's.
double forestWindowSeconds = 0.0;

void BM_ArenaFrameInWindowByArena(benchmark::State& state) {
  const char* arenas[] = {vocabulary::scenes::kArenaForest, vocabulary::scenes::kArenaCave,
                          vocabulary::scenes::kArenaCastle};
  Game game;
  const std::unique_ptr<engine::DesktopShell> window = OpenWindow(game, state);
  if (!window) return;
  engine::DesktopShell& shell = *window;
  Crowd(game, 6, arenas[state.range(0)]);
  for (int i = 0; i < 10; ++i) shell.Frame();
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) shell.Frame();
  const double perFrame =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / double(state.iterations());
  if (state.range(0) == 0) forestWindowSeconds = perFrame;
  if (forestWindowSeconds > 0.0) {
    state.counters["vs_forest"] = perFrame / forestWindowSeconds;
    if (state.range(0) != 0) bench::CounterGoal(state, "vs_forest", 1.25);
  }
  if (const engine::RenderSystem* render = engine::RenderSystem::Of(game.engine)) {
    state.counters["batches"] = double(render->lastBatchCount());
    state.counters["lights"] = double(render->lastFrame().lights.size());
  }
}
BENCHMARK(BM_ArenaFrameInWindowByArena)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Overdraw in each arena (forest, cave, castle) with 0 to 300 enemies: the pixels the frame's
// quads cover over the screen's, at the phone's 2400x1080. Target: 3.0 at 30 enemies.
void BM_ArenaOverdraw(benchmark::State& state) {
  const char* arenas[] = {vocabulary::scenes::kArenaForest, vocabulary::scenes::kArenaCave,
                          vocabulary::scenes::kArenaCastle};
  Game game;
  if (!game.content) {
    state.SkipWithError("no game content");
    return;
  }
  engine::RenderSystem* render = engine::RenderSystem::Of(game.engine);
  render->screen(engine::Screen{2400, 1080});
  Crowd(game, int(state.range(1)), arenas[state.range(0)]);
  double overdraw = 0.0;
  for (auto _ : state) overdraw = engine::OverdrawFactor(render->BuildFrame(game.engine));
  state.counters["overdraw"] = overdraw;
  state.counters["batches"] = double(render->lastBatchCount());
  state.counters["items"] = double(render->lastDrawList().size());
  if (state.range(1) == 30) bench::CounterGoal(state, "overdraw", 3.0);
}
BENCHMARK(BM_ArenaOverdraw)
    ->ArgsProduct({{0, 1, 2}, {0, 30, 100, 300}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3);

// The floor: Box2D alone stepping as many awake fighter-sized bodies crowding one point, a
// frame's worth of fixed steps (0.02 s steps at 60 frames a second: 5 in 6 frames).
void BM_Box2DFloor(benchmark::State& state) {
  b2World world(b2Vec2(0.0f, -9.81f));
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape groundShape;
  groundShape.SetAsBox(200.0f, 0.5f, b2Vec2(0.0f, -0.5f), 0.0f);
  ground->CreateFixture(&groundShape, 0.0f);
  std::vector<b2Body*> bodies;
  for (int i = 0; i < state.range(0); ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.fixedRotation = true;
    const float side = i % 2 ? 1.0f : -1.0f;
    def.position.Set(side * (0.8f + 0.02f * float(i)), 0.9f);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.3f, 0.85f);
    body->CreateFixture(&box, 70.0f);
    bodies.push_back(body);
  }
  int frame = 0;
  for (auto _ : state) {
    for (b2Body* body : bodies) {
      const float toward = body->GetPosition().x > 0.0f ? -2.0f : 2.0f;
      body->SetLinearVelocity(b2Vec2(toward, body->GetLinearVelocity().y));
    }
    if (frame++ % 6 != 5) world.Step(0.02f, 8, 3);
  }
  int touching = 0;
  for (const b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext())
    touching += contact->IsTouching();
  state.counters["contacts"] = double(world.GetContactCount());
  state.counters["touching"] = double(touching);
}
BENCHMARK(BM_Box2DFloor)->Arg(0)->Arg(30)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

// From nothing to the first arena frame: systems, every table and template, the scene, a frame,
// and the pictures that frame shows painted, as a window would paint them before drawing it.
void BM_StartToFirstArenaFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto game = std::make_unique<Game>();
    game->engine.OpenScene(vocabulary::scenes::kArenaForest);
    game->runner.Step(1);
    engine::RenderSystem* render = engine::RenderSystem::Of(game->engine);
    render->PaintFrameTextures();
    state.counters["textures_left_unpainted"] = double(render->textures().PendingCount());
    benchmark::DoNotOptimize(game->engine.time().frameCount());
    // The end of a run is not its start: the sound maker finishes the piece it is making.
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  bench::TimeGoal(state, 150);
}

// Where the resident memory of a started game goes: the systems, the built content (painted
// pictures and synthesised sounds), the open arena after a second of play.
void BM_ResidentMemoryByStage(benchmark::State& state) {
  for (auto _ : state) {
    const long before = content::bot::MatchWatch::ResidentKb();
    engine::Engine engine(7);
    engine.log().SetEchoToStderr(false);
    SaveSystem::saveData = Save{};
    // The stages as the assembly passes them: the systems exist when the window would open, the
    // content once the scenes are registered.
    engine::Platform platform = engine::HeadlessPlatform(kAssets, engine::Screen{1280, 720});
    long systems = 0;
    long built = 0;
    platform.openWindow = [&](engine::Engine&) {
      systems = content::bot::MatchWatch::ResidentKb();
      return true;
    };
    assembly::StartOptions start;
    start.beforeFirstScene = [&](engine::Engine&, const auto&) {
      built = content::bot::MatchWatch::ResidentKb();
#ifdef __GLIBC__
      // How much of it is scratch memory the build freed but the allocator kept.
      malloc_trim(0);
      state.counters["content_after_trim_MB"] = double(content::bot::MatchWatch::ResidentKb() - systems) / 1024.0;
#endif
    };
    const auto content = assembly::StartGame(engine, std::move(platform), start).content;
    engine.OpenScene(vocabulary::scenes::kArenaForest);
    engine::HeadlessRunner(engine).Step(60);
    // As in a window: the pictures on screen painted.
    if (engine::RenderSystem* render = engine::RenderSystem::Of(engine)) render->PaintFrameTextures();
    const long playing = content::bot::MatchWatch::ResidentKb();
    double soundBytes = 0.0;
    if (content)
      for (const auto& sound : content->arenaSounds)
        if (sound.clip) soundBytes += double(sound.clip->Bytes());
    state.counters["arena_sounds_MB"] = soundBytes / (1024.0 * 1024.0);
    if (const engine::RenderSystem* render = engine::RenderSystem::Of(engine))
      state.counters["textures_MB"] = double(render->textures().PixelBytes()) / (1024.0 * 1024.0);
    state.counters["systems_MB"] = double(systems - before) / 1024.0;
    state.counters["content_MB"] = double(built - systems) / 1024.0;
    state.counters["arena_MB"] = double(playing - built) / 1024.0;
    state.counters["total_MB"] = double(playing) / 1024.0;
  }
}
BENCHMARK(BM_ResidentMemoryByStage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartToFirstArenaFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The bot, at its best, starts a castle match that ends on the game-over screen; the watch says
// when it is over.
content::bot::MatchWatch& StartBotMatch(Game& game) {
  content::bot::MatchWatch& watch = content::bot::MatchWatch::Of(game.engine);
  content::bot::BotSettings settings;
  settings.skill = 1.0f;
  settings.keepPlaying = false;
  game.engine.AddSystem<content::bot::AutoplayBot>(settings);
  game.engine.OpenScene(vocabulary::scenes::kArenaCastle);
  return watch;
}

// A bot match to its game-over screen (at most 8 simulated minutes); reports the most resident
// memory the process held. With argument 1 every frame's pictures are painted too, as in a window
// (whose GPU copies come on top).
void BM_BotMatchPeakMemory(benchmark::State& state) {
  const bool painted = state.range(0) != 0;
  for (auto _ : state) {
    Game game;
    content::bot::MatchWatch& watch = StartBotMatch(game);
    engine::RenderSystem* render = engine::RenderSystem::Of(game.engine);
    game.runner.StepUntil([&] {
      if (painted) render->PaintFrameTextures();
      return !watch.matches().empty();
    }, 8 * 60 * 60);
    state.counters["peak_MB"] = double(watch.peakResidentKb()) / 1024.0;
    state.counters["frames"] = double(game.engine.time().frameCount());
  }
  bench::CounterGoal(state, "peak_MB", 150.0);
}
BENCHMARK(BM_BotMatchPeakMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// A restart in the same arena: it opens again in a running game (the game-over screen's Restart),
// to its first frame, its pictures already painted.
void BM_ReopenArena(benchmark::State& state) {
  Game game;
  game.engine.OpenScene(vocabulary::scenes::kArenaCastle);
  game.runner.Step(2);
  content::sound::SoundMaker::Of(game.engine).WaitUntilDone();
  for (auto _ : state) {
    game.engine.OpenScene(vocabulary::scenes::kArenaCastle);
    game.runner.Step(1);
  }
}
BENCHMARK(BM_ReopenArena)->Unit(benchmark::kMillisecond)->Iterations(5);

// What play costs rather than a crowd: a bot playing a castle match to its end (at most 8
// simulated minutes, the waves as they come), each frame timed; the mean, the 99th percentile and
// the worst frame, and the most enemies alive at once.
void BM_BotMatchFrames(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    content::bot::MatchWatch& watch = StartBotMatch(game);
    game.runner.Step(2);
    content::sound::SoundMaker::Of(game.engine).WaitUntilDone();
    std::vector<double> frames;
    std::size_t mostEnemies = 0;
    while (watch.matches().empty() && frames.size() < 8 * 60 * 60) {
      const auto started = std::chrono::steady_clock::now();
      game.runner.Step(1);
      frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
      if (frames.size() % 60 == 0) mostEnemies = std::max(mostEnemies, game.engine.FindObjectsOfType<Enemy>().size());
    }
    double total = 0.0;
    for (double f : frames) total += f;
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = double(frames.size());
    state.counters["mean_us"] = total / double(frames.size());
    state.counters["p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["worst_us"] = frames.back();
    state.counters["most_enemies"] = double(mostEnemies);
  }
}
BENCHMARK(BM_BotMatchFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
