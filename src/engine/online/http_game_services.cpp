/*
 * Main-thread methods hand each request to Send, which queues a Job under mutex_; the worker in
 * Work takes it, runs Perform without the lock and leaves the answer in done_, and Tick runs the
 * continuations. The identity, the score queue and the board screen are therefore touched by the
 * main thread alone and need no lock, while jobs_, done_, inFlight_ and stopping_ do. Scores,
 * names and the online board need a successful Authenticate first; until then scores and the board
 * go to local_ and SetName is declined. Changes to the identity or the queue are written out by
 * StoreIdentity, and LoadIdentity restores them before the worker starts.
 */
#include "engine/online/http_game_services.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>

#include <httplib.h>

#include "engine/core/engine.h"
#include "engine/services/match_recorder.h"
#include "engine/services/service_overlay.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/text.h"
#include "engine/store/file_ops.h"
#include "engine/store/json_limits.h"

namespace engine {

namespace {

// Eight replays of long matches with room to spare; a larger file is taken for damaged.
// The board's hundred rows take a few KB.
constexpr std::size_t kMaxAnswerBytes = std::size_t(1) << 20;
// 96 MiB, given to ReadFileUpTo by LoadIdentity; a read that ends as neither Done nor Missing gets
// the file moved aside.
constexpr std::size_t kMaxIdentityBytes = std::size_t(96) << 20;

// The identity holds the player's secret: only its owner may read the file.
class OwnerOnlyFileOps : public FileOps {
 public:
  // The mode 0600 applies from creation, so there is no moment when other users could open the
  // file. O_EXCL fails on an existing path and O_NOFOLLOW on a symbolic link; O_CLOEXEC keeps the
  // descriptor out of programs started later.
  int CreateExclusively(const std::string& path) override {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
};

// The length must match exactly. The cast to unsigned char matters: the character tests are
// undefined for negative values, which bytes above 127 would be where char is signed.
bool AllOf(const std::string& text, std::size_t size, bool (*allowed)(unsigned char)) {
  return text.size() == size && std::all_of(text.begin(), text.end(), [allowed](char c) { return allowed((unsigned char)c); });
}
bool IsLowerHex(unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }
bool IsBase64Url(unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; }

// What the server hands out, checked before it goes into a header or the file.
bool ValidPlayerId(const std::string& id) { return AllOf(id, 16, IsLowerHex); }
bool ValidSecret(const std::string& secret) { return AllOf(secret, 43, IsBase64Url); }

// A missing key, a value of another type and a body that is not an object all give an empty
// string, so callers treat empty as absent. Perform leaves the body null when it cannot be parsed,
// which is why the object check comes first.
std::string StringMember(const nlohmann::json& body, const char* key) {
  if (!body.is_object()) return {};
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

constexpr glm::vec2 kBoardPanelSize{900.0f, 1000.0f};
constexpr float kRowHeight = 52.0f;
constexpr float kRowWidth = 780.0f;
constexpr float kFirstRowTop = -190.0f;
constexpr int kBoardRows = 10;
constexpr std::size_t kMaxShownNameBytes = 48;
constexpr std::size_t kMaxMessageBytes = 160;

// Text from the server as the screen may show it: no control characters, not too long.
std::string Shown(std::string text, std::size_t maxBytes) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; }),
             text.end());
  // The limit counts bytes, not letters, and the three dots come on top of it. With a limit of 48
  // and a two-byte letter in bytes 47 and 48, the cut moves back from 48 to 47 and drops the whole
  // letter. Since the text is longer than the limit, text[cut] is a valid index from the start.
  if (text.size() > maxBytes) {
    std::size_t cut = maxBytes;
    while (cut > 0 && ((unsigned char)text[cut] & 0xC0) == 0x80) --cut;  // not inside a letter
    text = text.substr(0, cut) + "...";
  }
  return text;
}

