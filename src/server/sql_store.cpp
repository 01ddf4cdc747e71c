// The store over either database engine: one set of statements (`?` parameters only), the schema
// as numbered migrations applied in order when the store opens.

#include <string>
#include <utility>

#include "server/store.h"

namespace server {

namespace {

// Each migration runs once, in order, inside the transaction that records it. `{ROWID}` is the
// engine's own growing primary key.
struct Migration {
  // Migrate compares this with the highest recorded version, so a number that has been applied to
  // a database must keep its meaning.
  int version;
  const char* script;
};

// Entries stay in ascending version order: LatestSchemaVersion reads the last one, and Migrate
// runs them as they stand. A script already recorded in a database is not run there again, so a
// schema change belongs in a new entry at the end, not in an edit of an old one.
constexpr Migration kMigrations[] = {
    {1, R"(
CREATE TABLE players (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  salt TEXT NOT NULL,
  secret_hash TEXT NOT NULL,
  created_ms BIGINT NOT NULL,
  created_address TEXT NOT NULL
);
CREATE TABLE submissions (
  row_id {ROWID},
  id TEXT NOT NULL UNIQUE,
  player_id TEXT NOT NULL REFERENCES players (id),
  address TEXT NOT NULL,
  build_id TEXT NOT NULL,
  arena TEXT NOT NULL,
  claimed_kills BIGINT NOT NULL,
  claimed_style BIGINT NOT NULL,
  claimed_coins BIGINT NOT NULL,
  claimed_frames BIGINT NOT NULL,
  replay TEXT NOT NULL,
  status TEXT NOT NULL,
  reason TEXT,
  attempts INTEGER NOT NULL DEFAULT 0,
  worker TEXT,
  claimed_ms BIGINT,
  finished_ms BIGINT,
  verify_micros BIGINT,
  replayed_kills BIGINT,
  replayed_style BIGINT,
  replayed_coins BIGINT,
  replayed_frames BIGINT,
  created_ms BIGINT NOT NULL
);
CREATE INDEX submissions_queue ON submissions (status, row_id);
CREATE INDEX submissions_by_player ON submissions (player_id, created_ms);
CREATE INDEX submissions_by_address ON submissions (address, created_ms);
CREATE TABLE best_scores (
  player_id TEXT NOT NULL REFERENCES players (id),
  arena TEXT NOT NULL,
  score BIGINT NOT NULL,
  tiebreak BIGINT NOT NULL,
  submission_row BIGINT NOT NULL,
  achieved_ms BIGINT NOT NULL,
  PRIMARY KEY (player_id, arena)
);
CREATE INDEX best_scores_rank ON best_scores (arena, score, tiebreak);
)"},
    // How many players hold each best score on each board: a rank is one more than the players
    // above, summed over the few distinct scores instead of counted over every row.
    {2, R"(
CREATE TABLE best_score_counts (
  arena TEXT NOT NULL,
  score BIGINT NOT NULL,
  players BIGINT NOT NULL,
  PRIMARY KEY (arena, score)
);
INSERT INTO best_score_counts (arena, score, players) SELECT arena, score, count(*) FROM best_scores GROUP BY arena, score;
)"},
};

// Turns a migration script into the engine's own SQL by filling in the row id type; the rest of
// the script has to be valid in both SQLite and PostgreSQL.
std::string ForDialect(std::string script, SqlDialect dialect) {
  const std::string rowid =
      dialect == SqlDialect::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
  // The search restarts from the beginning after each replacement and ends because neither
  // replacement text contains the marker. The 7 is the marker's length, braces included.
  for (std::size_t at = script.find("{ROWID}"); at != std::string::npos; at = script.find("{ROWID}"))
    script.replace(at, 7, rowid);
  return script;
}

// Reads the status text as the table stores it. Text that matches none of the three names counts
// as Pending. StatusName is not the inverse, since it gives Verifying the name of Pending.
SubmissionStatus StatusOf(const std::string& name) {
  if (name == "verifying") return SubmissionStatus::Verifying;
  if (name == "verified") return SubmissionStatus::Verified;
  if (name == "refused") return SubmissionStatus::Refused;
  return SubmissionStatus::Pending;
}

// Best rows rank by score, higher first, then by tiebreak, higher first (the earlier submission).
constexpr const char* kBoardColumns =
    "SELECT b.player_id, p.name, b.score, b.tiebreak FROM best_scores b JOIN players p ON p.id = b.player_id ";

// The cell numbers follow the column order of kBoardColumns: 0 player id, 1 name, 2 score, 3
// tiebreak. Changing that SELECT list means changing these and the Int(2) reads in ReadBoard.
BoardRow RowOf(const SqlRow& r, std::int64_t rank) { return {rank, r.Text(1), r.Int(2), r.Text(0)}; }

// The database handle is the store's only state. Work of several statements runs in a Transaction
// callback that returns nothing, so each method declares its result outside, fills it by reference
// and returns it once the transaction has ended.
class SqlStore : public Store {
 public:
  // Migrating in the constructor means that a failed migration throws before there is a store to
  // use.
  SqlStore(std::unique_ptr<Database> db, int version) : db_(std::move(db)) { Migrate(version); }

