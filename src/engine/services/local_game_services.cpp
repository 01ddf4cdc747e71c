/*
 * Keeps leaderboards as one JSON object, mapping each board id to a list of rows, and answers
 * sign-ins and posted scores from a later tick instead of inside the call. A posted score goes
 * through Store: read the boards, pick out the readable rows, add the new one, reduce them with
 * BestRows and write the whole object back. The leaderboard screen goes through the same reading
 * and the same BestRows, so it follows the rules that storing does. Without a path these steps
 * work on memoryBoards_. A sign-in succeeds only after Activate, and scores are stored only once
 * that sign-in's answer has been delivered by Tick.
 */
#include "engine/services/local_game_services.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/store/file_ops.h"
#include "engine/ui/focus_scope.h"
#include "engine/store/json_limits.h"
#include "engine/ui/text.h"
#include "engine/services/service_overlay.h"

namespace engine {

namespace {

constexpr glm::vec2 kPanelSize{900.0f, 960.0f};
constexpr float kRowHeight = 52.0f;
constexpr float kRowWidth = 780.0f;
// 44 CSS pixels in a phone's browser, where the overlay draws at about 0.38.
constexpr float kCloseHeight = 124.0f;
// Offsets count down from the panel's top edge, so row i sits at -136 - 52 * i: the first at -136,
// the tenth at -604.
constexpr float kFirstRowTop = -136.0f;

// Far above what the kept rows of every board take; a larger file is taken for damaged.
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;
// What the boards read back may take written; the rest of the file is room for new rows.
constexpr std::size_t kMaxKeptBytes = kMaxFileBytes / 2;

// A leaderboard file as read: its boards, and whether anything in it had to be left out, so
// that it is kept aside before it is rewritten.
struct Boards {
  // An empty object rather than null, so a missing or unusable file still gives something a board
  // can be looked up in and added to.
  nlohmann::json boards = nlohmann::json::object();
  bool damaged = false;
};

// No path and no file both give empty boards that do not count as damaged, since that is the
// normal state before the first score. A file that is too large, unreadable or not an object also
// gives empty boards, but with the flag set, so that Store moves it aside before writing.
Boards ReadBoards(const std::string& path, Log& log) {
  Boards read;
  if (path.empty()) return read;
  std::string text;
  std::string problem;
  switch (ReadFileUpTo(path, kMaxFileBytes, text)) {
    case FileRead::Missing:
      return read;
    case FileRead::TooLarge:
      problem = "larger than " + std::to_string(kMaxFileBytes / 1024) + " KB";
      break;
    case FileRead::Unreadable:
      problem = "it cannot be read";
      break;
    case FileRead::Done: {
      nlohmann::json parsed;
      std::vector<LeftOutMember> leftOut;
      // Every board is written back laid out; together they must fit the file again.
      const auto everyBoard = [](std::string_view, const nlohmann::json&) { return true; };
      if (ReadJsonObjectWithin(text, parsed, leftOut, kMaxKeptBytes, everyBoard)) {
        read.boards = std::move(parsed);
        // Nothing was left out, so the file can be rewritten in place. Otherwise the boards that
        // could be read are still returned, with the flag telling Store to keep the old file.
        if (leftOut.empty()) return read;
        log.Warning("Local leaderboard: " + path + " is damaged (left out " + DescribeLeftOut(leftOut) +
                    "); keeping the other boards");
        read.damaged = true;
        return read;
      }
      problem = "not a JSON object";
      break;
    }
  }
  log.Warning("Local leaderboard: " + path + " is damaged (" + problem + "); starting with empty leaderboards");
  read.damaged = true;
  return read;
}

// A row the game wrote: a string "player" and an integer "score"; anything else is foreign.
bool ReadRow(const nlohmann::json& row, LeaderboardEntry& entry) {
  if (!row.is_object()) return false;
  const auto player = row.find("player");
  const auto score = row.find("score");
  if (player == row.end() || !player->is_string() || score == row.end() || !score->is_number_integer())
    return false;
  // A JSON integer may be larger than a long can hold. With a 64-bit long, 9223372036854775808 is
  // one past the maximum and would come out of the conversion negative, so such a row is refused
  // instead.
  if (score->is_number_unsigned() && score->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<long>::max()))
    return false;
  entry = {player->get<std::string>(), score->get<long>()};
  return true;
}

// The readable rows of one board; sets `damaged` when rows (or the whole board) had to be left out.
std::vector<LeaderboardEntry> EntriesOf(const nlohmann::json& boards, const std::string& id, Log& log,
                                        bool& damaged) {
  // A board that is not there yet is simply empty and leaves `damaged` alone. The flag is only
  // ever raised here, so damage already found by ReadBoards stays noted.
  std::vector<LeaderboardEntry> entries;
  const auto it = boards.find(id);
  if (it == boards.end()) return entries;
  if (!it->is_array()) {
    log.Warning("Local leaderboard: the board '" + id + "' is not a list of rows; it starts empty");
    damaged = true;
    return entries;
  }
  // Bad rows are counted and reported in one log line for the board, not one line each.
  int skipped = 0;
  for (const auto& row : *it) {
    LeaderboardEntry entry;
    if (ReadRow(row, entry))
      entries.push_back(std::move(entry));
    else
      ++skipped;
  }
  if (skipped > 0) {
    log.Warning("Local leaderboard: skipped " + std::to_string(skipped) + " damaged or foreign row" +
                (skipped == 1 ? "" : "s") + " of the board '" + id + "'");
    damaged = true;
  }
  return entries;
}

}  // namespace