// Gives 0 for anything but a whole number, fractions included; FillBoard relies on this when it
// takes rank 0 as having no rank.
long WholeMember(const nlohmann::json& body, const char* key) {
  if (!body.is_object()) return 0;
  const auto it = body.find(key);
  return it != body.end() && it->is_number_integer() ? it->get<long>() : 0;
}

const char* BoardTitle(const std::string& arena) {
  if (arena == "ArenaForest") return "Forest";
  if (arena == "ArenaCave") return "Cave";
  if (arena == "ArenaCastle") return "Castle";
  return "All arenas";
}

// Statuses after which sending the same score again is pointless. A 400 or 422 drops it from the
// queue; 401, 429, the 5xx range and 0 (no answer) keep it for another try.
bool Refused(int status) { return status >= 400 && status < 500 && status != 401 && status != 429; }

}  // namespace

bool ServicesUrl::Parse(const std::string& text, ServicesUrl& out) {
  std::string rest;
  std::string scheme;
  for (const char* s : {"http://", "https://"})
    if (text.rfind(s, 0) == 0) {
      scheme = s;
      rest = text.substr(scheme.size());
    }
  if (scheme.empty()) return false;
  // Without a slash, find gives npos and substr then takes the whole rest as the authority.
  const std::size_t slash = rest.find('/');
  const std::string authority = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? std::string() : rest.substr(slash);
  while (!path.empty() && path.back() == '/') path.pop_back();
  // These sets leave out '@', '?', '#', '%' and blanks, so a user name, a query or a fragment
  // makes the address invalid instead of ending up in a request path.
  const auto hostChar = [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'; };
  const auto pathChar = [](unsigned char c) { return std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.'; };
  if (authority.empty() || !std::all_of(authority.begin(), authority.end(), hostChar)) return false;
  if (!std::all_of(path.begin(), path.end(), pathChar)) return false;
  // A port, when given, is a number the network knows.
  const std::size_t colon = authority.rfind(':');
  // A bracketed IPv6 address has colons of its own, so the last colon need not start a port there.
  if (colon != std::string::npos && authority.find(']') == std::string::npos) {
    const std::string port = authority.substr(colon + 1);
    // The length and digit tests must run before std::stoi, which would throw on an empty or
    // overlong number; five digits reach 99999 at most and fit an int. A colon at position 0 means
    // a port without a host.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit) || std::stoi(port) < 1 ||
        std::stoi(port) > 65535 || colon == 0)
      return false;
  }
  out.origin = scheme + authority;
  out.prefix = path;
  return true;
}

HttpGameServices::HttpGameServices(Engine& engine, Options options)
    : engine_(&engine), options_(std::move(options)), local_(engine, options_.local) {
  // Must come before the thread starts, and the thread must come last: from then on the worker
  // uses the mutex, the job list and options_.
  LoadIdentity();
  worker_ = std::thread([this] { Work(); });
}

HttpGameServices::~HttpGameServices() {
  {
    // The flag is set under the mutex because the worker checks it under the same mutex before
    // sleeping; otherwise the wake-up could fall between its check and its wait and be lost.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Waits for a request already in Perform to end, which can take as long as its timeouts allow.
  // Jobs not yet started are dropped, and no continuation runs after this point.
  worker_.join();
}

void HttpGameServices::Activate() {
  // A player kept from before stays in playerId_, but scores and the board remain local until
  // Authenticate has been answered.
  authenticated_ = false;
  local_.Activate();
}

void HttpGameServices::Authenticate(Answer answer) {
  // No id means no kept identity, so the request goes unsigned and asks for a new player. With an
  // id, the kept credentials are only checked.
  if (playerId_.empty()) {
    Send("POST", "/v1/players", "", false,
         [this, answer = std::move(answer)](const Response& r) { SignedIn(answer, r, true); });
    return;
  }
  Send("GET", "/v1/players/me", "", true,
       [this, answer = std::move(answer)](const Response& r) { SignedIn(answer, r, false); });
}

void HttpGameServices::SignedIn(Answer answer, const Response& response, bool created) {
  Log& log = engine_->log();
  bool success = false;
  if (created && response.status == 201) {
    const std::string id = StringMember(response.body, "playerId");
    const std::string secret = StringMember(response.body, "secret");
    // Both values later form the Authorization header and go into the file, so a malformed pair is
    // turned down as a whole and sign-in fails.
    if (ValidPlayerId(id) && ValidSecret(secret)) {
      playerId_ = id;
      secret_ = secret;
      name_ = StringMember(response.body, "name");
      success = true;
      // A failed write does not fail the sign-in: the identity still works from memory for this
      // run.
      if (!StoreIdentity()) log.Warning("Online services: the new player could not be kept; the next run signs in anew");
      log.Info("Online services: made the player " + playerId_);
    } else {
      log.Warning("Online services: the server's new player is malformed");
    }
  } else if (!created && response.status == 200) {
    const std::string name = StringMember(response.body, "name");
    // The file is rewritten only when the server's name differs, which spares a write at most
    // sign-ins.
    if (!name.empty() && name != name_) {
      name_ = name;
      StoreIdentity();
    }
    success = true;
  } else if (response.status == 401) {
    log.Warning("Online services: the server does not know the kept player " + playerId_);
  } else if (response.status == 0) {
    log.Warning("Online services: " + options_.url.origin + " cannot be reached");
  } else {
    log.Warning("Online services: sign-in answered " + std::to_string(response.status));
  }
  // Anything but 201 for a new player or 200 for a kept one ends as false here. The id, the secret
  // and the queued scores stay, so a later Authenticate can try again with them.
  authenticated_ = success;
  if (success) {
    // The local board keeps every score as well, and takes them when the server cannot.
    local_.Authenticate({});
    // Starts on scores left from an earlier run at once instead of waiting for the retry timer in
    // Tick.
    SendQueued();
  }
  if (answer) answer(success);
}

void HttpGameServices::ReportScore(long score, const std::string& leaderboardId, Answer answer) {
  if (!authenticated_) {
    // The answer moves on to the local services here, so they alone report the result.
    local_.ReportScore(score, leaderboardId, std::move(answer));
    return;
  }
  // The local board gets no answer callback, because `answer` is to be called once, with the
  // server's result.
  local_.ReportScore(score, leaderboardId, {});
  MatchRecorder* recorder = MatchRecorder::Find(*engine_);
  if (!recorder || !recorder->recording()) {
    // Without its match's replay the server cannot verify the score; the local board has it.
    engine_->log().Warning("Online services: no replay of this match; the score stays on the local board");
    // The empty method makes the worker skip the network, so the caller hears false from a later
    // Tick and not from inside this call.
    Send("", "", "", false, [answer = std::move(answer)](const Response&) {
      if (answer) answer(false);
    });
    return;
  }
  const InputRecording match = recorder->Snapshot();
  // The server gets the numbers of the recorded outcome and the replay; `score` and
  // `leaderboardId` go to the local board only.
  nlohmann::json body = {{"buildId", match.buildId},
                         {"arena", match.scene},
                         {"claimed",
                          {{"kills", match.outcome.kills},
                           {"style", match.outcome.style},
                           {"coins", match.outcome.coins},
                           {"frames", match.outcome.frames}}},
                         {"replay", match.ToJson()}};
  // Makes room before adding: with 8 waiting one is removed, leaving 7, and the new one makes 8
  // again. The removed entry may be on its way to the server, and Submitted copes with its id no
  // longer being found.
  while (int(queue_.size()) >= kMaxQueued) {
    engine_->log().Warning("Online services: " + std::to_string(kMaxQueued) +
                           " scores wait already; the oldest is given up");
    queue_.pop_front();
  }
  // Entries are found again by id, since positions shift whenever one is removed from the front or
  // the middle.
  const std::uint64_t id = nextQueuedId_++;
  // Marked as sending from the start, so that the retry timer does not post the same score a
  // second time while this request is under way.
  queue_.push_back({id, std::move(body), true});
  // Kept before it is sent, so that no end of the process loses it.
  StoreIdentity();
  Send("POST", "/v1/submissions", queue_.back().body.dump(), true,
       [this, id, answer = std::move(answer)](const Response& r) { Submitted(id, r, answer); });
}

void HttpGameServices::Submitted(std::uint64_t id, const Response& response, const Answer& answer) {
  const auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Queued& q) { return q.id == id; });
  // Makes the entry available to SendQueued again; if the status is final, it is erased just
  // below.
  if (it != queue_.end()) it->sending = false;
  const bool accepted = response.status == 202;
  // Acceptance and refusal are both final, so the entry leaves the queue and the file. Without the
  // write the next run would load and post it again.
  if (accepted || Refused(response.status)) {
    if (!accepted)
      engine_->log().Warning("Online services: the server refused a score (" + std::to_string(response.status) + " " +
                             StringMember(response.body, "error") + ")");
    if (it != queue_.end()) queue_.erase(it);
    StoreIdentity();
  } else {
    engine_->log().Info("Online services: the server cannot take the score now; " + std::to_string(queue_.size()) +
                        " waiting");
  }
  // False does not mean the score is lost: after a 503, for example, it stays queued and may still
  // be accepted later, without another call to this answer.
  if (answer) answer(accepted);
}