  Created CreatePlayer(const PlayerRecord& p, const std::string& address, std::int64_t nowMs) override {
    // Starts as Yes and is changed only by a look-up that finds a row or by a conflict. The id is
    // checked first, so a player whose id and name are both taken gets IdTaken. An early return
    // from the callback ends the transaction normally with nothing written.
    Created created = Created::Yes;
    try {
      db_->Transaction(true, [&](SqlConnection& c) {
      if (!c.Query("SELECT 1 FROM players WHERE id = ?", {p.id}).empty()) {
        created = Created::IdTaken;
        return;
      }
      if (!c.Query("SELECT 1 FROM players WHERE name_key = ?", {p.nameKey}).empty()) {
        created = Created::NameTaken;
        return;
      }
      c.Query("INSERT INTO players (id, name, name_key, salt, secret_hash, created_ms, created_address) "
              "VALUES (?, ?, ?, ?, ?, ?, ?)",
              {p.id, p.name, p.nameKey, p.salt, p.secretHash, nowMs, address});
      });
    } catch (const SqlError& error) {
      // Another sign-in took the same default name between the look-up and the insert.
      if (!error.conflict()) throw;
      created = Created::NameTaken;
    }
    return created;
  }

  std::optional<PlayerRecord> FindPlayer(const std::string& id) override {
    const SqlRows rows = db_->Query("SELECT id, name, name_key, salt, secret_hash FROM players WHERE id = ?", {id});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows.front();
    return PlayerRecord{r.Text(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4)};
  }

  Renamed RenamePlayer(const std::string& id, const std::string& name, const std::string& nameKey) override {
    Renamed renamed = Renamed::Yes;
    try {
      db_->Transaction(true, [&](SqlConnection& c) {
        // The holder of the name may be the player themselves, as when the new name has the same
        // key as the old one; only another player's row refuses the rename.
        const SqlRows holder = c.Query("SELECT id FROM players WHERE name_key = ?", {nameKey});
        if (!holder.empty() && holder.front().Text(0) != id) {
          renamed = Renamed::NameTaken;
          return;
        }
        // RETURNING gives back one row for each row updated, so an empty result means that no
        // player has this id.
        if (c.Query("UPDATE players SET name = ?, name_key = ? WHERE id = ? RETURNING id", {name, nameKey, id}).empty())
          renamed = Renamed::NoPlayer;
      });
    } catch (const SqlError& error) {
      // Another rename took the name between the look-up and the update.
      if (!error.conflict()) throw;
      renamed = Renamed::NameTaken;
    }
    return renamed;
  }

  void AddSubmission(const NewSubmission& s) override {
    db_->Query("INSERT INTO submissions (id, player_id, address, build_id, arena, claimed_kills, claimed_style, "
               "claimed_coins, claimed_frames, replay, status, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "'pending', ?)",
               {s.id, s.playerId, s.address, s.buildId, s.arena, s.claimed.kills, s.claimed.style, s.claimed.coins,
                s.claimed.frames, s.replay, s.createdMs});
  }

