#pragma once
// Everything the server keeps, behind one interface: players (only a salted hash of each secret),
// submissions with their replays (also the refused ones, kept for inspection), the verification
// queue and the board of best verified scores. SqlStore is the implementation over either
// database engine; its schema is migrated when it opens.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/database.h"

namespace server {

struct PlayerRecord {
  std::string id;
  std::string name;
  std::string nameKey;
  std::string salt;        // hex
  std::string secretHash;  // hex of SHA-256(salt bytes + secret)
};

struct ClaimedResult {
  std::int64_t kills = 0;
  std::int64_t style = 0;
  std::int64_t coins = 0;
  std::int64_t frames = 0;
  bool operator==(const ClaimedResult&) const = default;
};

enum class SubmissionStatus { Pending, Verifying, Verified, Refused };
const char* StatusName(SubmissionStatus status);

struct NewSubmission {
  std::string id;
  std::string playerId;
  std::string address;
  std::string buildId;
  std::string arena;
  ClaimedResult claimed;
  std::string replay;  // the recording's JSON text
  std::int64_t createdMs = 0;
};

struct SubmissionState {
  std::string id;
  std::string playerId;
  SubmissionStatus status = SubmissionStatus::Pending;
  std::string reason;
  std::int64_t score = 0;
};

// A submission taken from the queue by one worker.
struct QueuedJob {
  std::int64_t row = 0;
  std::string id;
  std::string playerId;
  std::string buildId;
  std::string arena;
  ClaimedResult claimed;
  std::string replay;
  int attempts = 0;  // this claim included
};

struct Verdict {
  bool accepted = false;
  std::string reason;  // why it was refused
  std::optional<ClaimedResult> replayed;
  std::int64_t verifyMicros = 0;
};

struct BoardRow {
  std::int64_t rank = 0;
  std::string name;
  std::int64_t score = 0;
  std::string playerId;
};

struct BoardMe {
  std::optional<std::int64_t> rank;  // none while the player has no verified score here
  std::int64_t score = 0;
  std::int64_t pending = 0;
};

struct Board {
  std::string arena;
  std::vector<BoardRow> top;
  std::optional<BoardMe> me;
  std::vector<BoardRow> around;
};

struct StoreCounts {
  std::int64_t players = 0;
  std::int64_t pending = 0;
  std::int64_t verifying = 0;
  std::int64_t verified = 0;
  std::int64_t refused = 0;
};

// The board that ranks every player's best over all arenas.
inline constexpr const char* kAllArenas = "all";

class Store {
 public:
  virtual ~Store() = default;

  enum class Created { Yes, IdTaken, NameTaken };
  virtual Created CreatePlayer(const PlayerRecord& player, const std::string& address, std::int64_t nowMs) = 0;
  virtual std::optional<PlayerRecord> FindPlayer(const std::string& id) = 0;
  enum class Renamed { Yes, NameTaken, NoPlayer };
  virtual Renamed RenamePlayer(const std::string& id, const std::string& name, const std::string& nameKey) = 0;

  virtual void AddSubmission(const NewSubmission& submission) = 0;
  virtual std::optional<SubmissionState> FindSubmission(const std::string& id) = 0;
  // Submissions since that time by the player, and from the address.
  virtual std::int64_t SubmissionsByPlayerSince(const std::string& playerId, std::int64_t sinceMs) = 0;
  virtual std::int64_t SubmissionsFromAddressSince(const std::string& address, std::int64_t sinceMs) = 0;

  // Takes the oldest pending submission for this worker, or none. A claim older than `leaseMs`
  // whose worker never finished (it died) is pending again.
  virtual std::optional<QueuedJob> ClaimNext(const std::string& worker, std::int64_t nowMs, std::int64_t leaseMs) = 0;
  // Settles a claimed submission; an accepted one becomes the player's best on its arena and on
  // the overall board when it beats the best there.
  virtual void Finish(const QueuedJob& job, const Verdict& verdict, std::int64_t nowMs) = 0;

  // `top` rows from the best; the player's rank and up to `aroundEach` rows on each side.
  virtual Board ReadBoard(const std::string& arena, int top, const std::string& playerId, int aroundEach) = 0;
  virtual StoreCounts Counts() = 0;

  // Bulk loading for the benchmark: `count` players, each made by `make` with a verified best on
  // the arena, in one transaction.
  using MakePlayer = std::function<void(std::int64_t index, PlayerRecord& player, std::int64_t& score)>;
  virtual void LoadVerifiedBests(std::int64_t count, const MakePlayer& make, const std::string& arena,
                                 std::int64_t nowMs) = 0;
};

// The schema version a fresh database is migrated to.
int LatestSchemaVersion();

// Opens the store over the database, applying every migration it lacks up to `version` (tests
// stop earlier to migrate a database that holds data).
std::unique_ptr<Store> OpenStore(std::unique_ptr<Database> database, int version = LatestSchemaVersion());

}  // namespace server