// Starts at most one request per call, for the oldest entry not already being sent. Called after
// sign-in, from the retry timer and from its own continuation.
void HttpGameServices::SendQueued() {
  if (!authenticated_) return;
  const auto next = std::find_if(queue_.begin(), queue_.end(), [](const Queued& q) { return !q.sending; });
  if (next == queue_.end()) return;
  next->sending = true;
  const std::uint64_t id = next->id;
  Send("POST", "/v1/submissions", next->body.dump(), true, [this, id](const Response& r) {
    // A shorter queue means the server settled this entry, so the next one follows at once. If the
    // server could not take it, the size is unchanged and the rest wait for the retry timer: with
    // answers 202 and then 503, the first of three leaves and two remain.
    const std::size_t before = queue_.size();
    Submitted(id, r, {});
    if (queue_.size() < before) SendQueued();
  });
}

void HttpGameServices::SetName(const std::string& name, NameAnswer answer) {
  if (!authenticated_) {
    if (answer) answer(false, "Not signed in to the online leaderboard");
    return;
  }
  // The replace handler turns invalid UTF-8 in the name into replacement characters; by default
  // dump would throw on it.
  Send("PUT", "/v1/players/me/name", nlohmann::json{{"name", name}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), true,
       [this, answer = std::move(answer)](const Response& r) {
         // The name kept is the one the server sends back, which may differ from the one asked
         // for. A 200 without a name counts as not taken.
         if (r.status == 200 && !StringMember(r.body, "name").empty()) {
           name_ = StringMember(r.body, "name");
           StoreIdentity();
           if (answer) answer(true, {});
           return;
         }
         // The server's own words come first, an unreachable server overrides them, and the
         // general sentence fills in when nothing is left after cleaning.
         std::string message = Shown(StringMember(r.body, "message"), kMaxMessageBytes);
         if (r.status == 0) message = "The online leaderboard cannot be reached";
         if (message.empty()) message = "The name was not taken";
         engine_->log().Info("Online services: the name was not taken (" + std::to_string(r.status) + ")");
         if (answer) answer(false, message);
       });
}