// Either source is enough. Only the exact value "1" counts in the environment, and an empty lookup
// function is tested before it is called.
bool LocalGameServices::OfflineRequested(const std::vector<std::string>& arguments, const EnvironmentLookup& env) {
  if (std::find(arguments.begin(), arguments.end(), "--offline") != arguments.end()) return true;
  return env && env("STEELWAVE_OFFLINE") == "1";
}

LocalGameServices::Options LocalGameServices::ForDataFolder(const std::string& dataDir,
                                                        const std::vector<std::string>& arguments,
                                                        const EnvironmentLookup& env) {
  Options options;
  // An empty folder must give an empty path, which selects memory-only boards; joining it
  // regardless would point at the root of the file system.
  options.leaderboardPath = dataDir.empty() ? std::string() : dataDir + "/" + kLeaderboardFile;
  options.failSignIn = OfflineRequested(arguments, env);
  // Zero still means the next Tick, as Later never answers inside the call.
  options.signInDelay = 0.0f;
  return options;
}

LocalGameServices::LocalGameServices(Engine& engine, Options options) : engine_(&engine), options_(std::move(options)) {
  if (!options_.leaderboardPath.empty()) RemoveLeftoverTemporaries(options_.leaderboardPath);
}

// Activating again also drops an earlier sign-in, so scores are refused until another one
// succeeds.
void LocalGameServices::Activate() {
  activated_ = true;
  authenticated_ = false;
}

// Success is decided when the question is asked, but authenticated_ changes only when the answer
// is delivered; a score reported in between is not stored. Asking before Activate still gets an
// answer, which is false.
void LocalGameServices::Authenticate(Answer answer) {
  if (!activated_) engine_->log().Warning("Local game services: sign-in asked before activation");
  Later(
      [this, answer = std::move(answer)](bool success) {
        authenticated_ = success;
        if (answer) answer(success);
      },
      activated_ && !options_.failSignIn, options_.signInDelay);
}

// The score is stored at once and only the answer waits. A true answer means the boards were kept,
// not that the score made the list: one below the player's best is dropped by BestRows and still
// answered with true.
void LocalGameServices::ReportScore(long score, const std::string& leaderboardId, Answer answer) {
  const bool stored = authenticated_ && !leaderboardId.empty() && Store(leaderboardId, {options_.playerName, score});
  Later(std::move(answer), stored, options_.answerDelay);
}

