/*
 * Follows matches from outside the game by looking at the scene at the end of each frame. A game
 * master not seen before opens a match; while it runs, the fighter's tally, the memory peak and
 * signs of progress are kept up to date, and the visible game-over menu closes it. The running
 * match lives in open_ and moves to the finished list on closing, with its outcome filled in. A
 * match in which nothing changes for too long is logged and counted once, and the bot session
 * turns that count into a failing exit code.
 */
#include "harness/bot/match_watch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "combat/attack_system.h"
#include "combat/character_manager.h"
#include "combat/player.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/rich_text.h"
#include "match/game_master.h"
#include "match/game_over_menu.h"
#include "match/score.h"
#include "match/style_score.h"

namespace content::bot {

namespace {
// Reading /proc costs a little; memory is sampled this often.
constexpr std::int64_t kSampleFrames = 30;

std::string LabelText(const engine::Ref<engine::ui::RichText>& label) { return label ? label->text() : std::string(); }

std::string StateOf(const engine::Ref<engine::Animator>& anim) {
  return anim ? std::string(anim->GetCurrentStateInfo(0).name) : std::string("-");
}

// What a stalled match's fighters are doing, for the stall's log line.
std::string StallState(engine::Engine& engine) {
  // The text grows piece by piece through one fixed buffer; snprintf cuts a piece at 255
  // characters, but the number of pieces is not limited.
  std::string state;
  char part[256];
  if (CharacterManager* fighter = CharacterManager::Instance()) {
    const glm::vec3 at = fighter->transform()->position();
    // A fighter without a body is reported as standing still.
    const glm::vec2 v = fighter->rb ? fighter->rb->velocity() : glm::vec2(0.0f);
    const AttackSystem* attacks = AttackSystem::Instance();
    std::snprintf(part, sizeof part, "fighter at (%.2f, %.2f) moving (%.2f, %.2f), %s, %s, in \"%s\"", at.x, at.y, v.x,
                  v.y, fighter->enabled() ? "in control" : "control off",
                  attacks && attacks->inAir ? "in a jumping attack" : "on foot", StateOf(fighter->anim).c_str());
    state += part;
  }
  for (const Enemy* enemy : engine.FindObjectsOfType<Enemy>()) {
    const glm::vec3 at = enemy->transform()->position();
    std::snprintf(part, sizeof part, "; %s at (%.2f, %.2f) in \"%s\"%s%s", enemy->gameObject()->name().c_str(), at.x,
                  at.y, StateOf(enemy->anim).c_str(), enemy->isAttacking ? ", attacking" : "",
                  enemy->canAttack ? ", may attack" : "");
    state += part;
  }
  return state;
}
}  // namespace

MatchWatch& MatchWatch::Of(engine::Engine& engine) {
  // One watch serves the whole engine, so each caller sees the same list of matches and the same
  // stall count.
  if (auto* watch = engine.GetSystem<MatchWatch>()) return *watch;
  return *engine.AddSystem<MatchWatch>();
}

std::int64_t MatchWatch::framesInMatch(engine::Engine& engine) const {
  return inMatch() ? engine.time().frameCount() - open_.startFrame : 0;
}

long MatchWatch::ResidentKb() {
  // Stays 0 where the status file does not exist or cannot be opened, so a figure of 0 KB means
  // unknown.
  long kb = 0;
#ifdef __linux__
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "VmRSS:", 6) == 0) {
        // Skips the six characters of the label; strtol then passes over the blanks and stops at
        // the unit, so "VmRSS:   20480 kB" gives 20480.
        kb = std::strtol(line + 6, nullptr, 10);
        break;
      }
    std::fclose(status);
  }
#endif
  return kb;
}

void MatchWatch::EndFrame(engine::Engine& engine) {
  GameMaster* master = GameMaster::gm.get();
  const std::int64_t frame = engine.time().frameCount();
  // The master of a closed match is still the current one, so it does not open a second match. If
  // a new master appears while a match is still open, that match is dropped without entering the
  // finished list.
  if (master && master != current_.get() && !master->gameObject()->isTemplate()) {
    current_ = master;
    closed_ = false;
    open_ = Match{};
    open_.scene = engine.activeSceneName();
    open_.startFrame = frame;
    open_.peakResidentKb = ResidentKb();
    // Taken at once, so that the stall clock starts from the match's opening state and not from
    // the one before.
    progress_ = Measure(engine);
    progressTime_ = engine.time().time();
    progressFrame_ = frame;
    stallReported_ = false;
  }
  // Stands before the early return, so the minute lines go on between matches too.
  ReportMinute(engine);
  if (!inMatch()) return;
  WatchProgress(engine);
  // The fighter is gone by the game-over screen: his tally is read while he stands.
  if (const Player* fighter = engine.FindObjectOfType<Player>()) {
    open_.blows = fighter->blowsReceived;
    open_.blowsBlocked = fighter->blowsBlocked;
    open_.blowsFromBehind = fighter->blowsFromBehind;
  }
  if (frame % kSampleFrames == 0) {
    const long kb = ResidentKb();
    if (kb > open_.peakResidentKb) open_.peakResidentKb = kb;
  }
  // Comes last, so the closing frame's tally and memory sample still go into the match.
  if (current_->gameOverMenuUI && current_->gameOverMenuUI->activeInHierarchy()) Close(engine, *current_);
}

