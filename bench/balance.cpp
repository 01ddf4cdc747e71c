// How the game's balance plays out for different players: the bot plays matches headless as a
// new, an average and a strong player (and as its default self), round the three arenas, and the
// program prints per kind of player the survival time (quartiles), the kills, the gold a match
// brings, the matches and hours to the first weapon, to every common weapon and to a legendary at
// the shipped prices, and the share of enemy blows struck at the fighter's back. Each worker is a
// process of its own: the game keeps one match master, one fighter and one save per process.
//
// Usage: balance_bench [--matches N] [--jobs N] [--cap-minutes N]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/player.h"
#include "content/arenas/arena_scenery.h"
#include "harness/bot/autoplay_bot.h"
#include "harness/bot/match_watch.h"
#include "content/data/game_tables.h"
#include "content/game/game_content.h"
#include "content/game/game_systems.h"
#include "engine/audio/null_audio_device.h"
#include "engine/backends/headless/headless_runner.h"
#include "engine/render/render_system.h"
#include "game_classes.h"
#include "match/game_master.h"
#include "match/score.h"
#include "match/style_score.h"

namespace {

const std::string kAssets = std::string(STEELWAVE_SOURCE_DIR) + "/assets";
constexpr double kFrameSeconds = 1.0 / 60.0;
// The kill score counts this much an enemy.
constexpr int kScorePerKill = 100;

struct Level {
  const char* name;  // as --autoplay takes it; empty: the bot's default play
  const char* shown;
};
constexpr Level kLevels[] = {{"new", "new"}, {"average", "average"}, {"strong", "strong"}, {"", "default bot"}};
constexpr int kLevelCount = int(sizeof kLevels / sizeof kLevels[0]);

struct Result {
  int level = 0;
  int index = 0;
  double seconds = 0.0;  // from the arena's opening to the fighter's fall
  double played = 0.0;   // to the game-over screen
  int kills = 0;
  int coins = 0;
  int gold = 0;  // coins and the style bonus, as the game-over screen settles them
  int blows = 0;
  int blowsBlocked = 0;
  int blowsFromBehind = 0;
  bool capped = false;
};

// One match in a fresh game, its arena and seeds chosen by its index.
Result PlayMatch(int level, int index, int capFrames) {
  Result result;
  result.level = level;
  result.index = index;
  const std::uint64_t seed = 1 + std::uint64_t(index) + 1000 * std::uint64_t(level);
  // Each match plays as the first of a run (the coin drops' count and the handles start afresh),
  // so a figure does not hang on which worker played which matches before it.
  ResetGameClassState();
  engine::Engine engine{seed};
  engine::HeadlessRunner runner{engine};
  engine.log().SetEchoToStderr(false);
  engine.AddSystem<engine::RenderSystem>(engine::Screen{1280, 720});
  content::game::AddGameSystems(engine, std::make_unique<engine::NullAudioDevice>());
  std::string error;
  const auto content = content::game::BuildGameContent(engine, kAssets, error);
  if (!content) {
    std::fprintf(stderr, "no game content: %s\n", error.c_str());
    std::exit(2);
  }
  content::game::RegisterArenaScenes(engine, content);
  content::bot::MatchWatch& watch = content::bot::MatchWatch::Of(engine);
  content::bot::BotSettings settings;
  settings.seed = seed;
  settings.keepPlaying = false;
  if (*kLevels[level].name) settings.play = content::bot::PlayOfLevel(kLevels[level].name);
  engine.AddSystem<content::bot::AutoplayBot>(settings);
  engine.OpenScene(ArenaSceneName(kArenaKinds[index % 3]));
  const bool over = runner.StepUntil([&] { return !watch.matches().empty(); }, capFrames);
  if (over) {
    const content::bot::MatchWatch::Match& match = watch.matches().front();
    result.played = double(match.outcome.frames) * kFrameSeconds;
    result.seconds = std::max(0.0, result.played - Player::kGameOverDelaySeconds);
    result.kills = match.outcome.kills / kScorePerKill;
    result.coins = match.outcome.coins;
    result.gold = match.outcome.coins + match.outcome.style / 100;
    result.blows = match.blows;
    result.blowsBlocked = match.blowsBlocked;
    result.blowsFromBehind = match.blowsFromBehind;
    return result;
  }
  // Still standing at the cap: counted as surviving it, with what was earned so far.
  result.capped = true;
  result.seconds = result.played = double(capFrames) * kFrameSeconds;
  if (const Score* score = Score::Instance()) result.kills = score->FinalValue() / kScorePerKill;
  if (GameMaster* master = GameMaster::gm.get()) {
    result.coins = master->coinsCounter;
    const StyleScore* style = master->GetComponent<StyleScore>();
    result.gold = result.coins + (style ? style->totalScore / 100 : 0);
  }
  if (const Player* fighter = engine.FindObjectOfType<Player>()) {
    result.blows = fighter->blowsReceived;
    result.blowsBlocked = fighter->blowsBlocked;
    result.blowsFromBehind = fighter->blowsFromBehind;
  }
  return result;
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const double at = q * double(values.size() - 1);
  const std::size_t low = std::size_t(at);
  const std::size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (at - double(low));
}

double Mean(const std::vector<double>& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return values.empty() ? 0.0 : sum / double(values.size());
}

struct Prices {
  int firstWeapon = 0;   // the cheapest weapon not owned from the start
  int commonSet = 0;     // every common weapon not owned from the start
  int legendary = 0;     // the cheapest legendary
};

Prices ShippedPrices() {
  const auto tables = content::data::LoadGameTables(kAssets);
  if (!tables.error.empty()) {
    std::fprintf(stderr, "%s\n", tables.error.c_str());
    std::exit(2);
  }
  Prices prices;
  for (const content::data::WeaponDef& weapon : tables.table.weapons.weapons) {
    if (weapon.isPurchased) continue;
    if (!prices.firstWeapon || weapon.price < prices.firstWeapon) prices.firstWeapon = weapon.price;
    if (weapon.rarity == content::data::Rarity::Common) prices.commonSet += weapon.price;
    if (weapon.rarity == content::data::Rarity::Legendary && (!prices.legendary || weapon.price < prices.legendary))
      prices.legendary = weapon.price;
  }
  return prices;
}

bool ReadNumber(int argc, char** argv, int& i, int low, int& out) {
  if (i + 1 >= argc) return false;
  char* end = nullptr;
  const long value = std::strtol(argv[++i], &end, 10);
  if (*end || value < low || value > 100000) return false;
  out = int(value);
  return true;
}

// Matches and hours of play (match lengths at this level's mean) to earn `price`.
std::string ToEarn(int price, double goldPerMatch, double minutesPerMatch) {
  char text[64];
  if (goldPerMatch <= 0.0) return "never";
  const double matches = double(price) / goldPerMatch;
  std::snprintf(text, sizeof text, "%.0f (%.1f h)", std::ceil(matches), matches * minutesPerMatch / 60.0);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int matches = 60;
  int jobs = 6;
  int capMinutes = 20;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool ok = arg == "--matches"       ? ReadNumber(argc, argv, i, 1, matches)
                    : arg == "--jobs"        ? ReadNumber(argc, argv, i, 1, jobs)
                    : arg == "--cap-minutes" ? ReadNumber(argc, argv, i, 1, capMinutes)
                                             : false;
    if (!ok) {
      std::fprintf(stderr, "usage: balance_bench [--matches N] [--jobs N] [--cap-minutes N]\n");
      return 2;
    }
  }
  const Prices prices = ShippedPrices();
  const int capFrames = capMinutes * 60 * 60;
  const int tasks = matches * kLevelCount;