  std::optional<SubmissionState> FindSubmission(const std::string& id) override {
    const SqlRows rows =
        db_->Query("SELECT id, player_id, status, reason, claimed_kills FROM submissions WHERE id = ?", {id});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows.front();
    // The score is the claimed kills, whatever the status, so it is there before verification and
    // also for a refused submission. A NULL reason, as on pending and verified rows, becomes an
    // empty string.
    return SubmissionState{r.Text(0), r.Text(1), StatusOf(r.Text(2)), r.IsNull(3) ? std::string() : r.Text(3), r.Int(4)};
  }

  std::int64_t SubmissionsByPlayerSince(const std::string& playerId, std::int64_t sinceMs) override {
    // The bound is exclusive: a submission made exactly at sinceMs is not counted. count(*) yields
    // one row even when nothing matches, so front() has a row to read. Submissions of every status
    // count, refused ones too.
    return db_->Query("SELECT count(*) FROM submissions WHERE player_id = ? AND created_ms > ?", {playerId, sinceMs})
        .front()
        .Int(0);
  }

  std::int64_t SubmissionsFromAddressSince(const std::string& address, std::int64_t sinceMs) override {
    return db_->Query("SELECT count(*) FROM submissions WHERE address = ? AND created_ms > ?", {address, sinceMs})
        .front()
        .Int(0);
  }

  std::optional<QueuedJob> ClaimNext(const std::string& worker, std::int64_t nowMs, std::int64_t leaseMs) override {
    // Several workers, on several machines, claim at once: PostgreSQL skips rows another
    // transaction holds; SQLite's write lock lets one statement claim at a time.
    const std::string pick = db_->dialect() == SqlDialect::Postgres
                                 ? "SELECT row_id FROM submissions WHERE status = 'pending' ORDER BY row_id LIMIT 1 "
                                   "FOR UPDATE SKIP LOCKED"
                                 : "SELECT row_id FROM submissions WHERE status = 'pending' ORDER BY row_id LIMIT 1";
    // Stays empty when nothing is pending. It is returned only after Transaction has come back, so
    // a worker does not start on a claim whose transaction failed.
    std::optional<QueuedJob> job;
    db_->Transaction(true, [&](SqlConnection& c) {
      // Expired claims go back to pending before the pick, so this same call can take one. With
      // nowMs 100000 and leaseMs 60000, a claim from 39999 is released and one from 40000 is kept.
      // Released rows keep their row_id and so come before newer submissions.
      c.Query("UPDATE submissions SET status = 'pending' WHERE status = 'verifying' AND claimed_ms < ?",
              {nowMs - leaseMs});
      // Choosing the row and marking it happen in one statement. The inner SELECT has no
      // parameters of its own, so worker and nowMs remain the only two. RETURNING shows the row
      // after the update, which is why attempts already includes this claim.
      const SqlRows rows = c.Query(
          "UPDATE submissions SET status = 'verifying', worker = ?, claimed_ms = ?, attempts = attempts + 1 "
          "WHERE row_id = (" + pick + ") RETURNING row_id, id, player_id, build_id, arena, claimed_kills, "
          "claimed_style, claimed_coins, claimed_frames, replay, attempts",
          {worker, nowMs});
      if (rows.empty()) return;
      const SqlRow& r = rows.front();
      job = QueuedJob{r.Int(0),  r.Text(1), r.Text(2), r.Text(3), r.Text(4), {r.Int(5), r.Int(6), r.Int(7), r.Int(8)},
                      r.Text(9), int(r.Int(10))};
    });
    return job;
  }