void MatchWatch::ReportMinute(engine::Engine& engine) {
  // Unscaled time: the minutes run on through pauses and slow motion.
  const auto minute = std::int64_t(engine.time().unscaledTime() / 60.0);
  if (minute <= reportedMinute_) return;
  reportedMinute_ = minute;
  char line[160];
  std::snprintf(line, sizeof line, "Minute %lld: %zu matches over, resident memory %ld KB",
                static_cast<long long>(minute), matches_.size(), ResidentKb());
  engine.log().Info(line);
}

MatchWatch::Progress MatchWatch::Measure(engine::Engine& engine) {
  Progress progress;
  for (const Enemy* enemy : engine.FindObjectsOfType<Enemy>()) {
    ++progress.enemies;
    // Health is summed over the enemies, so a blow to one of them changes the snapshot without
    // each being tracked. Positions are left out: fighters who merely move about make no progress.
    progress.enemyHealth += enemy->stats.curHealth();
  }
  if (const Player* fighter = engine.FindObjectOfType<Player>()) progress.fighterHealth = fighter->stats.curHealth();
  return progress;
}

void MatchWatch::WatchProgress(engine::Engine& engine) {
  const Progress now = Measure(engine);
  // Game time: a paused match stands still and is not stalled.
  const double time = engine.time().time();
  // A change in either direction counts, so a spawn or regained health restarts the clock as a
  // kill does.
  if (!(now == progress_)) {
    progress_ = now;
    progressTime_ = time;
    progressFrame_ = engine.time().frameCount();
    return;
  }
  if (stallReported_ || time - progressTime_ < kStallSeconds) return;
  // Cleared only when a new match opens, so a match that moves again and then stops again still
  // counts as one stall.
  stallReported_ = true;
  ++stalled_;
  char line[256];
  // The finished list does not hold the running match yet, hence the + 1 for its number.
  std::snprintf(line, sizeof line,
                "Match %zu in %s stalled: no kill, no spawn and no damage for %.0f seconds since frame %lld "
                "(%d enemies left)",
                matches_.size() + 1, open_.scene.c_str(), kStallSeconds, static_cast<long long>(progressFrame_),
                now.enemies);
  engine.log().Error(line + std::string(": ") + StallState(engine));
}

void MatchWatch::Close(engine::Engine& engine, GameMaster& master) {
  Match match = std::move(open_);
  // Counted from the frame the match opened: opened at frame 120 and over at 3720, it lasted 3600.
  match.outcome.frames = engine.time().frameCount() - match.startFrame;
  if (const Score* score = Score::Instance()) match.outcome.kills = score->FinalValue();
  if (const StyleScore* style = master.GetComponent<StyleScore>()) match.outcome.style = style->totalScore;
  match.outcome.coins = master.coinsCounter;
  // The labels' texts are kept beside the counted values, so what the screen showed can be
  // compared with them.
  if (const GameOverMenu* menu = master.gameOverMenuUI->GetComponent<GameOverMenu>()) {
    match.finalScoreText = LabelText(menu->finalScoreText);
    match.totalCoinsText = LabelText(menu->totalCoinsText);
    match.totalStyleText = LabelText(menu->totalStyleText);
  }
  const long kb = ResidentKb();
  if (kb > match.peakResidentKb) match.peakResidentKb = kb;
  // This peak spans the finished matches, while the match's own covers only its frames.
  if (match.peakResidentKb > peak_) peak_ = match.peakResidentKb;
  char line[256];
  std::snprintf(line, sizeof line, "Match %zu over in %s: kills %d, style %d, coins %d, %lld frames, peak memory %ld KB",
                matches_.size() + 1, match.scene.c_str(), match.outcome.kills, match.outcome.style,
                match.outcome.coins, static_cast<long long>(match.outcome.frames), match.peakResidentKb);
  engine.log().Info(line);
  // Moved only after the log line, which still reads from it.
  matches_.push_back(std::move(match));
  // The master stays the current one, closed, until the next arena brings a new one.
  open_ = Match{};
  closed_ = true;
}

}  // namespace content::bot
