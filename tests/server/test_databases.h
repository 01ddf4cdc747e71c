#pragma once
// The databases the server's tests run against, the same tests on each: a SQLite file in a fresh
// folder, and a throw-away PostgreSQL cluster that the test process starts itself (initdb and
// postgres from /usr/lib/postgresql/*/bin, as an unprivileged user when the test runs as root,
// listening only on a Unix socket in its own temporary folder) and stops by its pid at exit.

#include <memory>
#include <string>

#include "server/database.h"

namespace server_test {

enum class Engine { Sqlite, Postgres };

inline const char* EngineName(Engine e) { return e == Engine::Sqlite ? "Sqlite" : "Postgres"; }

// A fresh folder under /tmp (short, so a socket path in it fits), removed at exit.
std::string FreshFolder();

// The address of a new, empty database; for PostgreSQL empty with `whyNot` set when no cluster
// can be started here (no binaries).
std::string FreshDatabaseUrl(Engine engine, std::string& whyNot);

std::unique_ptr<server::Database> OpenUrl(Engine engine, const std::string& url);

}  // namespace server_test