  void Finish(const QueuedJob& job, const Verdict& v, std::int64_t nowMs) override {
    // Four NULLs stand in when the verdict carries no replayed result, which keeps "not replayed"
    // apart from a replay that counted zero.
    std::vector<SqlValue> replayed(4, nullptr);
    if (v.replayed) replayed = {v.replayed->kills, v.replayed->style, v.replayed->coins, v.replayed->frames};
    db_->Transaction(true, [&](SqlConnection& c) {
      // The status condition lets a submission be settled once: the first Finish moves the row out
      // of 'verifying', and a later one for the same row matches nothing. The empty RETURNING
      // result then stops it from touching the boards.
      const SqlRows updated = c.Query(
          "UPDATE submissions SET status = ?, reason = ?, finished_ms = ?, verify_micros = ?, replayed_kills = ?, "
          "replayed_style = ?, replayed_coins = ?, replayed_frames = ? WHERE row_id = ? AND status = 'verifying' "
          "RETURNING row_id",
          {std::string(v.accepted ? "verified" : "refused"), v.accepted ? SqlValue(nullptr) : SqlValue(v.reason), nowMs,
           v.verifyMicros, replayed[0], replayed[1], replayed[2], replayed[3], job.row});
      // Settled already (its lease ran out and another worker finished it first).
      if (updated.empty() || !v.accepted) return;
      // One player's verdicts settle one after another, so each best is counted once.
      if (db_->dialect() == SqlDialect::Postgres) c.Query("SELECT pg_advisory_xact_lock(hashtext(?))", {job.playerId});
      // An accepted submission competes twice, on its arena's board and on the overall one, and
      // each is decided separately. A player with 60 kills in one arena and a new 50 in another
      // improves the second arena's best but not the overall one.
      for (const std::string& arena : {job.arena, std::string(kAllArenas)}) {
        // The old best has to be read before the upsert overwrites it, because its score names the
        // count row to lower further down.
        const SqlRows old = c.Query("SELECT score FROM best_scores WHERE player_id = ? AND arena = ?", {job.playerId, arena});
        // An equal score changes nothing, so the player keeps the row, the tiebreak and the date
        // of the submission that reached it first.
        if (!old.empty() && old.front().Int(0) >= job.claimed.kills) continue;
        // The tiebreak is the negated row id, so that higher first means earlier first: row 12
        // gives -12, which ranks above row 40's -40 at the same score.
        c.Query("INSERT INTO best_scores (player_id, arena, score, tiebreak, submission_row, achieved_ms) "
                "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (player_id, arena) DO UPDATE SET score = excluded.score, "
                "tiebreak = excluded.tiebreak, submission_row = excluded.submission_row, achieved_ms = "
                "excluded.achieved_ms",
                {job.playerId, arena, job.claimed.kills, -job.row, job.row, nowMs});
        // Moves the player from one score's count to the other's. A best rising from 40 to 55
        // takes one from the count at 40 and adds one at 55; a first best only adds. A count that
        // falls to 0 keeps its row, which adds nothing to a sum. Ranks are right only while these
        // counts match best_scores, so both tables change in the same transaction.
        if (!old.empty())
          c.Query("UPDATE best_score_counts SET players = players - 1 WHERE arena = ? AND score = ?",
                  {arena, old.front().Int(0)});
        c.Query("INSERT INTO best_score_counts (arena, score, players) VALUES (?, ?, 1) ON CONFLICT (arena, score) "
                "DO UPDATE SET players = best_score_counts.players + 1",
                {arena, job.claimed.kills});
      }
    });
  }

