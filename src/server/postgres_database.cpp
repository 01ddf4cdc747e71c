// The engine for more than one machine: PostgreSQL through libpq, every value a bound parameter
// (PQexecParams), `?` in our statements numbered $1, $2, … here.

#include <libpq-fe.h>

#include <memory>

#include "server/connection_pool.h"
#include "server/database.h"

namespace server {

namespace {

// Our statements hold `?` only as parameters (never inside a literal), so numbering them is safe.
std::string NumberParameters(const std::string& sql) {
  // "a = ? AND b = ?" becomes "a = $1 AND b = $2". Each `?` takes a number of its own, so a value
  // used twice is passed twice.
  std::string out;
  out.reserve(sql.size() + 8);
  int next = 1;
  for (const char c : sql) {
    if (c == '?')
      out += "$" + std::to_string(next++);
    else
      out += c;
  }
  return out;
}

// Frees the result on every way out, including when Check throws.
struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Owns one libpq connection. Query and Script both pass their result through Check, so a failed
// statement leaves as an SqlError.
class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    // libpq hands back an object even when connecting failed, and that object must still be
    // finished; null means it could not be allocated.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      // The connection string (which may hold a password) is never part of the message.
      const std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
      // The message was copied first because its text belongs to the connection. The destructor
      // does not run when a constructor throws, so the connection is closed here.
      PQfinish(conn_);
      conn_ = nullptr;
      throw SqlError("Cannot connect to PostgreSQL: " + message);
    }
    // Keeps notices such as "already exists, skipping" off stderr, where libpq prints them by
    // default.
    Script("SET client_min_messages TO warning");
  }
  ~PostgresConnection() override { PQfinish(conn_); }

  // Reads the state libpq last saw, without asking the server.
  bool healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

  SqlRows Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    // Owns the bytes that `values` points into, so it must outlive the call below; sized up front
    // so that no string moves.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    std::vector<int> lengths(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* n = std::get_if<std::int64_t>(&params[i]))
        texts[i] = std::to_string(*n);
      else if (const auto* s = std::get_if<std::string>(&params[i]))
        texts[i] = *s;
      else
        continue;
      // A null parameter skips this and keeps its nullptr, which libpq sends as NULL; an empty
      // string has a pointer and stays distinct from it.
      values[i] = texts[i].c_str();
      lengths[i] = int(texts[i].size());
    }
    const std::string numbered = NumberParameters(sql);
    // No types given, so the server infers them; no formats given, so parameters go as text; the
    // last 0 asks for text results.
    Result result(PQexecParams(conn_, numbered.c_str(), int(params.size()), nullptr, values.data(), lengths.data(),
                               nullptr, 0));
    Check(result.get());
    SqlRows rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    rows.reserve(std::size_t(count));
    for (int r = 0; r < count; ++r) {
      SqlRow row;
      row.cells.reserve(std::size_t(columns));
      for (int c = 0; c < columns; ++c) {
        // PQgetvalue gives an empty string for a null cell, so only this call tells the two apart.
        if (PQgetisnull(result.get(), r, c))
          row.cells.emplace_back();
        else
          row.cells.emplace_back(std::string(PQgetvalue(result.get(), r, c), std::size_t(PQgetlength(result.get(), r, c))));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  void Script(const std::string& sql) override {
    // PQexec takes several statements in one text, which PQexecParams refuses.
    Result result(PQexec(conn_, sql.c_str()));
    Check(result.get());
  }

 private:
  void Check(PGresult* result) {
    // A null result carries no status or SQLSTATE; it counts as fatal, with the message taken from
    // the connection.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // 23505: unique_violation.
    const bool conflict = state && std::string(state) == "23505";
    throw SqlError(std::string("PostgreSQL: ") + (result ? PQresultErrorMessage(result) : PQerrorMessage(conn_)),
                   conflict);
  }

  PGconn* conn_ = nullptr;
};

class PostgresDatabase : public Database {
 public:
  PostgresDatabase(std::string url, int maxConnections)
      : pool_(maxConnections, [url] { return std::make_unique<PostgresConnection>(url); }) {
    // The lease is dropped at once; taking it makes a bad address fail at opening and not at the
    // first query.
    pool_.Take();
  }

  SqlDialect dialect() const override { return SqlDialect::Postgres; }

  void Transaction(bool, const std::function<void(SqlConnection&)>& work) override {
    auto lease = pool_.Take();
    try {
      // Apart from the work below, since a failed BEGIN leaves nothing to roll back.
      lease->Script("BEGIN");
    } catch (const SqlError&) {
      lease.broken();
      throw;
    }
    try {
      work(*lease);
      // Inside the try, so a failed COMMIT, such as a deferred constraint, is rolled back and
      // reported too.
      lease->Script("COMMIT");
    } catch (...) {
      try {
        lease->Script("ROLLBACK");
      } catch (const SqlError&) {
        // The rollback's own error is dropped, so that the caller gets the one that started it.
        lease.broken();
      }
      if (!lease->healthy()) lease.broken();
      throw;
    }
  }

 private:
  ConnectionPool<PostgresConnection> pool_;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url, int maxConnections) {
  return std::make_unique<PostgresDatabase>(url, maxConnections);
}

}  // namespace server
