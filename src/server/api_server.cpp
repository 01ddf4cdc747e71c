/*
 * Answers the game's HTTP requests from the store. The constructor sets the httplib server's
 * limits and hooks, then binds the player, submission and board paths to Routes methods through
 * one wrapper, which turns exceptions into a 500, adds the CORS headers and counts the request. A
 * method that needs a player calls Authenticate first and stops when it gives none, because the
 * 401 is then already sent. Handlers run on several pool threads at once and share the store, the
 * metrics and the sign-up limiter. Bind must come before Serve, which blocks until Stop.
 */
#include "server/api_server.h"

#include <httplib.h>

#include <charconv>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/store/json_limits.h"
#include "server/crypto.h"
#include "server/display_name.h"

namespace server {

namespace {

using nlohmann::json;

// These sizes count raw bytes, and hex doubles them: a player id is 16 digits. Authenticate
// accepts exactly that length, so a changed size locks out players whose ids were made with the
// old one.
constexpr std::size_t kPlayerIdBytes = 8;
constexpr std::size_t kSecretBytes = 32;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kSubmissionIdBytes = 12;
constexpr int kDefaultTop = 10;
// The refusal text in ReadBoard spells this limit out as 100; change both together.
constexpr int kMaxTop = 100;
constexpr int kAroundEach = 2;
constexpr std::size_t kMaxHeaders = 64;
constexpr std::int64_t kHourMs = 60 * 60 * 1000;

// dump() throws on text that is not valid UTF-8; inside a wrapped route that ends as a 500.
void Send(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& res, int status, const char* code, const std::string& message) {
  Send(res, status, {{"error", code}, {"message", message}});
}

// Statuses without a case of their own share two codes: 503 gives "internal", 431 gives
// "bad_request".
const char* CodeOfStatus(int status) {
  switch (status) {
    case 401: return "unauthorized";
    case 404: return "not_found";
    case 413: return "too_large";
    case 429: return "rate_limited";
    default: return status >= 500 ? "internal" : "bad_request";
  }
}

// Takes lowercase digits only, the form Hex writes, so an id has one accepted spelling.
bool IsHex(std::string_view text, std::size_t length) {
  if (text.size() != length) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Turns digit pairs into bytes: "0aff" gives the bytes 10 and 255. An odd last digit is dropped
// and the digits are not checked, so the input should come from Hex.
std::string Unhex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    unsigned value = 0;
    std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    bytes += char(value);
  }
  return bytes;
}

// Hashes the salt's raw bytes, not its hex digits, followed by the secret, and returns 64 hex
// digits. SignUp stores this value and Authenticate computes it again, so a change to the order or
// form makes the stored hashes stop matching.
std::string SecretHash(const std::string& saltHex, std::string_view secret) {
  return Hex(Sha256(Unhex(saltHex) + std::string(secret)));
}

json RowJson(const BoardRow& row) {
  return {{"rank", row.rank}, {"name", row.name}, {"score", row.score}, {"playerId", row.playerId}};
}

}  // namespace

// Holds nothing but the reference to the server, so the wrapper can make a new one for each
// request and threads share no state through it.
struct ApiServer::Routes {
  ApiServer& api;

  // The result is the key for the sign-up limit and the hourly submission limit. Behind a proxy
  // the part after the last comma counts, as earlier parts may have been sent by the caller: "a,
  // b" gives "b". An empty part, or one longer than 64 characters, falls back to the connection's
  // own address.
  std::string Address(const httplib::Request& req) const {
    if (api.options_.behindProxy && req.has_header("X-Forwarded-For")) {
      const std::string forwarded = req.get_header_value("X-Forwarded-For");
      const std::size_t comma = forwarded.rfind(',');
      std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
      const std::size_t first = last.find_first_not_of(' ');
      if (first != std::string::npos) last = last.substr(first, last.find_last_not_of(' ') - first + 1);
      if (!last.empty() && last.size() <= 64) return last;
    }
    return req.remote_addr;
  }