const std::vector<std::string>& HttpGameServices::BoardArenas() {
  // These strings go into the board query as they are. "all" must stay first, because
  // ShowLeaderboardUI opens index 0. The vector is static since callers receive a reference to it.
  static const std::vector<std::string> arenas{"all", "ArenaForest", "ArenaCave", "ArenaCastle"};
  return arenas;
}

void HttpGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
  leaderboardId_ = leaderboardId;
  if (!authenticated_) {
    local_.ShowLeaderboardUI(leaderboardId);
    return;
  }
  ShowBoard(0);
}

void HttpGameServices::ShowBoard(std::size_t arenaIndex) {
  CloseBoard();
  // Wraps around, so that "Next board" on the last of the four, index 3, asks for 4 and gets 0
  // again.
  boardArena_ = arenaIndex % BoardArenas().size();
  const std::string& arena = BoardArenas()[boardArena_];
  overlay::Screen screen = overlay::Open(*engine_, "LeaderboardScreen", kBoardPanelSize);
  boardScreen_ = screen.root;
  overlay::AddTitle(*engine_, screen.panel, {0.0f, -30.0f}, {800.0f, 90.0f}, "Leaderboard", 64.0f);
  overlay::AddLabel(*engine_, "Board", screen.panel, {0.5f, 1.0f}, {0.0f, -120.0f}, {800.0f, kRowHeight},
                    BoardTitle(arena), 44.0f);
  // The lines get a parent of their own so that FillBoard can clear them without touching the
  // title and the buttons.
  boardRows_ = overlay::AddRect(*engine_, "Rows", screen.panel, {0.5f, 1.0f}, {0.0f, 0.0f}, {kRowWidth, 10.0f});
  overlay::AddLabel(*engine_, "Status", boardRows_.get(), {0.5f, 1.0f}, {0.0f, kFirstRowTop}, {kRowWidth, kRowHeight},
                    "Loading...", 40.0f);
  overlay::AddButton(*engine_, "NextBoard", screen.panel, {0.0f, 0.0f}, {60.0f, 36.0f}, {360.0f, 104.0f},
                     "Next board", [this] { ShowBoard(boardArena_ + 1); });
  overlay::AddButton(*engine_, "Close", screen.panel, {1.0f, 0.0f}, {-60.0f, 36.0f}, {360.0f, 104.0f}, "Close",
                     [this] { CloseBoard(); });
  screen.scope->onBack().AddListener([this] { CloseBoard(); });
  // Numbers this request so that a late answer cannot fill another board: after two quick presses
  // the first answer carries 1 while boardAsked_ is already 2, and it is dropped. Closing does not
  // raise the number; there the emptied boardRows_ stops the answer.
  const std::uint64_t asked = ++boardAsked_;
  Send("GET", "/v1/board?arena=" + arena + "&top=" + std::to_string(kBoardRows), "", true,
       [this, asked](const Response& r) {
         if (asked == boardAsked_ && boardRows_) FillBoard(r);
       });
}

