#pragma once
// The one way the server talks to its database: statements with bound parameters, results as text,
// transactions, over a pool of connections (each used by one thread at a time). Two engines stand
// behind it: SQLite, embedded, and PostgreSQL. Statements are written once with `?` for each
// parameter; the PostgreSQL engine numbers them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;

struct SqlRow {
  std::vector<std::optional<std::string>> cells;
  const std::string& Text(std::size_t column) const;
  std::int64_t Int(std::size_t column) const;
  bool IsNull(std::size_t column) const { return !cells.at(column); }
};
using SqlRows = std::vector<SqlRow>;

// A failed statement, a lost connection or a broken constraint; `conflict` tells a unique or
// primary key already taken from every other failure.
class SqlError : public std::runtime_error {
 public:
  SqlError(const std::string& what, bool conflict = false) : std::runtime_error(what), conflict_(conflict) {}
  bool conflict() const { return conflict_; }

 private:
  bool conflict_;
};

enum class SqlDialect { Sqlite, Postgres };

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual SqlRows Query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  // Statements without parameters, several in one text (schema changes).
  virtual void Script(const std::string& sql) = 0;
};

class Database {
 public:
  virtual ~Database() = default;
  virtual SqlDialect dialect() const = 0;
  // Runs `work` on a connection of the pool, inside one transaction that is committed when work
  // returns and rolled back when it throws. `write`: the transaction will write (SQLite takes the
  // write lock at the start, so two writers never deadlock upgrading their locks).
  virtual void Transaction(bool write, const std::function<void(SqlConnection&)>& work) = 0;
  // One statement on its own (its own transaction).
  SqlRows Query(const std::string& sql, const std::vector<SqlValue>& params = {});
};

// The SQLite file at `path` (made when missing), in WAL mode with a busy timeout.
std::unique_ptr<Database> OpenSqlite(const std::string& path, int maxConnections = 8);
// A PostgreSQL connection string (postgresql://… or key=value words).
std::unique_ptr<Database> OpenPostgres(const std::string& url, int maxConnections = 8);

}  // namespace server
