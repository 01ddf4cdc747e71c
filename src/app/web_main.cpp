// Entry point of the browser build: fills the browser's platform (the web shell, the Web Audio
// device, the saves folder on IndexedDB), starts the game through the one assembly, then hands the
// frame loop to the browser. The page reads the game's state through steelwave_status
// (read-only); the test build adds calls that drive the game for the browser test.

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/web_sound_worker.h"
#include "assembly/start_game.h"
#include "combat/attack_system.h"
#include "combat/character_manager.h"
#include "content/arenas/arena_scenery.h"
#include "content/frontend/menu_scenes.h"
#include "content/sound/sound_maker.h"
#include "enemies/enemy.h"
#include "enemies/golden_coins_counter.h"
#include "engine/backends/web/web_audio_device.h"
#include "engine/backends/web/web_platform.h"
#include "engine/backends/web/web_shell.h"
#include "engine/backends/web/web_storage.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/services/installation_settings.h"
#include "engine/services/local_game_services.h"
#include "engine/store/preferences.h"
#include "engine/store/system_language.h"
#include "engine/ui/rect_transform.h"
#include "match/score.h"
#include "persistence/profile.h"
#include "persistence/save_system.h"
#include "persistence/save_transfer.h"

#if defined(STEELWAVE_WEB_TEST_HOOKS)
#include "combat/player.h"
#include "engine/services/match_recorder.h"
#include "harness/bot/arena_crowd.h"
#include "harness/bot/state_digest.h"
#include "engine/store/preferences_store.h"
#endif

namespace {

struct WebGame {
  engine::Engine engine;
  engine::WebAudioDevice* audio = nullptr;
  std::unique_ptr<engine::WebShell> shell;
  std::shared_ptr<const content::game::GameContent> content;
  double mainStartMs = 0.0;    // page time when the program started (files loaded, wasm compiled)
  double firstFrameMs = -1.0;  // page time when the first frame had been drawn
  int attackCounter = 0;       // the fighter's attack in his combo, last frame
  int attacksStarted = 0;

  explicit WebGame(std::uint64_t seed) : engine(seed) {}
};

WebGame* game = nullptr;

EM_JS(double, sw_page_now, (), { return performance.now(); });

// The arena the page's address asks for ("?arena=Cave"), or empty.
EM_JS(char*, sw_requested_arena, (), {
  var wanted = new URLSearchParams(window.location.search).get("arena") || "";
  var bytes = lengthBytesUTF8(wanted) + 1;
  var text = _malloc(bytes);
  stringToUTF8(wanted, text, bytes);
  return text;
});

std::string FirstScene(engine::Engine& engine) {
  char* asked = sw_requested_arena();
  const std::string wanted = asked ? asked : "";
  std::free(asked);
  for (ArenaKind kind : kArenaKinds) {
    const std::string name = ArenaSceneName(kind);
    if (!wanted.empty() && (wanted == name || "Arena" + wanted == name)) return name;
  }
  if (!wanted.empty()) engine.log().Warning("Web: no arena called \"" + wanted + "\"; the game starts at its launch screen");
  return content::menus::kLaunchScene;
}

// The kept rows of the installation's leaderboard, for the status hook.
nlohmann::json LeaderboardRows(engine::Engine& engine) {
  nlohmann::json rows = nlohmann::json::array();
  const auto* services = dynamic_cast<const engine::LocalGameServices*>(&engine::GameServices::Of(engine));
  if (!services) return rows;
  for (const engine::LeaderboardEntry& entry :
       services->Entries(engine::InstallationSettings::Of(engine).leaderboardId))
    rows.push_back({{"player", entry.player}, {"score", entry.score}});
  return rows;
}

void Frame() {
  game->shell->Frame();
  const int counter = AttackSystem::instance ? AttackSystem::instance->currentAttackCounter : 0;
  if (counter > game->attackCounter) game->attacksStarted += counter - game->attackCounter;
  game->attackCounter = counter;
  if (game->firstFrameMs < 0.0 && game->shell->framesDrawn() > 0) {
    game->firstFrameMs = sw_page_now();
    game->engine.log().Info("Web: first frame drawn " + std::to_string(int(game->firstFrameMs)) + " ms after the page opened");
  }
}

nlohmann::json ScreenCentre(const engine::GameObject* object) {
  const auto* rect = object ? dynamic_cast<const engine::RectTransform*>(object->transform()) : nullptr;
  if (!rect) return nullptr;
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
  return {{"x", centre.x}, {"y", centre.y}};
}

}  // namespace