  // The player of a valid `Authorization: Bearer <id>.<secret>`; none, with a 401 sent, otherwise.
  std::optional<PlayerRecord> Authenticate(const httplib::Request& req, httplib::Response& res) const {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    std::optional<PlayerRecord> player;
    if (header.starts_with(kBearer)) {
      const std::string_view token = std::string_view(header).substr(kBearer.size());
      const std::size_t dot = token.find('.');
      // The first dot ends the id, since neither hex nor base64url contains one. Checking the id's
      // form first spares the store a lookup for malformed tokens.
      if (dot != std::string_view::npos && IsHex(token.substr(0, dot), kPlayerIdBytes * 2)) {
        player = api.store_.FindPlayer(std::string(token.substr(0, dot)));
        // An unknown id and a wrong secret both leave player empty, so the caller gets the same
        // 401 and cannot tell which it was.
        if (player && !ConstantTimeEqual(SecretHash(player->salt, token.substr(dot + 1)), player->secretHash))
          player.reset();
      }
    }
    if (!player) Fail(res, 401, "unauthorized", "The player id or secret is not known.");
    return player;
  }

  // Makes a player without asking for anything. The secret leaves the server only in this 201
  // answer; the store receives its salt and hash, so a lost secret cannot be read back.
  void SignUp(const httplib::Request& req, httplib::Response& res) {
    const std::string address = Address(req);
    if (!api.signUps_.Allow(address, api.options_.nowMs())) {
      Fail(res, 429, "rate_limited", "Too many new players from this address; try again later.");
      return;
    }
    const std::string secret = Base64Url(RandomBytes(kSecretBytes));
    const std::string salt = Hex(RandomBytes(kSaltBytes));
    // A clash of random ids is as good as impossible; a clash of default names is common with
    // many players, so the name takes more of the id until it is free.
    for (int attempt = 0; attempt < 4; ++attempt) {
      const std::string id = Hex(RandomBytes(kPlayerIdBytes));
      // For an id starting 3fa9c2 the names tried are "Player 3fa9", then "Player 3fa9c2", then
      // those with 8 and 9 digits.
      for (const std::size_t digits : {4, 6, 8, 9}) {
        const NameCheck name = CheckDisplayName("Player " + id.substr(0, digits));
        const PlayerRecord player{id, name.name, name.key, salt, SecretHash(salt, secret)};
        const Store::Created created = api.store_.CreatePlayer(player, address, api.options_.nowMs());
        // A longer name does not help when the id is taken, so this leaves the inner loop for a
        // fresh id. At most 4 ids with 4 names each are tried before the 500.
        if (created == Store::Created::IdTaken) break;
        if (created == Store::Created::Yes) {
          Send(res, 201, {{"playerId", id}, {"secret", secret}, {"name", name.name}});
          return;
        }
      }
    }
    Fail(res, 500, "internal", "No free player id or name was found; try again.");
  }

  void Me(const httplib::Request& req, httplib::Response& res) {
    if (const auto player = Authenticate(req, res)) Send(res, 200, {{"playerId", player->id}, {"name", player->name}});
  }

  void Rename(const httplib::Request& req, httplib::Response& res) {
    const auto player = Authenticate(req, res);
    if (!player) return;
    json body;
    std::string problem;
    // The order of the tests matters: contains and the index are reached only once the body is
    // known to be an object with that key.
    if (!engine::ParseJsonWithin(req.body, body, problem) || !body.is_object() || !body.contains("name") ||
        !body["name"].is_string()) {
      Fail(res, 400, "bad_request", "The body is {\"name\": \"...\"}.");
      return;
    }
    const NameCheck name = CheckDisplayName(body["name"].get<std::string>());
    if (!name.ok()) {
      Fail(res, 400, "name_refused", name.refusal);
      return;
    }
    switch (api.store_.RenamePlayer(player->id, name.name, name.key)) {
      case Store::Renamed::Yes: Send(res, 200, {{"name", name.name}}); return;
      case Store::Renamed::NameTaken: Fail(res, 400, "name_refused", "Another player has this name."); return;
      // Reached when the player is gone from the store by the time of the rename, although
      // Authenticate still found him.
      case Store::Renamed::NoPlayer: Fail(res, 401, "unauthorized", "The player id or secret is not known."); return;
    }
  }

