// The embedded engine: one SQLite file in WAL mode, a connection per thread at a time, the write
// lock taken at the start of every writing transaction.

#include <sqlite3.h>

#include <unordered_map>

#include "server/connection_pool.h"
#include "server/database.h"

namespace server {

namespace {

// How long a statement waits for another connection's lock before it fails as busy.
constexpr int kBusyTimeoutMs = 10000;

// One SQLite handle with its prepared statements. It is opened without SQLite's own mutex, so two
// threads must not use it at the same time; the pool lends it to one transaction at a time.
class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      // SQLite usually hands out a handle even when opening fails, and the message belongs to it.
      // It is copied before the close; a null handle means that not even the handle could be
      // allocated.
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw SqlError("Cannot open the database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // IsConflict compares extended codes. Without this, a duplicate key would come back as the
    // general constraint code and the store could not tell it from other failures.
    sqlite3_extended_result_codes(db_, 1);
    // foreign_keys and synchronous are settings of the connection and not of the file, so every
    // new connection has to set them.
    Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
  }
  ~SqliteConnection() override {
    // Statements go first, because sqlite3_close refuses to close a handle that still has some.
    for (auto& [sql, statement] : cache_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  SqlRows Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* statement = Prepare(sql);
    // A cached statement may still be in the middle of a run that failed, and SQLite does not
    // accept new bindings until it is reset.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int at = int(i) + 1;
      int rc = SQLITE_OK;
      if (const auto* n = std::get_if<std::int64_t>(&params[i]))
        rc = sqlite3_bind_int64(statement, at, *n);
      else if (const auto* s = std::get_if<std::string>(&params[i]))
        rc = sqlite3_bind_text(statement, at, s->data(), int(s->size()), SQLITE_TRANSIENT);
      else
        rc = sqlite3_bind_null(statement, at);
      if (rc != SQLITE_OK) Fail("bind", rc);
    }
    SqlRows rows;
    for (;;) {
      const int rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        sqlite3_reset(statement);
        Fail("step", rc);
      }
      SqlRow row;
      const int columns = sqlite3_column_count(statement);
      row.cells.reserve(std::size_t(columns));
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
          row.cells.emplace_back();
        } else {
          // The text is fetched before its length, since fetching can convert the value and change
          // its size. Integers leave as text too, and the explicit length keeps any zero bytes
          // inside a string.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
          row.cells.emplace_back(std::string(text, std::size_t(sqlite3_column_bytes(statement, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
  }

  void Script(const std::string& sql) override {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      const std::string what = message ? message : sqlite3_errstr(rc);
      sqlite3_free(message);
      throw SqlError("SQLite: " + what, IsConflict(rc));
    }
  }

 private:
  static bool IsConflict(int rc) {
    return rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY;
  }

  sqlite3_stmt* Prepare(const std::string& sql) {
    // The key is the whole SQL text, and entries stay until the connection closes. Values
    // therefore belong in parameters; written into the text, each new value would add another
    // statement.
    if (auto found = cache_.find(sql); found != cache_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &statement, nullptr);
    if (rc != SQLITE_OK) Fail("prepare", rc);
    cache_.emplace(sql, statement);
    return statement;
  }

  [[noreturn]] void Fail(const char* stage, int rc) {
    throw SqlError(std::string("SQLite ") + stage + ": " + sqlite3_errmsg(db_), IsConflict(rc));
  }

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

class SqliteDatabase : public Database {
 public:
  // The lambda keeps its own copy of the path because the pool can open further connections later.
  SqliteDatabase(std::string path, int maxConnections)
      : pool_(maxConnections, [path] { return std::make_unique<SqliteConnection>(path); }) {
    // Opening at once reports a path that cannot hold a database before the server listens.
    pool_.Take();
  }

  SqlDialect dialect() const override { return SqlDialect::Sqlite; }

  void Transaction(bool write, const std::function<void(SqlConnection&)>& work) override {
    auto lease = pool_.Take();
    // A writing transaction takes the write lock before its first look-up, so no other writer can
    // come between a check and the insert that relies on it. BEGIN stands outside the try because
    // there is nothing to roll back when it fails.
    lease->Script(write ? "BEGIN IMMEDIATE" : "BEGIN");
    try {
      work(*lease);
      lease->Script("COMMIT");
    } catch (...) {
      try {
        lease->Script("ROLLBACK");
      } catch (const SqlError&) {
        // If the rollback fails as well, the connection may still be inside the transaction, so
        // the lease is marked broken. The caller still gets the first error, not this one.
        lease.broken();
      }
      throw;
    }
  }

 private:
  ConnectionPool<SqliteConnection> pool_;
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path, int maxConnections) {
  return std::make_unique<SqliteDatabase>(path, maxConnections);
}

}  // namespace server
