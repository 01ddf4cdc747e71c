#include "engine/services/local_game_services.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/store/file_ops.h"
#include "engine/ui/text.h"
#include "engine/services/service_overlay.h"

namespace engine {

namespace {

constexpr glm::vec2 kPanelSize{900.0f, 860.0f};
constexpr float kRowHeight = 56.0f;

nlohmann::json ReadBoards(const std::string& path, Log& log) {
  if (path.empty()) return nlohmann::json::object();
  std::ifstream in(path, std::ios::binary);
  if (!in) return nlohmann::json::object();
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json boards = nlohmann::json::parse(text.str(), nullptr, false);
  if (!boards.is_object()) {
    log.Warning("Local leaderboard: " + path + " is damaged; starting with empty leaderboards");
    return nlohmann::json::object();
  }
  return boards;
}

std::vector<LeaderboardEntry> EntriesOf(const nlohmann::json& boards, const std::string& id) {
  std::vector<LeaderboardEntry> entries;
  const auto it = boards.find(id);
  if (it == boards.end() || !it->is_array()) return entries;
  for (const auto& row : *it)
    if (row.is_object() && row.value("score", nlohmann::json()).is_number_integer())
      entries.push_back({row.value("player", std::string()), row["score"].get<long>()});
  return entries;
}

}  // namespace

bool LocalGameServices::OfflineRequested(const std::vector<std::string>& arguments, const EnvironmentLookup& env) {
  if (std::find(arguments.begin(), arguments.end(), "--offline") != arguments.end()) return true;
  return env && env("STEELWAVE_OFFLINE") == "1";
}

LocalGameServices::Options LocalGameServices::ForDesktop(const std::string& dataDir,
                                                        const std::vector<std::string>& arguments,
                                                        const EnvironmentLookup& env) {
  Options options;
  options.leaderboardPath = dataDir.empty() ? std::string() : dataDir + "/" + kLeaderboardFile;
  options.failSignIn = OfflineRequested(arguments, env);
  return options;
}

LocalGameServices::LocalGameServices(Engine& engine, Options options) : engine_(&engine), options_(std::move(options)) {}

void LocalGameServices::Activate() {
  activated_ = true;
  authenticated_ = false;
}

void LocalGameServices::Authenticate(Answer answer) {
  if (!activated_) engine_->log().Warning("Local game services: sign-in asked before activation");
  Later(
      [this, answer = std::move(answer)](bool success) {
        authenticated_ = success;
        if (answer) answer(success);
      },
      activated_ && !options_.failSignIn);
}

void LocalGameServices::ReportScore(long score, const std::string& leaderboardId, Answer answer) {
  const bool stored = authenticated_ && !leaderboardId.empty() && Store(leaderboardId, {options_.playerName, score});
  Later(std::move(answer), stored);
}

std::vector<LeaderboardEntry> LocalGameServices::Entries(const std::string& leaderboardId) const {
  if (options_.leaderboardPath.empty()) return EntriesOf(memoryBoards_, leaderboardId);
  return EntriesOf(ReadBoards(options_.leaderboardPath, engine_->log()), leaderboardId);
}

bool LocalGameServices::Store(const std::string& leaderboardId, const LeaderboardEntry& entry) {
  nlohmann::json boards =
      options_.leaderboardPath.empty() ? memoryBoards_ : ReadBoards(options_.leaderboardPath, engine_->log());
  std::vector<LeaderboardEntry> entries = EntriesOf(boards, leaderboardId);
  entries.push_back(entry);
  // Stable, so an equal score stays below the one that was there first.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
  if (int(entries.size()) > options_.keptEntries) entries.resize(size_t(std::max(0, options_.keptEntries)));
  nlohmann::json rows = nlohmann::json::array();
  for (const LeaderboardEntry& e : entries) rows.push_back({{"player", e.player}, {"score", e.score}});
  boards[leaderboardId] = rows;
  if (options_.leaderboardPath.empty()) {
    memoryBoards_ = boards;
    return true;
  }
  std::string error;
  if (!WriteFileAtomically(options_.leaderboardPath, boards.dump(2), error)) {
    engine_->log().Warning("Local leaderboard: " + error);
    return false;
  }
  return true;
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  CloseLeaderboard();
  overlay::Screen screen = overlay::Open(*engine_, "LeaderboardScreen", kPanelSize);
  screen_ = screen.root;
  overlay::AddLabel(*engine_, "Title", screen.panel, {0.5f, 1.0f}, {0.0f, -30.0f}, {800.0f, 90.0f}, "Leaderboard",
                    64.0f);
  std::vector<LeaderboardEntry> entries = Entries(leaderboardId);
  if (entries.empty())
    overlay::AddLabel(*engine_, "Empty", screen.panel, {0.5f, 1.0f}, {0.0f, -160.0f}, {800.0f, kRowHeight},
                      "No scores yet", 40.0f);
  for (size_t i = 0; i < entries.size() && i < size_t(kShownEntries); ++i) {
    std::ostringstream row;
    row << (i + 1) << ".  " << entries[i].player << "  " << entries[i].score;
    overlay::AddLabel(*engine_, "Row" + std::to_string(i + 1), screen.panel, {0.5f, 1.0f},
                      {0.0f, -140.0f - kRowHeight * float(i)}, {800.0f, kRowHeight}, row.str(), 40.0f);
  }
  overlay::AddButton(*engine_, "Close", screen.panel, {0.5f, 0.0f}, {0.0f, 30.0f}, {320.0f, 100.0f}, "Close",
                     [this] { CloseLeaderboard(); });
}

void LocalGameServices::CloseLeaderboard() {
  if (screen_) engine_->Destroy(screen_.get());
  screen_ = nullptr;
}

void LocalGameServices::Later(Answer answer, bool success) {
  pending_.push_back({clock_ + options_.answerDelay, std::move(answer), success});
}

void LocalGameServices::Tick(Engine&, float unscaledSeconds) {
  clock_ += unscaledSeconds;
  // Answers may ask new questions; those wait for a later frame.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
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