  void Submit(const httplib::Request& req, httplib::Response& res) {
    const auto player = Authenticate(req, res);
    if (!player) return;
    const std::int64_t now = api.options_.nowMs();
    const std::string address = Address(req);
    // Both limits look back one hour from now, and are checked before the costlier reading of the
    // replay. With a limit of 60, a player who has 60 submissions in that hour is refused the
    // next.
    if (api.store_.SubmissionsByPlayerSince(player->id, now - kHourMs) >= api.options_.submissionsPerPlayerPerHour ||
        api.store_.SubmissionsFromAddressSince(address, now - kHourMs) >= api.options_.submissionsPerAddressPerHour) {
      Fail(res, 429, "rate_limited", "Too many matches submitted in the last hour; try again later.");
      return;
    }
    Submission submission;
    const SubmissionRead read = ReadSubmission(req.body, api.options_.limits, api.options_.scratchDir, submission);
    if (!read.ok()) {
      const bool large = read.problem == SubmissionProblem::TooLarge;
      Fail(res, large ? 413 : 400, large ? "too_large" : "bad_request", read.message);
      return;
    }
    const std::string id = Hex(RandomBytes(kSubmissionIdBytes));
    api.store_.AddSubmission({id, player->id, address, submission.buildId, submission.arena, submission.claimed,
                              submission.replayText, now});
    // Called after the submission is stored, so whoever is told can already find it. The callback
    // may be left unset.
    if (api.options_.submitted) api.options_.submitted();
    // 202 because the match is only queued: the caller asks Status with this id for the result.
    Send(res, 202, {{"submissionId", id}, {"status", "pending"}});
  }

  void Status(const httplib::Request& req, httplib::Response& res) {
    const auto player = Authenticate(req, res);
    if (!player) return;
    // The digits captured by the route's pattern.
    const std::string id = req.matches[1];
    const auto state = api.store_.FindSubmission(id);
    // Another player's submission is as unknown as one that does not exist.
    if (!state || state->playerId != player->id) {
      Fail(res, 404, "not_found", "No submission of yours has this id.");
      return;
    }
    json body = {{"submissionId", state->id}, {"status", StatusName(state->status)}, {"score", state->score}};
    if (state->status == SubmissionStatus::Refused) body["reason"] = state->reason;
    Send(res, 200, body);
  }

  void ReadBoard(const httplib::Request& req, httplib::Response& res) {
    const std::string arena = req.has_param("arena") ? req.get_param_value("arena") : std::string(kAllArenas);
    if (arena != kAllArenas && !IsArenaName(arena)) {
      Fail(res, 400, "bad_request", "arena is all, ArenaForest, ArenaCave or ArenaCastle.");
      return;
    }
    int top = kDefaultTop;
    if (req.has_param("top")) {
      const std::string text = req.get_param_value("top");
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), top);
      // The whole text must be a number: "10x" stops before its end, and "" or "+5" does not parse
      // at all.
      if (ec != std::errc() || end != text.data() + text.size() || top < 1 || top > kMaxTop) {
        Fail(res, 400, "bad_request", "top is a whole number from 1 to 100.");
        return;
      }
    }
    std::string playerId;
    // Signing in is optional here, but a header that is sent must be valid: a bad one gives a 401,
    // not the anonymous board. Without a header, playerId stays empty.
    if (req.has_header("Authorization")) {
      const auto player = Authenticate(req, res);
      if (!player) return;
      playerId = player->id;
    }
    const Board board = api.store_.ReadBoard(arena, top, playerId, kAroundEach);
    json body = {{"arena", board.arena}, {"top", json::array()}, {"me", nullptr}, {"around", json::array()}};
    for (const BoardRow& row : board.top) body["top"].push_back(RowJson(row));
    for (const BoardRow& row : board.around) body["around"].push_back(RowJson(row));
    // "me" stays null for a player with neither a rank nor a pending match; one with only pending
    // matches gets an object whose rank is null.
    if (board.me && (board.me->rank || board.me->pending > 0)) {
      body["me"] = {{"rank", board.me->rank ? json(*board.me->rank) : json(nullptr)},
                    {"score", board.me->score},
                    {"pending", board.me->pending}};
    }
    Send(res, 200, body);
  }
};