void HttpGameServices::FillBoard(const Response& response) {
  GameObject* rows = boardRows_.get();
  // Walks a copy of the child list, so the loop holds even if destroying an object changes the
  // list itself.
  for (Transform* child : std::vector<Transform*>(rows->transform()->children())) engine_->Destroy(child->gameObject());
  const auto line = [&](const std::string& name, float top, const std::string& text) {
    return overlay::AddLabel(*engine_, name, rows, {0.5f, 1.0f}, {0.0f, top}, {kRowWidth, kRowHeight}, text, 40.0f);
  };
  if (response.status != 200 || !response.body.is_object()) {
    line("Status", kFirstRowTop, "The online leaderboard cannot be reached");
    line("Queued", kFirstRowTop - kRowHeight, queue_.empty() ? std::string("Your scores are kept on this device")
                                                             : std::to_string(queue_.size()) + " of your scores wait to be sent");
    return;
  }
  const auto top = response.body.find("top");
  int shown = 0;
  if (top != response.body.end() && top->is_array())
    for (const nlohmann::json& row : *top) {
      // Stops at ten rows even if the server sends more, and at the first entry that is not an
      // object.
      if (shown >= kBoardRows || !row.is_object()) break;
      // Rows go downward from -190 in steps of 52, so the third one sits at -294.
      const float at = kFirstRowTop - kRowHeight * float(shown);
      ++shown;
      if (StringMember(row, "playerId") == playerId_)
        overlay::AddHighlight(*engine_, "OwnRow", rows, {0.5f, 1.0f}, {0.0f, at}, {kRowWidth, kRowHeight});
      line("Row" + std::to_string(shown), at,
           std::to_string(WholeMember(row, "rank")) + ".  " + Shown(StringMember(row, "name"), kMaxShownNameBytes) +
               "  " + std::to_string(WholeMember(row, "score")));
    }
  if (shown == 0) line("Empty", kFirstRowTop, "No verified scores yet");
  // The own line sits under the last row with a gap of 16: ten rows put it at -726. The minimum of
  // one row leaves space for the "No verified scores yet" line, giving -258.
  const float below = kFirstRowTop - kRowHeight * float(std::max(shown, 1)) - 16.0f;
  const auto me = response.body.find("me");
  std::string own;
  long pending = 0;
  if (me != response.body.end() && me->is_object()) {
    pending = WholeMember(*me, "pending");
    if (WholeMember(*me, "rank") > 0)
      own = "Your best: " + std::to_string(WholeMember(*me, "score")) + "  (#" + std::to_string(WholeMember(*me, "rank")) + ")";
  }
  // Adds the scores still waiting on this device to those the server reports as pending; 2 there
  // and 1 here show as "3 pending".
  pending += long(queue_.size());
  if (pending > 0) own += (own.empty() ? "" : "   ") + std::to_string(pending) + " pending";
  if (!own.empty()) line("OwnBest", below, own)->color(overlay::LookOf(*engine_).accent);
}