// Reads the file again on each call, so there is no cached copy to keep in step. The damage flag
// goes unused here because reading moves nothing aside; only Store does that.
std::vector<LeaderboardEntry> LocalGameServices::Entries(const std::string& leaderboardId) const {
  Boards read = options_.leaderboardPath.empty() ? Boards{memoryBoards_}
                                                 : ReadBoards(options_.leaderboardPath, engine_->log());
  return BestRows(EntriesOf(read.boards, leaderboardId, engine_->log(), read.damaged));
}

std::vector<LeaderboardEntry> LocalGameServices::BestRows(std::vector<LeaderboardEntry> rows) {
  // Stable, so an equal score stays below the one that was there first.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
  // With the rows in falling order, the first one met for a player is that player's best. For
  // example A 50, B 70, A 90, C 0 sorts to A 90, B 70, A 50, C 0 and leaves A 90, B 70.
  std::vector<LeaderboardEntry> best;
  for (LeaderboardEntry& row : rows) {
    // Sorted order makes the first score of zero or less the end of the useful rows.
    if (row.score <= 0) break;
    const bool seen = std::any_of(best.begin(), best.end(),
                                  [&row](const LeaderboardEntry& kept) { return kept.player == row.player; });
    if (!seen) best.push_back(std::move(row));
  }
  return best;
}

// Reads, changes and rewrites the whole object, so the other boards are carried over with the new
// rows. Returns false when the score could not be kept.
bool LocalGameServices::Store(const std::string& leaderboardId, const LeaderboardEntry& entry) {
  Boards read = options_.leaderboardPath.empty() ? Boards{memoryBoards_}
                                                 : ReadBoards(options_.leaderboardPath, engine_->log());
  std::vector<LeaderboardEntry> entries = EntriesOf(read.boards, leaderboardId, engine_->log(), read.damaged);
  entries.push_back(entry);
  entries = BestRows(std::move(entries));
  // Cut only after BestRows, so a player's second row cannot take a place from someone else. With
  // 20 kept, a 21st player's lowest row falls off. A negative limit is raised to 0, as converting
  // it to size_t would ask for a huge list.
  if (int(entries.size()) > options_.keptEntries) entries.resize(size_t(std::max(0, options_.keptEntries)));
  nlohmann::json rows = nlohmann::json::array();
  for (const LeaderboardEntry& e : entries) rows.push_back({{"player", e.player}, {"score", e.score}});
  read.boards[leaderboardId] = rows;
  if (options_.leaderboardPath.empty()) {
    memoryBoards_ = read.boards;
    return true;
  }
  // The flag may come from the file as a whole or from rows of this board. If the old file cannot
  // be moved, the score is given up so that what could not be read is not overwritten.
  if (read.damaged && !MoveDamagedFileAside()) return false;
  std::string error;
  // The replace handler turns invalid UTF-8 in a player name into a replacement character; the
  // default handler would throw.
  const std::string text = read.boards.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  // ReadBoards rejects a file above this same limit, so writing one would make the next read start
  // with empty boards.
  if (text.size() > kMaxFileBytes) {
    engine_->log().Warning("Local leaderboard: the boards would take " + std::to_string(text.size() / 1024) +
                           " KB, more than the file may hold; the score is not stored and the file is kept");
    return false;
  }
  if (!WriteFileAtomically(options_.leaderboardPath, text, error)) {
    engine_->log().Warning("Local leaderboard: " + error);
    return false;
  }
  // Called only after the write has succeeded, so a listener that copies the file finds the new
  // score in it.
  if (options_.stored) options_.stored();
  return true;
}

