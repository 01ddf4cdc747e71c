/*
 * Follows each GameMaster from its first seen frame to its game-over screen and keeps a result per
 * finished match. EndFrame drives everything: it opens a record when a new master appears, samples
 * memory while the match runs, and calls Close once the game-over menu is active. Close moves the
 * open record into the finished list and sets the closed flag, which keeps later frames from
 * recording the same screen again.
 */
#include "content/bot/match_watch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
}  // namespace

// Creates the watch on first use, so callers on one engine share the same instance.
MatchWatch& MatchWatch::Of(engine::Engine& engine) {
  if (auto* watch = engine.GetSystem<MatchWatch>()) return *watch;
  return *engine.AddSystem<MatchWatch>();
}

std::int64_t MatchWatch::framesInMatch(engine::Engine& engine) const {
  return inMatch() ? engine.time().frameCount() - open_.startFrame : 0;
}

long MatchWatch::ResidentKb() {
  long kb = 0;
#ifdef __linux__
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status))
      if (std::strncmp(line, "VmRSS:", 6) == 0) {
        // The label is 6 characters long; strtol skips the blanks after it and stops at the unit,
        // so "VmRSS:   51200 kB" gives 51200.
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
  // Templates are skipped because they are not a running match. A master that replaces one still
  // in play discards the unfinished record, which never reaches the finished list.
  if (master && master != current_.get() && !master->gameObject()->isTemplate()) {
    current_ = master;
    closed_ = false;
    open_ = Match{};
    open_.scene = engine.activeSceneName();
    open_.startFrame = frame;
    // Sampled at once because the periodic check follows the engine's frame count, not the match's
    // start: a match opened on frame 31 is next sampled on frame 60.
    open_.peakResidentKb = ResidentKb();
  }
  if (!inMatch()) return;
  if (frame % kSampleFrames == 0) {
    const long kb = ResidentKb();
    if (kb > open_.peakResidentKb) open_.peakResidentKb = kb;
  }
  if (current_->gameOverMenuUI && current_->gameOverMenuUI->activeInHierarchy()) Close(engine, *current_);
}

// Expects a live game-over menu object, which EndFrame has checked. Missing score, style or menu
// components leave their fields at the defaults.
void MatchWatch::Close(engine::Engine& engine, GameMaster& master) {
  Match match = std::move(open_);
  match.outcome.frames = engine.time().frameCount() - match.startFrame;
  if (const Score* score = Score::Instance()) match.outcome.kills = score->FinalValue();
  if (const StyleScore* style = master.GetComponent<StyleScore>()) match.outcome.style = style->totalScore;
  match.outcome.coins = master.coinsCounter;
  if (const GameOverMenu* menu = master.gameOverMenuUI->GetComponent<GameOverMenu>()) {
    match.finalScoreText = LabelText(menu->finalScoreText);
    match.totalCoinsText = LabelText(menu->totalCoinsText);
    match.totalStyleText = LabelText(menu->totalStyleText);
  }
  const long kb = ResidentKb();
  if (kb > match.peakResidentKb) match.peakResidentKb = kb;
  // The overall peak takes in a match only here, so it does not cover one still running.
  if (match.peakResidentKb > peak_) peak_ = match.peakResidentKb;
  char line[256];
  // The number is the list size plus one because the match is appended after this line; snprintf
  // cuts a long scene name to fit the buffer.
  std::snprintf(line, sizeof line, "Match %zu over in %s: kills %d, style %d, coins %d, %lld frames, peak memory %ld KB",
                matches_.size() + 1, match.scene.c_str(), match.outcome.kills, match.outcome.style,
                match.outcome.coins, static_cast<long long>(match.outcome.frames), match.peakResidentKb);
  engine.log().Info(line);
  matches_.push_back(std::move(match));
  // The master stays the current one, closed, until the next arena brings a new one.
  open_ = Match{};
  closed_ = true;
}

}  // namespace content::bot