void HttpGameServices::CloseBoard() {
  if (boardScreen_) engine_->Destroy(boardScreen_.get());
  // Clearing both references is what makes ShowBoard's continuation ignore an answer that arrives
  // after closing. Calling this with no screen open does nothing.
  boardScreen_ = nullptr;
  boardRows_ = nullptr;
}

void HttpGameServices::Tick(Engine& engine, float unscaledSeconds) {
  std::vector<std::pair<Continuation, Response>> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The answers are taken out under the lock but run after it is released: continuations call
    // Send, which locks the same mutex and would deadlock.
    done.swap(done_);
  }
  for (auto& [then, response] : done)
    if (then) then(response);
  local_.Tick(engine, unscaledSeconds);
  sinceRetry_ += unscaledSeconds;
  // Runs whatever the outcome of the last try; SendQueued itself returns when signed out or when
  // nothing waits.
  if (sinceRetry_ >= kRetrySeconds) {
    sinceRetry_ = 0.0f;
    SendQueued();
  }
}

bool HttpGameServices::busy() const {
  // Work lowers inFlight_ and fills done_ under one lock, so a request is never seen as neither
  // under way nor waiting for Tick.
  std::lock_guard<std::mutex> lock(mutex_);
  return inFlight_ > 0 || !done_.empty();
}

void HttpGameServices::Send(std::string method, std::string path, std::string body, bool signedRequest,
                            Continuation then) {
  Job job{std::move(method), std::move(path), std::move(body), {}, std::move(then)};
  // The header is built here, on the calling thread, so the worker never reads playerId_ or
  // secret_ while they change.
  if (signedRequest) job.authorization = "Bearer " + playerId_ + "." + secret_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++inFlight_;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void HttpGameServices::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    // The condition is checked before sleeping and after each wake-up, so a job queued early is
    // not missed and a spurious wake-up does no harm. Stopping wins over waiting jobs.
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // The request runs without the lock; holding it would stall Send and Tick on the main thread
    // for the length of a network call.
    lock.unlock();
    // An empty method only carries an answer to the next frame.
    const Response response = job.method.empty() ? Response{} : Perform(job);
    lock.lock();
    --inFlight_;
    done_.emplace_back(std::move(job.then), response);
  }
}

