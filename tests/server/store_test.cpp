/*
 * Runs the same store checks on SQLite and PostgreSQL, with a fresh database for each test.
 * Submissions go through the store's own path: they are added, claimed by a worker under a lease
 * and finished with a verdict, after which the board and the counts are read back. Times are plain
 * millisecond numbers passed in by the tests, so leases expire and ties break without any waiting.
 * The helpers build records that differ only in what a test is about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <thread>

#include "server/store.h"
#include "test_databases.h"

namespace {

using server::Store;
using server_test::Engine;

// Builds a repeatable record: the same number gives the same id, 16 hex digits plus the terminator
// that fills the buffer. The key is the name in lower case, so "Anna" and "ANNA" collide even
// under different numbers. The cast to unsigned char matters because tolower is undefined for
// negative values other than EOF.
server::PlayerRecord Player(int n, std::string name = {}) {
  char id[17];
  std::snprintf(id, sizeof id, "%016x", n);
  if (name.empty()) name = "Player " + std::to_string(n);
  std::string key = name;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return {id, name, key, "00", "hash"};
}

// Only the kills vary in the claimed result; the other three numbers are fixed, so two submissions
// with equal kills differ on the board only by when they were settled.
server::NewSubmission Sub(const server::PlayerRecord& p, std::string id, std::string arena, std::int64_t kills,
                          std::int64_t at) {
  return {std::move(id), p.id, "127.0.0.1", "dev", std::move(arena), {kills, 5, 3, 600}, "{}", at};
}

// A skip in SetUp also skips the test body, so tests can use the store without checking it for
// null. The clock starts at 1000 and moves only when Settle finishes a submission.
class StoreTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    std::string whyNot;
    url_ = server_test::FreshDatabaseUrl(GetParam(), whyNot);
    if (url_.empty()) GTEST_SKIP() << "PostgreSQL not available: " << whyNot;
    store_ = server::OpenStore(server_test::OpenUrl(GetParam(), url_));
  }

  // Queues a submission, claims it and settles it as verified (or refused).
  void Settle(const server::PlayerRecord& p, const std::string& id, const std::string& arena, std::int64_t kills,
              bool accepted = true) {
    // The queue must hold nothing else claimable here, since the oldest submission is handed out
    // first and the id check below would fail on another one. A failed ASSERT leaves only this
    // helper, not the calling test.
    store_->AddSubmission(Sub(p, id, arena, kills, now_));
    const auto job = store_->ClaimNext("w", now_, 60000);
    ASSERT_TRUE(job);
    ASSERT_EQ(job->id, id);
    server::Verdict v;
    v.accepted = accepted;
    if (!accepted) v.reason = "claimed too much";
    // Advancing the clock after each verdict gives later submissions later times, which is what
    // orders equal scores.
    store_->Finish(*job, v, now_++);
  }

  std::string url_;
  std::unique_ptr<Store> store_;
  std::int64_t now_ = 1000;
};

TEST_P(StoreTest, AnOlderDatabaseIsMigratedWithItsDataAndEachMigrationRunsOnce) {
  // A database as the first schema left it: players and their best scores.
  store_.reset();
  std::string whyNot;
  // SetUp has already brought its database to the newest schema, so the old state needs another,
  // empty one.
  url_ = server_test::FreshDatabaseUrl(GetParam(), whyNot);
  {
    auto db = server_test::OpenUrl(GetParam(), url_);
    // Taken before the move below empties the pointer; it stays usable as long as the store keeps
    // the database open.
    server::Database& raw = *db;
    store_ = server::OpenStore(std::move(db), 1);
    for (int i = 1; i <= 2; ++i) {
      ASSERT_EQ(store_->CreatePlayer(Player(i), "127.0.0.1", 1), Store::Created::Yes);
      // Written by raw SQL because the store's own calls work with the newer schema. Player 1 gets
      // 500 and player 2 gets 700, so player 1 must come second after the migration.
      raw.Query("INSERT INTO best_scores (player_id, arena, score, tiebreak, submission_row, achieved_ms) "
                "VALUES (?, 'ArenaCave', ?, ?, ?, 1)",
                {Player(i).id, std::int64_t(300 + 200 * i), std::int64_t(-i), std::int64_t(i)});
    }
  }
  const server::PlayerRecord first = Player(1);
  // The first pass migrates the old data; the second opens a database that is already current and
  // must find the same rows. A migration recorded twice would make the version list longer than
  // the latest version number.
  for (int reopen = 0; reopen < 2; ++reopen) {
    store_.reset();
    auto db = server_test::OpenUrl(GetParam(), url_);
    server::Database& raw = *db;
    store_ = server::OpenStore(std::move(db));
    EXPECT_EQ(store_->FindPlayer(first.id)->name, "Player 1");
    const server::SqlRows versions = raw.Query("SELECT version FROM schema_migrations ORDER BY version");
    ASSERT_EQ(versions.size(), std::size_t(server::LatestSchemaVersion()));
    for (std::size_t i = 0; i < versions.size(); ++i) EXPECT_EQ(versions[i].Int(0), std::int64_t(i) + 1);
    // The ranks kept by the newer schema start from the scores the older one held.
    const server::Board board = store_->ReadBoard("ArenaCave", 10, first.id, 2);
    EXPECT_EQ(board.me->rank, 2);
    // The neighbours leave out the player asked about, so of two players only the other one is
    // listed.
    ASSERT_EQ(board.around.size(), 1u);
    EXPECT_EQ(board.around[0].rank, 1);
  }
}

TEST_P(StoreTest, NamesAreUniqueAndIdsTooWhenCreatingOrRenaming) {
  ASSERT_EQ(store_->CreatePlayer(Player(1, "Anna"), "a", 1), Store::Created::Yes);
  ASSERT_EQ(store_->CreatePlayer(Player(2, "Boris"), "a", 1), Store::Created::Yes);
  // Each of these two calls collides in one respect only: the first reuses an id with a free name,
  // the second a name key with a free id.
  EXPECT_EQ(store_->CreatePlayer(Player(1, "Other"), "a", 1), Store::Created::IdTaken);
  EXPECT_EQ(store_->CreatePlayer(Player(3, "ANNA"), "a", 1), Store::Created::NameTaken);
  struct Case {
    int player;
    const char* name;
    const char* key;
    Store::Renamed expected;
  };
  // The rows run in order and build on each other: player 2 becomes "Vera" in the third, which is
  // why player 1 is refused that name in the fourth.
  const Case cases[] = {
      {2, "ANNA", "anna", Store::Renamed::NameTaken},
      {1, "ANNA", "anna", Store::Renamed::Yes},  // one's own name in other letters
      {2, "Vera", "vera", Store::Renamed::Yes},
      {1, "vera", "vera", Store::Renamed::NameTaken},
      {9, "Gleb", "gleb", Store::Renamed::NoPlayer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store_->RenamePlayer(Player(c.player).id, c.name, c.key), c.expected);
  }
  EXPECT_EQ(store_->FindPlayer(Player(1).id)->name, "ANNA");
  EXPECT_EQ(store_->FindPlayer(Player(2).id)->name, "Vera");
  EXPECT_FALSE(store_->FindPlayer(Player(9).id));
}

TEST_P(StoreTest, WorkersClaimEachSubmissionOnceOldestFirst) {
  const server::PlayerRecord p = Player(1);
  ASSERT_EQ(store_->CreatePlayer(p, "a", 1), Store::Created::Yes);
  store_->AddSubmission(Sub(p, "first", "ArenaCave", 100, 1));
  store_->AddSubmission(Sub(p, "second", "ArenaCave", 200, 2));
  EXPECT_EQ(store_->ClaimNext("w", now_, 60000)->id, "first");
  const auto second = store_->ClaimNext("w", now_, 60000);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->id, "second");
  EXPECT_EQ(second->claimed, (server::ClaimedResult{200, 5, 3, 600}));
  EXPECT_EQ(second->attempts, 1);
  // Both submissions are still leased, as the clock has not moved, so nothing is left to claim.
  // They also stay out of the count in the threaded part below.
  EXPECT_FALSE(store_->ClaimNext("w", now_, 60000));

  // Four workers at once on one queue: every submission goes to exactly one.
  constexpr int kCount = 40;
  for (int i = 0; i < kCount; ++i) store_->AddSubmission(Sub(p, "s" + std::to_string(i), "ArenaCave", i, 10 + i));
  std::mutex mutex;
  // A multiset keeps repeats, so a submission handed to two workers would show up as a count of 2.
  std::multiset<std::string> claimed;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&, w] {
      // Bounded: never more claims than submissions.
      for (int i = 0; i < kCount; ++i) {
        const auto job = store_->ClaimNext("w" + std::to_string(w), now_, 60000);
        if (!job) return;
        std::lock_guard lock(mutex);
        claimed.insert(job->id);
      }
    });
  }
  for (std::thread& t : workers) t.join();
  EXPECT_EQ(claimed.size(), std::size_t(kCount));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(claimed.count("s" + std::to_string(i)), 1u) << i;
}

TEST_P(StoreTest, AClaimWhoseWorkerDiedReturnsToTheQueueAfterItsLease) {
  const server::PlayerRecord p = Player(1);
  ASSERT_EQ(store_->CreatePlayer(p, "a", 1), Store::Created::Yes);
  store_->AddSubmission(Sub(p, "lost", "ArenaForest", 100, 1));
  // The lease runs from 10000 for 5000 ms, so the claim at 14000 finds nothing and the one at
  // 16000 gets the submission as its second attempt.
  const auto first = store_->ClaimNext("dead", 10000, 5000);
  ASSERT_TRUE(first);
  EXPECT_FALSE(store_->ClaimNext("alive", 14000, 5000));
  const auto again = store_->ClaimNext("alive", 16000, 5000);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, "lost");
  EXPECT_EQ(again->attempts, 2);
  server::Verdict v;
  v.accepted = true;
  store_->Finish(*again, v, 17000);
  // The late first worker's verdict no longer counts.
  server::Verdict late;
  late.reason = "late";
  // Both jobs carry the same submission id, so the store has to tell the claims apart and not
  // merely look up the row.
  store_->Finish(*first, late, 18000);
  EXPECT_EQ(store_->FindSubmission("lost")->status, server::SubmissionStatus::Verified);
}

TEST_P(StoreTest, TheBoardRanksEachPlayersBestVerifiedScore) {
  std::vector<server::PlayerRecord> players;
  for (int i = 1; i <= 7; ++i) {
    players.push_back(Player(i));
    ASSERT_EQ(store_->CreatePlayer(players.back(), "a", 1), Store::Created::Yes);
  }
  // Scores on the cave: p1 900, p2 700 then 800 (best counts), p3 800 later than p2 (ranks after),
  // p4 500 then 400 (the lower one changes nothing), p5 600, p6 1000 refused, p7 300 on the forest.
  Settle(players[0], "a1", "ArenaCave", 900);
  Settle(players[1], "b1", "ArenaCave", 700);
  Settle(players[1], "b2", "ArenaCave", 800);
  Settle(players[2], "c1", "ArenaCave", 800);
  Settle(players[3], "d1", "ArenaCave", 500);
  Settle(players[3], "d2", "ArenaCave", 400);
  Settle(players[4], "e1", "ArenaCave", 600);
  Settle(players[5], "f1", "ArenaCave", 1000, false);
  Settle(players[6], "g1", "ArenaForest", 300);
  // Left pending, so its 2000 must not reach the board. It has to come after the last Settle,
  // which would otherwise claim this older submission instead of its own.
  store_->AddSubmission(Sub(players[3], "d3", "ArenaCave", 2000, now_));

  const server::Board cave = store_->ReadBoard("ArenaCave", 10, players[3].id, 2);
  std::vector<std::pair<std::int64_t, std::string>> top;
  for (const server::BoardRow& r : cave.top) top.emplace_back(r.score, r.playerId);
  const std::vector<std::pair<std::int64_t, std::string>> expected = {
      {900, players[0].id}, {800, players[1].id}, {800, players[2].id}, {600, players[4].id}, {500, players[3].id}};
  EXPECT_EQ(top, expected);
  // Equal scores share a rank; the earlier of them is shown first.
  std::vector<std::int64_t> topRanks;
  for (const server::BoardRow& r : cave.top) topRanks.push_back(r.rank);
  EXPECT_EQ(topRanks, (std::vector<std::int64_t>{1, 2, 2, 4, 5}));
  ASSERT_TRUE(cave.me);
  EXPECT_EQ(cave.me->rank, 5);
  EXPECT_EQ(cave.me->score, 500);
  EXPECT_EQ(cave.me->pending, 1);
  // Up to two neighbours are asked for on either side. Player 4 is last, so only the two above
  // appear: player 3 with the shared rank 2 and player 5 with rank 4.
  ASSERT_EQ(cave.around.size(), 2u);
  EXPECT_EQ(cave.around[0].playerId, players[2].id);
  EXPECT_EQ(cave.around[0].rank, 2);
  EXPECT_EQ(cave.around[1].playerId, players[4].id);
  EXPECT_EQ(cave.around[1].rank, 4);

  const server::Board middle = store_->ReadBoard("ArenaCave", 1, players[1].id, 2);
  ASSERT_EQ(middle.top.size(), 1u);
  std::vector<std::int64_t> ranks;
  for (const server::BoardRow& r : middle.around) ranks.push_back(r.rank);
  // The top list is cut to one row, but the neighbours are not. Player 2 has one player above
  // (rank 1) and two below: player 3, sharing rank 2, and player 5 at rank 4.
  EXPECT_EQ(ranks, (std::vector<std::int64_t>{1, 2, 4}));
  EXPECT_EQ(middle.me->rank, 2);

  // Overall: each player's best anywhere; the refused score is nowhere.
  const server::Board all = store_->ReadBoard(server::kAllArenas, 10, players[5].id, 2);
  ASSERT_EQ(all.top.size(), 6u);
  EXPECT_EQ(all.top.back().playerId, players[6].id);
  EXPECT_EQ(all.top.back().score, 300);
  ASSERT_TRUE(all.me);
  // A player without a verified score still gets an entry of his own, but with no rank and no
  // neighbours.
  EXPECT_FALSE(all.me->rank);
  EXPECT_TRUE(all.around.empty());
  EXPECT_EQ(store_->FindSubmission("f1")->reason, "claimed too much");

  const server::StoreCounts counts = store_->Counts();
  EXPECT_EQ(counts.players, 7);
  // Nine submissions were settled and one of them refused. The 700 and the 400 count as verified
  // although neither is its player's best.
  EXPECT_EQ(counts.verified, 8);
  EXPECT_EQ(counts.refused, 1);
  EXPECT_EQ(counts.pending, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) { return server_test::EngineName(info.param); });

}  // namespace