// Members are initialized in the order the class declares them, so options_ must stay declared
// before signUps_, which reads it.
ApiServer::ApiServer(Store& store, Metrics& metrics, ApiOptions options)
    : store_(store),
      metrics_(metrics),
      options_(std::move(options)),
      signUps_(options_.signUpsPerAddressPerHour, kHourMs),
      http_(std::make_unique<httplib::Server>()) {
  // An empty log becomes one that does nothing, so later calls need no check. nowMs gets no such
  // default and must be set by the caller.
  if (!options_.log) options_.log = [](const std::string&) {};
  httplib::Server& http = *http_;
  const int threads = options_.threads;
  // httplib owns and deletes the pool it gets here.
  http.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
  http.set_payload_max_length(options_.limits.maxReplayBytes + 4096);
  // An open connection occupies a pool thread, so these limits keep slow or idle callers from
  // holding threads for long.
  http.set_read_timeout(10, 0);
  http.set_write_timeout(10, 0);
  http.set_keep_alive_timeout(5);
  http.set_keep_alive_max_count(100);

  const auto cors = [this](const httplib::Request& req, httplib::Response& res) {
    // The empty test is needed: a request without an Origin header reads as "", which would equal
    // an empty webOrigin. Vary keeps caches from reusing an answer made for another origin.
    if (options_.webOrigin.empty() || req.get_header_value("Origin") != options_.webOrigin) return;
    res.set_header("Access-Control-Allow-Origin", options_.webOrigin);
    res.set_header("Vary", "Origin");
  };
  http.set_pre_routing_handler([this, cors](const httplib::Request& req, httplib::Response& res) {
    if (req.headers.size() > kMaxHeaders) {
      Fail(res, 431, "bad_request", "The request has too many headers.");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.method == "OPTIONS") {
      res.status = 204;
      cors(req, res);
      // The header is present only when cors accepted the origin; otherwise the 204 carries no
      // permission and the browser blocks the real call.
      if (res.has_header("Access-Control-Allow-Origin")) {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
      }
      metrics_.Request("preflight", res.status);
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_error_handler([this, cors](const httplib::Request& req, httplib::Response& res) {
    // Fills only an empty body, so an answer already built by Fail keeps its code and message.
    if (res.body.empty())
      Fail(res, res.status, CodeOfStatus(res.status),
           res.status == 404 ? "No such path." : res.status == 413 ? "The body is too large." : "The request was refused.");
    cors(req, res);
    metrics_.Request("other", res.status);
  });
  http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    // The path only: the Authorization header and the bodies stay out of the log. A path's
    // control characters could forge log lines or move a terminal's cursor.
    std::string path = req.path.substr(0, 200);
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and be replaced
    // too.
    for (char& c : path)
      if (std::uint8_t(c) < 0x20 || c == 0x7f) c = '?';
    options_.log(req.method + " " + path + " " + std::to_string(res.status));
  });

  // The returned handler keeps name as a bare pointer, so pass string literals. The error's
  // details go to the log, while the caller gets a general message.
  const auto route = [this, cors](const char* name, auto handler) {
    return [this, cors, name, handler](const httplib::Request& req, httplib::Response& res) {
      Routes routes{*this};
      try {
        (routes.*handler)(req, res);
      } catch (const std::exception& error) {
        options_.log(std::string("Error in ") + name + ": " + error.what());
        Fail(res, 500, "internal", "The server could not answer; try again later.");
      }
      cors(req, res);
      metrics_.Request(name, res.status);
    };
  };
  http.Post("/v1/players", route("players", &Routes::SignUp));
  http.Get("/v1/players/me", route("players_me", &Routes::Me));
  http.Put("/v1/players/me/name", route("players_me_name", &Routes::Rename));
  http.Post("/v1/submissions", route("submissions", &Routes::Submit));
  http.Get(R"(/v1/submissions/([0-9a-f]{1,64}))", route("submission", &Routes::Status));
  http.Get("/v1/board", route("board", &Routes::ReadBoard));
  // Does not touch the store, so it shows only that the server answers.
  http.Get("/v1/health", [this, cors](const httplib::Request& req, httplib::Response& res) {
    Send(res, 200, {{"status", "ok"}});
    cors(req, res);
    metrics_.Request("health", res.status);
  });
  http.Get("/v1/metrics", [this](const httplib::Request&, httplib::Response& res) {
    try {
      // The text is built before this request is counted, so it shows up in the next reading.
      res.set_content(metrics_.Text(store_.Counts()), "text/plain; version=0.0.4");
    } catch (const std::exception&) {
      Fail(res, 500, "internal", "The store could not be counted.");
    }
    metrics_.Request("metrics", res.status);
  });
}

ApiServer::~ApiServer() { Stop(); }

// Returns the port really bound, which for port 0 is the only way to learn it.
int ApiServer::Bind(const std::string& host, int port) {
  if (port == 0) return http_->bind_to_any_port(host);
  return http_->bind_to_port(host, port) ? port : -1;
}

bool ApiServer::Serve() { return http_->listen_after_bind(); }

// Serve blocks its thread, so call this from another one.
void ApiServer::Stop() {
  if (http_) http_->stop();
}

bool ApiServer::running() const { return http_->is_running(); }

}  // namespace server