// The game's state for the page and the browser test, as JSON; positions of on-screen controls
// are canvas pixels with y up. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* steelwave_status() {
  static std::string text;
  if (!game) return "{}";
  engine::Engine& e = game->engine;
  nlohmann::json status;
  status["scene"] = e.activeSceneName();
  status["frames"] = game->shell ? game->shell->framesDrawn() : 0;
  status["mainStartMs"] = game->mainStartMs;
  status["firstFrameMs"] = game->firstFrameMs;
  status["frameMs"] = game->shell ? game->shell->frameMilliseconds() : 0.0;
  status["timeScale"] = e.time().timeScale();
  status["paused"] = e.time().timeScale() == 0.0f;
  status["hidden"] = game->shell && game->shell->hidden();
  status["portrait"] = game->shell && game->shell->portrait();
  status["contextLosses"] = game->shell ? game->shell->contextLosses() : 0;
  const engine::Screen& screen = engine::RenderSystem::Of(e)->screen();
  status["canvas"] = {{"width", screen.width}, {"height", screen.height}};
  status["renderScale"] = game->shell ? game->shell->renderScale() : 0.0f;
  status["devicePixelRatio"] = game->shell ? game->shell->devicePixelRatio() : 0.0f;
  if (CharacterManager* fighter = CharacterManager::Instance()) {
    const glm::vec3 at = fighter->transform()->position();
    status["fighter"] = {{"x", at.x}, {"y", at.y}};
  } else {
    status["fighter"] = nullptr;
  }
  status["attacks"] = game->attacksStarted;
  status["killScore"] = Score::Instance() ? Score::Instance()->scoreTextValue : 0;
  status["gold"] = GoldenCoinsCounter::goldenCoinsAmount;
  status["enemies"] = e.FindObjectsOfType<Enemy>().size();
  status["walkRight"] = ScreenCentre(e.Find("WalkRight"));
  status["walkLeft"] = ScreenCentre(e.Find("WalkLeft"));
  status["dash"] = ScreenCentre(e.Find("Dash"));
  nlohmann::json defence = nullptr;
  for (const char* name : {"Block", "Parry", "Evasion"})
    if (const engine::GameObject* o = e.Find(name); o && o->activeInHierarchy()) defence = ScreenCentre(o);
  status["defence"] = defence;
  status["systemLanguage"] = engine::SystemLanguage();
  status["soundsReady"] = content::sound::SoundMaker::Of(e).Done();
  status["soundMakingLongestMs"] = content::sound::SoundMaker::Of(e).longestMakingSeconds() * 1000.0;
  status["online"] = Profile::SignedIn();
  status["audio"] = {{"state", game->audio->state()},
                     {"underruns", game->audio->underruns()},
                     {"blocks", game->audio->blocksPlayed()},
                     {"blockFrames", engine::WebAudioDevice::kBlockFrames},
                     {"sampleRate", game->audio->GetMixer().SampleRate()},
                     {"queuedMs", game->audio->queuedSeconds() * 1000.0},
                     {"longestGapMs", game->audio->recentGap() * 1000.0}};
  status["saves"] = {{"syncs", engine::WebStorageSyncs()}, {"failures", engine::WebStorageSyncFailures()}};
  status["weapons"] = SaveSystem::saveData.weapons;
  status["leaderboard"] = LeaderboardRows(e);
  status["savePersistent"] = SaveTransfer::SaveIsPersistent(e);
  status["settings"] = {{"reduceMotion", SaveSystem::saveData.reduceMotion},
                        {"vibration", SaveSystem::saveData.vibrationIsActive},
                        {"vibrationSupported", engine::Haptics::Of(e).supported()}};
  const SaveTransferResult& transfer = SaveTransfer::last();
  status["transfer"] = {{"number", transfer.number}, {"outcome", SaveTransferOutcomeName(transfer.outcome)}};
  text = status.dump();
  return text.c_str();
}