// Runs on the worker without the lock, so it may read only the job and options_, which do not
// change once the thread runs.
HttpGameServices::Response HttpGameServices::Perform(const Job& job) const {
  httplib::Client client(options_.url.origin);
  client.set_connection_timeout(kConnectTimeoutSeconds, 0);
  client.set_read_timeout(kReadTimeoutSeconds, 0);
  client.set_write_timeout(kReadTimeoutSeconds, 0);
  client.enable_server_certificate_verification(true);
  httplib::Request request;
  request.method = job.method;
  request.path = options_.url.prefix + job.path;
  if (!job.authorization.empty()) request.headers.emplace("Authorization", job.authorization);
  if (job.method != "GET") {
    request.headers.emplace("Content-Type", "application/json");
    request.body = job.body;
  }
  // An answer larger than any the API gives is cut off, not kept in memory.
  std::string body;
  request.content_receiver = [&body](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
    // Returning false makes the client abort the request, so an answer over 1 MiB ends below as
    // status 0, just like an unreachable server.
    if (body.size() + length > kMaxAnswerBytes) return false;
    body.append(data, length);
    return true;
  };
  httplib::Result result = client.send(request);
  Response response;
  if (!result) return response;
  response.status = result->status;
  std::string problem;
  // The status survives an unreadable body: a 200 with an HTML page gives status 200 and a null
  // body, so callers have to check the body too.
  if (!ParseJsonWithin(body, response.body, problem)) response.body = nullptr;
  return response;
}

void HttpGameServices::LoadIdentity() {
  if (options_.dataDir.empty()) return;
  const std::string path = options_.dataDir + "/" + kIdentityFile;
  // Clears what an interrupted atomic write may have left beside the file.
  RemoveLeftoverTemporaries(path);
  std::string text;
  const FileRead read = ReadFileUpTo(path, kMaxIdentityBytes, text);
  // The normal case of a first run, so there is no warning; the empty playerId_ makes Authenticate
  // ask for a new player.
  if (read == FileRead::Missing) return;
  nlohmann::json doc;
  std::string problem;
  const bool parsed = read == FileRead::Done && ParseJsonWithin(text, doc, problem) && doc.is_object();
  const std::string id = parsed ? StringMember(doc, "playerId") : std::string();
  const std::string secret = parsed ? StringMember(doc, "secret") : std::string();
  if (!parsed || !ValidPlayerId(id) || !ValidSecret(secret)) {
    // Moved away rather than left in place, since the next StoreIdentity writes to the same path
    // and would replace it.
    const std::string aside = MoveAsideAsDamaged(path);
    engine_->log().Warning("Online services: " + path + " is damaged; " +
                           (aside.empty() ? std::string("it could not be moved aside") : "moved it to " + aside));
    return;
  }
  // Keeps one server's secret from being sent to another. The prefix counts as well: the same host
  // with "/api" added is another server. Nothing has been taken over at this point, so the queue
  // is not loaded either.
  if (StringMember(doc, "server") != options_.url.origin + options_.url.prefix) {
    engine_->log().Info("Online services: the kept player belongs to another server; signing in anew");
    return;
  }
  playerId_ = id;
  secret_ = secret;
  name_ = StringMember(doc, "name");
  // Only the bodies are stored, so entries get fresh ids here and start as not being sent, ready
  // for SendQueued after sign-in.
  if (const auto queue = doc.find("queue"); queue != doc.end() && queue->is_array())
    for (const nlohmann::json& body : *queue)
      if (body.is_object() && int(queue_.size()) < kMaxQueued) queue_.push_back({nextQueuedId_++, body, false});
}

bool HttpGameServices::StoreIdentity() {
  // Having nothing to write counts as success, so a run without a data folder causes no warnings.
  if (options_.dataDir.empty() || playerId_.empty()) return true;
  nlohmann::json queue = nlohmann::json::array();
  // Entries on their way are written too; they leave the file only once Submitted has a final
  // answer.
  for (const Queued& q : queue_) queue.push_back(q.body);
  const nlohmann::json doc = {{"server", options_.url.origin + options_.url.prefix},
                              {"playerId", playerId_},
                              {"secret", secret_},
                              {"name", name_},
                              {"queue", std::move(queue)}};
  OwnerOnlyFileOps ops;
  std::string error;
  if (WriteFileAtomically(options_.dataDir + "/" + kIdentityFile,
                          doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error, ops))
    return true;
  engine_->log().Warning("Online services: " + error);
  return false;
}

}  // namespace engine