bool LocalGameServices::MoveDamagedFileAside() {
  const std::string aside = MoveAsideAsDamaged(options_.leaderboardPath);
  if (aside.empty()) {
    engine_->log().Warning("Local leaderboard: " + options_.leaderboardPath +
                           " could not be moved aside; the score is not stored over it");
    return false;
  }
  engine_->log().Warning("Local leaderboard: moved the damaged " + options_.leaderboardPath + " to " + aside);
  return true;
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  // An earlier screen goes first, because screen_ can refer to only one.
  CloseLeaderboard();
  overlay::Screen screen = overlay::Open(*engine_, "LeaderboardScreen", kPanelSize);
  screen_ = screen.root;
  overlay::AddTitle(*engine_, screen.panel, {0.0f, -30.0f}, {800.0f, 90.0f}, "Leaderboard", 64.0f);
  const std::vector<LeaderboardEntry> entries = Entries(leaderboardId);
  if (entries.empty())
    overlay::AddLabel(*engine_, "Empty", screen.panel, {0.5f, 1.0f}, {0.0f, -160.0f}, {800.0f, kRowHeight},
                      "No scores yet", 40.0f);
  // Searched among all entries, not just the ones shown: a player ranked 12th has no marked row
  // but still gets the line with "#12" below the list.
  const auto own = std::find_if(entries.begin(), entries.end(),
                                [this](const LeaderboardEntry& e) { return e.player == options_.playerName; });
  const size_t shown = std::min(entries.size(), size_t(kShownEntries));
  for (size_t i = 0; i < shown; ++i) {
    const glm::vec2 at{0.0f, kFirstRowTop - kRowHeight * float(i)};
    if (entries.begin() + std::ptrdiff_t(i) == own)
      overlay::AddHighlight(*engine_, "OwnRow", screen.panel, {0.5f, 1.0f}, at, {kRowWidth, kRowHeight});
    std::ostringstream row;
    row << (i + 1) << ".  " << entries[i].player << "  " << entries[i].score;
    overlay::AddLabel(*engine_, "Row" + std::to_string(i + 1), screen.panel, {0.5f, 1.0f}, at,
                      {kRowWidth, kRowHeight}, row.str(), 40.0f);
  }
  if (own != entries.end()) {
    std::ostringstream best;
    best << "Your best: " << own->score << "  (#" << (own - entries.begin() + 1) << ")";
    // Sits one row below the last one shown, with a gap of 16: after three rows that is -136 - 156
    // - 16 = -308.
    ui::Text* line = overlay::AddLabel(*engine_, "OwnBest", screen.panel, {0.5f, 1.0f},
                                       {0.0f, kFirstRowTop - kRowHeight * float(shown) - 16.0f},
                                       {kRowWidth, kRowHeight}, best.str(), 40.0f);
    line->color(overlay::LookOf(*engine_).accent);
  }
  overlay::AddButton(*engine_, "Close", screen.panel, {0.5f, 0.0f}, {0.0f, 36.0f}, {360.0f, kCloseHeight}, "Close",
                     [this] { CloseLeaderboard(); });
  // Going back closes the screen the same way the button does.
  screen.scope->onBack().AddListener([this] { CloseLeaderboard(); });
}

// Clearing the reference makes a second call do nothing.
void LocalGameServices::CloseLeaderboard() {
  if (screen_) engine_->Destroy(screen_.get());
  screen_ = nullptr;
}

// The due moment is on the clock that Tick advances: asked at 2.0 with a delay of 0.4, the answer
// comes in the first tick that reaches 2.4.
void LocalGameServices::Later(Answer answer, bool success, float delay) {
  pending_.push_back({clock_ + delay, std::move(answer), success});
}

void LocalGameServices::Tick(Engine&, float unscaledSeconds) {
  clock_ += unscaledSeconds;
  // Answers may ask new questions; those wait for a later frame.
  std::vector<Pending> due;
  // Due answers are moved out before any is called, because an answer that calls Later would
  // change pending_ during this loop. Answers due in the same tick keep the order they were asked
  // in.
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The small tolerance keeps rounding in the summed frame times from pushing an answer one
    // frame later.
    if (it->at <= clock_ + 1e-6) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due)
    if (p.answer) p.answer(p.success);
}

}  // namespace engine