  // Each worker plays every jobs-th match and writes one line a match into its pipe.
  std::vector<pid_t> workers;
  std::vector<int> pipes;
  for (int job = 0; job < jobs; ++job) {
    int ends[2];
    if (pipe(ends) != 0) {
      std::perror("pipe");
      return 2;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      std::perror("fork");
      return 2;
    }
    if (pid == 0) {
      close(ends[0]);
      for (int task = job; task < tasks; task += jobs) {
        const Result r = PlayMatch(task % kLevelCount, task / kLevelCount, capFrames);
        char line[256];
        const int n = std::snprintf(line, sizeof line, "%d %d %.4f %.4f %d %d %d %d %d %d %d\n", r.level,
                                    r.index, r.seconds, r.played, r.kills, r.coins, r.gold, r.blows, r.blowsBlocked,
                                    r.blowsFromBehind, int(r.capped));
        if (write(ends[1], line, std::size_t(n)) != n) _exit(3);
      }
      close(ends[1]);
      _exit(0);
    }
    close(ends[1]);
    workers.push_back(pid);
    pipes.push_back(ends[0]);
  }

  std::vector<Result> results;
  for (int fd : pipes) {
    std::string text;
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, std::size_t(n));
    }
    close(fd);
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      start = end == std::string::npos ? text.size() : end + 1;
      Result r;
      int capped = 0;
      if (std::sscanf(line.c_str(), "%d %d %lf %lf %d %d %d %d %d %d %d", &r.level, &r.index, &r.seconds,
                      &r.played, &r.kills, &r.coins, &r.gold, &r.blows, &r.blowsBlocked, &r.blowsFromBehind,
                      &capped) == 11) {
        r.capped = capped != 0;
        results.push_back(r);
      }
    }
  }
  int failed = 0;
  for (pid_t pid : workers) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  if (failed || int(results.size()) != tasks) {
    std::fprintf(stderr, "%d workers failed; %zu of %d matches reported\n", failed, results.size(), tasks);
    return 1;
  }

  std::printf("%d matches a kind of player, arenas in turn, capped at %d min; prices: first weapon %d, "
              "the commons %d, a legendary %d gold\n\n",
              matches, capMinutes, prices.firstWeapon, prices.commonSet, prices.legendary);
  std::printf("%-12s %-15s %-10s %-6s %-6s %-7s %-15s %-16s %-16s %-9s %s\n", "player", "survival s", "kills", "coins",
              "gold", "capped", "first weapon", "all commons", "a legendary", "blocked", "from behind");
  std::printf("%-12s %-15s %-10s %-6s %-6s %-7s %-15s %-16s %-16s %-9s %s\n", "", "q1 / med / q3", "mean (med)",
              "mean", "mean", "", "matches (hours)", "matches (hours)", "matches (hours)", "of blows", "of blows");
  for (int level = 0; level < kLevelCount; ++level) {
    std::vector<double> seconds, played, kills, coins, gold;
    long blows = 0, blocked = 0, behind = 0;
    int capped = 0;
    for (const Result& r : results) {
      if (r.level != level) continue;
      seconds.push_back(r.seconds);
      played.push_back(r.played);
      kills.push_back(r.kills);
      coins.push_back(r.coins);
      gold.push_back(r.gold);
      blows += r.blows;
      blocked += r.blowsBlocked;
      behind += r.blowsFromBehind;
      capped += r.capped;
    }
    const double goldPerMatch = Mean(gold);
    const double minutes = Mean(played) / 60.0;
    const auto share = [&](long part) { return blows ? 100.0 * double(part) / double(blows) : 0.0; };
    char survival[64], killsText[32], blockedText[32], behindText[32];
    std::snprintf(survival, sizeof survival, "%.0f / %.0f / %.0f", Quantile(seconds, 0.25), Quantile(seconds, 0.5),
                  Quantile(seconds, 0.75));
    std::snprintf(killsText, sizeof killsText, "%.1f (%.0f)", Mean(kills), Quantile(kills, 0.5));
    std::snprintf(blockedText, sizeof blockedText, "%.0f %%", share(blocked));
    std::snprintf(behindText, sizeof behindText, "%.0f %% of %ld", share(behind), blows);
    std::printf("%-12s %-15s %-10s %-6.1f %-6.1f %-7d %-15s %-16s %-16s %-9s %s\n", kLevels[level].shown, survival,
                killsText, Mean(coins), goldPerMatch, capped, ToEarn(prices.firstWeapon, goldPerMatch, minutes).c_str(),
                ToEarn(prices.commonSet, goldPerMatch, minutes).c_str(),
                ToEarn(prices.legendary, goldPerMatch, minutes).c_str(), blockedText, behindText);
  }
  return 0;
}
