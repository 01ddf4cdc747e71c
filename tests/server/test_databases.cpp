/*
 * Hands out databases for tests: for SQLite a path in a new temporary folder, for PostgreSQL a new
 * database in one cluster shared by the whole process. The first PostgreSQL request runs initdb,
 * starts postgres as a child process and waits until it answers; later requests reuse that cluster
 * or get the same failure text. At exit the cluster's destructor stops the server before the
 * folders are deleted.
 */
#include "test_databases.h"

#include <glob.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace server_test {

namespace {

// Folders are removed at exit, after the cluster has stopped: the remover is made before it.
struct Remover {
  std::vector<std::string> folders;
  ~Remover() {
    // With ec, a folder that cannot be removed does not throw, which would end the process here,
    // and the remaining folders still get their turn.
    std::error_code ec;
    for (const std::string& f : folders) std::filesystem::remove_all(f, ec);
  }
};

Remover& RemoveFoldersAtExit() {
  static Remover remover;
  return remover;
}

// The newest installed PostgreSQL's bin folder, or empty.
std::string PostgresBin() {
  glob_t found{};
  std::string bin;
  if (::glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
    bin = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path().string();
  ::globfree(&found);
  return bin;
}

// Runs the program as `uid` (when root), returning its pid; the output goes to `log`.
pid_t Spawn(const std::vector<std::string>& args, uid_t uid, gid_t gid, const std::string& log) {
  std::vector<char*> argv;
  // execv wants writable char pointers, so argv points into these copies; copy must stay unchanged
  // until the exec.
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The group goes first: once the uid is dropped, the process may no longer change its gid. The
    // child leaves by _exit, so it does not run the static destructors inherited from the parent,
    // which would delete the parent's folders.
    if (::getuid() == 0 && (::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
    if (std::FILE* out = std::freopen(log.c_str(), "a", stdout)) ::dup2(::fileno(out), STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

class Cluster {
 public:
  static Cluster* Get(std::string& whyNot) {
    // Function statics are destroyed in reverse order of construction, so this call must stay
    // ahead of the cluster static below.
    RemoveFoldersAtExit();
    static std::once_flag once;
    static std::unique_ptr<Cluster> cluster;
    static std::string failure;
    std::call_once(once, [] {
      auto c = std::make_unique<Cluster>();
      if (c->Start(failure)) cluster = std::move(c);
    });
    whyNot = failure;
    return cluster.get();
  }

  ~Cluster() { Stop(); }

  std::string NewDatabase() {
    const std::string name = "t" + std::to_string(next_++);
    PGconn* conn = PQconnectdb(("host=" + dir_ + " port=5432 user=steelwave dbname=postgres").c_str());
    PQclear(PQexec(conn, ("CREATE DATABASE " + name).c_str()));
    PQfinish(conn);
    return "postgresql://steelwave@/" + name + "?host=" + dir_ + "&port=5432";
  }

 private:
  bool Start(std::string& whyNot) {
    const std::string bin = PostgresBin();
    if (bin.empty()) {
      whyNot = "no PostgreSQL binaries in /usr/lib/postgresql/*/bin (tools/install-deps installs them)";
      return false;
    }
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    if (uid == 0) {
      // initdb and postgres refuse root.
      const passwd* nobody = ::getpwnam("nobody");
      if (!nobody) {
        whyNot = "running as root and there is no user nobody to run PostgreSQL as";
        return false;
      }
      uid = nobody->pw_uid;
      gid = nobody->pw_gid;
    }
    dir_ = FreshFolder();
    // mkdtemp opens the folder to its creator alone, so a server started under another uid could
    // not write there without this.
    if (::chown(dir_.c_str(), uid, gid) != 0) {
      whyNot = "cannot hand " + dir_ + " to the PostgreSQL user";
      return false;
    }
    const std::string log = dir_ + "/postgres.log";
    const pid_t init = Spawn({bin + "/initdb", "-D", dir_ + "/data", "-U", "steelwave", "-A", "trust", "-E", "UTF8",
                              "--no-sync", "--no-instructions"},
                             uid, gid, log);
    int status = 0;
    ::waitpid(init, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      whyNot = "initdb failed; see " + log;
      return false;
    }
    // With no TCP address the port only names the socket file in dir_, so 5432 cannot clash with
    // another server. Syncing is off because the data need not survive a crash.
    pid_ = Spawn({bin + "/postgres", "-D", dir_ + "/data", "-k", dir_, "-p", "5432", "-c", "listen_addresses=",
                  "-c", "fsync=off", "-c", "full_page_writes=off", "-c", "synchronous_commit=off"},
                 uid, gid, log);
    const std::string ping = "host=" + dir_ + " port=5432 user=steelwave dbname=postgres";
    // 300 waits of 50 ms make up the 15 s in the message below.
    for (int i = 0; i < 300; ++i) {
      if (PQping(ping.c_str()) == PQPING_OK) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    whyNot = "PostgreSQL did not start in 15 s; see " + log;
    Stop();
    return false;
  }

  void Stop() {
    // Also covers a failed fork, where pid_ is -1 and kill would signal every process it may. Stop
    // zeroes pid_ when done, so the destructor's call after a failed Start does nothing.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGQUIT);
    for (int i = 0; i < 200; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  std::string dir_;
  pid_t pid_ = 0;
  int next_ = 0;
};

}  // namespace

std::string FreshFolder() {
  std::string pattern = "/tmp/sw-server-XXXXXX";
  // The fallback returns before the folder is registered, so /tmp itself is not removed at exit.
  if (!::mkdtemp(pattern.data())) return "/tmp";
  RemoveFoldersAtExit().folders.push_back(pattern);
  return pattern;
}

std::string FreshDatabaseUrl(Engine engine, std::string& whyNot) {
  if (engine == Engine::Sqlite) return FreshFolder() + "/steelwave.db";
  Cluster* cluster = Cluster::Get(whyNot);
  return cluster ? cluster->NewDatabase() : std::string();
}

std::unique_ptr<server::Database> OpenUrl(Engine engine, const std::string& url) {
  return engine == Engine::Sqlite ? server::OpenSqlite(url) : server::OpenPostgres(url);
}

}  // namespace server_test