  // Ranks are shared by equal scores (1, 2, 2, 4): one more than the players with a higher best.
  Board ReadBoard(const std::string& arena, int top, const std::string& playerId, int aroundEach) override {
    // The top rows take their ranks from their position, while the player and the neighbours are
    // ranked through the score counts. The two agree only as long as best_score_counts matches
    // best_scores.
    Board board;
    board.arena = arena;
    db_->Transaction(false, [&](SqlConnection& c) {
      // Sums the players on all higher scores and adds one. With one player at 50 and two at 40, a
      // score of 40 ranks 2 and a score of 30 ranks 4. The coalesce turns the NULL sum of no rows
      // into 0, so the best score ranks 1.
      const auto rankOf = [&](std::int64_t score) {
        return c.Query("SELECT coalesce(sum(players), 0) FROM best_score_counts WHERE arena = ? AND score > ?",
                       {arena, score})
                   .front()
                   .Int(0) +
               1;
      };
      const SqlRows best = c.Query(std::string(kBoardColumns) +
                                       "WHERE b.arena = ? ORDER BY b.score DESC, b.tiebreak DESC LIMIT ?",
                                   {arena, std::int64_t(top)});
      // The top rows are the board's first rows: a row's rank is its place, or its equal's above.
      for (std::size_t i = 0; i < best.size(); ++i) {
        // Scores 50, 40, 40, 30 get ranks 1, 2, 2, 4: the third row copies the rank above it, and
        // the fourth goes back to its own position.
        const bool tied = i > 0 && best[i].Int(2) == board.top.back().score;
        board.top.push_back(RowOf(best[i], tied ? board.top.back().rank : std::int64_t(i) + 1));
      }
      // Without a player the board ends here, with me unset and around empty.
      if (playerId.empty()) return;
      BoardMe me;
      // Submissions are stored under the arena they were played in, so the overall board counts
      // the player's open ones without an arena filter. Both waiting and claimed ones count as
      // pending.
      me.pending = arena == kAllArenas
                       ? c.Query("SELECT count(*) FROM submissions WHERE player_id = ? AND status IN ('pending', "
                                 "'verifying')",
                                 {playerId})
                             .front()
                             .Int(0)
                       : c.Query("SELECT count(*) FROM submissions WHERE player_id = ? AND arena = ? AND status IN "
                                 "('pending', 'verifying')",
                                 {playerId, arena})
                             .front()
                             .Int(0);
      const SqlRows mine =
          c.Query("SELECT score, tiebreak FROM best_scores WHERE player_id = ? AND arena = ?", {playerId, arena});
      // A player without a best here still gets a BoardMe, with the pending count, no rank and a
      // score of 0.
      if (!mine.empty()) {
        const std::int64_t score = mine.front().Int(0);
        const std::int64_t tiebreak = mine.front().Int(1);
        me.rank = rankOf(score);
        me.score = score;
        // The row comparison looks at the score first and the tiebreak second, the same order the
        // board sorts by. Sorting upwards makes LIMIT keep the rows nearest to the player; sorted
        // downwards it would return the top of the board instead.
        const SqlRows before = c.Query(std::string(kBoardColumns) +
                                           "WHERE b.arena = ? AND (b.score, b.tiebreak) > (?, ?) "
                                           "ORDER BY b.score ASC, b.tiebreak ASC LIMIT ?",
                                       {arena, score, tiebreak, std::int64_t(aroundEach)});
        // The rows came nearest first, so they are added in reverse to read from best to worst.
        // With a player at 40 and bests of 45, 50 and 60 above, aroundEach 2 fetches 45, 50 and
        // adds 50, 45. The player's own row is not part of around.
        for (std::size_t i = before.size(); i-- > 0;) {
          const std::int64_t theirs = before[i].Int(2);
          board.around.push_back(RowOf(before[i], theirs == score ? *me.rank : rankOf(theirs)));
        }
        const SqlRows after = c.Query(std::string(kBoardColumns) +
                                          "WHERE b.arena = ? AND (b.score, b.tiebreak) < (?, ?) "
                                          "ORDER BY b.score DESC, b.tiebreak DESC LIMIT ?",
                                      {arena, score, tiebreak, std::int64_t(aroundEach)});
        for (const SqlRow& row : after) {
          const std::int64_t theirs = row.Int(2);
          // A neighbour with the player's score shares the player's rank, which saves a query; the
          // others are looked up one by one.
          board.around.push_back(RowOf(row, theirs == score ? *me.rank : rankOf(theirs)));
        }
      }
      board.me = me;
    });
    return board;
  }

  StoreCounts Counts() override {
    StoreCounts counts;
    db_->Transaction(false, [&](SqlConnection& c) {
      counts.players = c.Query("SELECT count(*) FROM players").front().Int(0);
      // GROUP BY returns no row for a status that no submission has, so its count stays at the
      // initial 0.
      for (const SqlRow& r : c.Query("SELECT status, count(*) FROM submissions GROUP BY status")) {
        switch (StatusOf(r.Text(0))) {
          case SubmissionStatus::Pending: counts.pending = r.Int(1); break;
          case SubmissionStatus::Verifying: counts.verifying = r.Int(1); break;
          case SubmissionStatus::Verified: counts.verified = r.Int(1); break;
          case SubmissionStatus::Refused: counts.refused = r.Int(1); break;
        }
      }
    });
    return counts;
  }