// The settings panel's save controls, for the page: the export downloads a file and shows its
// code; the import opens the page's dialog. Their outcome shows in the status's "transfer".
extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_export_save() {
  if (game) SaveTransfer::Export(game->engine);
}

extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_import_save() {
  if (game) SaveTransfer::Import(game->engine);
}

#if defined(STEELWAVE_WEB_TEST_HOOKS)
// Test build only: a weapon bought, stored the way a purchase stores it.
extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_test_buy(const char* weapon) {
  if (!game || !weapon || !SaveSystem::Instance()) return;
  Profile::BuyWeapon(game->engine, weapon, 0);
}

// Test build only: a gold total as if earned, kept the way the game keeps it.
extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_test_set_gold(int amount) {
  if (!game) return;
  Profile::ReplaceGold(game->engine, amount);
}

// Test build only: the rectangle of the active object of that name in canvas pixels (y up) as
// JSON, or "null". The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* steelwave_test_rect(const char* name) {
  static std::string text;
  const engine::GameObject* object = game && name ? game->engine.Find(name) : nullptr;
  const auto* rect = object ? dynamic_cast<const engine::RectTransform*>(object->transform()) : nullptr;
  nlohmann::json out = nullptr;
  if (rect) {
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    out = {{"x", corners[0].x}, {"y", corners[0].y}, {"width", corners[2].x - corners[0].x},
           {"height", corners[2].y - corners[0].y}};
  }
  text = out.dump();
  return text.c_str();
}

// Test build only: opens a scene by name, as the game's own buttons do.
extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_test_open(const char* scene) {
  if (game && scene) {
    game->engine.time().timeScale(1.0f);
    game->engine.OpenScene(scene);
  }
}

// Test build only: the fighter takes a blow he cannot survive, and the match ends as it ends in play
// with `killScore` on the board.
extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_test_lose(int killScore) {
  if (!game) return;
  // The board keeps no score of 0: the match is lost with the kill score it is given.
  if (Score* score = Score::Instance()) score->scoreTextValue = killScore;
  for (Player* player : game->engine.FindObjectsOfType<Player>()) player->DamagePlayer(1 << 20, nullptr, true);
}

// Test build only: the match recorded since the arena opened, as the recording's JSON text (its
// 64-bit seed would not survive JavaScript's numbers: the page hands the text on untouched), or
// an empty text outside a match.
extern "C" EMSCRIPTEN_KEEPALIVE const char* steelwave_test_replay() {
  static std::string text;
  engine::MatchRecorder* recorder = game ? engine::MatchRecorder::Find(game->engine) : nullptr;
  text = recorder && recorder->recording() ? recorder->Snapshot().ToJson().dump() : std::string();
  return text.c_str();
}

// Test build only: the digest of the fight now. Read in the same task as the recording, so between
// the same two frames.
extern "C" EMSCRIPTEN_KEEPALIVE const char* steelwave_test_state() {
  static std::string text;
  text = game ? content::bot::DigestText(content::bot::StateDigest(game->engine)) : std::string();
  return text.c_str();
}

// Test build only: the waves stop, the fighter cannot die and `count` enemies crowd him.
extern "C" EMSCRIPTEN_KEEPALIVE void steelwave_test_crowd(int count) {
  if (game && game->content) content::bot::CrowdArena(game->engine, *game->content, count);
}
#endif

int main() {
  const auto seed = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
  game = new WebGame(seed);
  game->mainStartMs = sw_page_now();
  engine::Engine& e = game->engine;
  engine::SetDefaultLog(&e.log());
  assembly::StartOptions start;
  start.firstScene = FirstScene(e);
  start.recordMatches = true;
  engine::Platform platform = engine::WebPlatform(e, game->shell, game->audio);
  // The sounds are made in a worker: asked for once the systems exist, before the content is built.
  platform.openWindow = [open = std::move(platform.openWindow)](engine::Engine& engine) {
    MakeSoundsInWorker(engine);
    return open(engine);
  };
  assembly::StartedGame started = assembly::StartGame(e, std::move(platform), start);
  game->content = std::move(started.content);
  if (!started.started()) return 1;
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