  void LoadVerifiedBests(std::int64_t count, const MakePlayer& make, const std::string& arena,
                         std::int64_t nowMs) override {
    db_->Transaction(true, [&](SqlConnection& c) {
      // One record and one score are reused for all players, so make has to set every field each
      // time or the previous player's value carries over.
      PlayerRecord p;
      std::int64_t score = 0;
      for (std::int64_t i = 0; i < count; ++i) {
        make(i, p, score);
        c.Query("INSERT INTO players (id, name, name_key, salt, secret_hash, created_ms, created_address) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                {p.id, p.name, p.nameKey, p.salt, p.secretHash, nowMs, std::string("127.0.0.1")});
        // Each player gets the same score on the arena and on the overall board. The arena must
        // not be kAllArenas itself, as the second insert would then repeat the primary key and
        // undo the whole load.
        for (const std::string& board : {arena, std::string(kAllArenas)})
          c.Query("INSERT INTO best_scores (player_id, arena, score, tiebreak, submission_row, achieved_ms) "
                  "VALUES (?, ?, ?, ?, 0, ?)",
                  {p.id, board, score, -i - 1, nowMs});
      }
      // The counts are rebuilt from all of best_scores, which also covers players who were there
      // before the load, instead of being adjusted for each row.
      c.Query("DELETE FROM best_score_counts");
      c.Query("INSERT INTO best_score_counts (arena, score, players) SELECT arena, score, count(*) FROM best_scores "
              "GROUP BY arena, score");
    });
  }

 private:
  void Migrate(int version) {
    db_->Transaction(true, [&](SqlConnection& c) {
      // Servers starting together on several machines migrate one after the other.
      if (db_->dialect() == SqlDialect::Postgres) c.Query("SELECT pg_advisory_xact_lock(782501)");
      // This table has to exist before the version can be read; on a new database it is empty and
      // the version reads as 0.
      c.Script("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_ms BIGINT NOT NULL)");
      const SqlRows rows = c.Query("SELECT coalesce(max(version), 0) FROM schema_migrations");
      const std::int64_t have = rows.front().Int(0);
      // The check is against the newest version this server knows, not the one asked for: a
      // database at version 2 opened with version 1 is accepted and left as it is. Throwing here
      // leaves the transaction, so nothing is changed.
      if (have > LatestSchemaVersion())
        throw SqlError("The database has schema version " + std::to_string(have) + ", newer than this server's " +
                       std::to_string(LatestSchemaVersion()));
      for (const Migration& m : kMigrations) {
        // With have 1 and version 2, only the second script runs. Each script and its record share
        // the one transaction, so a failure in any of them leaves the database at the version it
        // had.
        if (m.version <= have || m.version > version) continue;
        c.Script(ForDialect(m.script, db_->dialect()));
        c.Query("INSERT INTO schema_migrations (version, applied_ms) VALUES (?, 0)", {std::int64_t(m.version)});
      }
    });
  }

  std::unique_ptr<Database> db_;
};

}  // namespace

const char* StatusName(SubmissionStatus status) {
  switch (status) {
    case SubmissionStatus::Pending: return "pending";
    // A claimed submission is still reported as pending, so the claim does not show in this name.
    // The name must not be used for the status column, where ClaimNext and Finish look for
    // 'verifying'.
    case SubmissionStatus::Verifying: return "pending";
    case SubmissionStatus::Verified: return "verified";
    case SubmissionStatus::Refused: return "refused";
  }
  return "pending";
}

int LatestSchemaVersion() { return kMigrations[std::size(kMigrations) - 1].version; }

std::unique_ptr<Store> OpenStore(std::unique_ptr<Database> database, int version) {
  return std::make_unique<SqlStore>(std::move(database), version);
}

}  // namespace server
