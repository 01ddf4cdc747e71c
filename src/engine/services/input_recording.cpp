/*
 * Turns a recorded match into JSON and back, and feeds its events to a running engine. Write saves
 * what ToJson builds; Read takes the file's text under the size limit, parses it and hands the
 * document to FromJson, which checks the numbers before casting them and fills the caller's
 * recording only once the whole document has passed. When events are posted, the Engine overload
 * of Post keeps focus, pause and screen changes for the engine, the renderer and the user
 * interface, and passes the rest to the Input overload.
 */
#include "engine/services/input_recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "engine/store/file_ops.h"
#include "engine/store/json_limits.h"

namespace engine {

namespace {

nlohmann::json OutcomeJson(const MatchOutcome& o) {
  return {{"kills", o.kills}, {"style", o.style}, {"coins", o.coins}, {"frames", o.frames}};
}

}  // namespace

nlohmann::json InputRecording::ToJson() const {
  nlohmann::json events_json = nlohmann::json::array();
  // One compact row per event: frame, kind, finger (or key), x, y.
  for (const RecordedEvent& e : events)
    events_json.push_back({e.frame, int(e.kind), e.finger, e.position.x, e.position.y});
  nlohmann::json doc = {{"seed", seed},       {"scene", scene},   {"weapon", weapon},
                        {"frameTime", frameTime}, {"frames", frames}, {"outcome", OutcomeJson(outcome)},
                        {"events", events_json}};
  // Left out when empty, so the bot's files read as they always have.
  if (!frameTimes.empty()) doc["frameTimes"] = frameTimes;
  if (!buildId.empty()) doc["buildId"] = buildId;
  return doc;
}

float InputRecording::FrameTimeOf(std::int64_t frame) const {
  // With three entries, frame 3 reads the last one; frame 4, like frame 0, falls back to
  // frameTime.
  if (frame >= 1 && frame <= std::int64_t(frameTimes.size())) return frameTimes[std::size_t(frame - 1)];
  return frameTime;
}

bool InputRecording::Write(const std::string& path, std::string& error) const {
  // The text is built in memory first, so a recording that is too large is refused before the file
  // is opened, and an older file at that path keeps its content.
  const nlohmann::json doc = ToJson();
  const std::string text = doc.dump() + '\n';
  // Never more than the reader takes back.
  if (text.size() > kMaxFileBytes) {
    error = "The recording " + path + " would take " + std::to_string(text.size() >> 20) + " MB, more than the " +
            std::to_string(kMaxFileBytes >> 20) + " MB a replay may hold; not written";
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "Cannot write the recording " + path;
    return false;
  }
  file << text;
  if (!file) {
    error = "Cannot write the recording " + path;
    return false;
  }
  return true;
}

namespace {

// A whole number of type T. Another kind, a fraction or a value outside T's range throws
// out_of_range instead of being cast, which for a float beyond the range would be undefined.
template <typename T>
T Whole(const nlohmann::json& value, const char* what) {
  // The library counts unsigned numbers as integers too, so the unsigned case comes first; a seed
  // above the signed 64-bit maximum is then read without loss.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    // Compares by value whatever the signs of the two types: 3000000000 does not fit an int and
    // falls through to the throw.
    if (std::in_range<T>(number)) return T(number);
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (std::in_range<T>(number)) return T(number);
  }
  throw std::out_of_range(what);
}

// A whole number from `low` to `high`.
template <typename T>
T Whole(const nlohmann::json& value, const char* what, T low, T high) {
  const T number = Whole<T>(value, what);
  // Both ends are allowed. The exception's text is just the name of the value, which FromJson
  // passes on as its error.
  if (number < low || number > high) throw std::out_of_range(what);
  return number;
}

template <typename T>
T Whole(const nlohmann::json& object, const char* key, T fallback, T low, T high) {
  // Only an absent key gives the fallback; one that is present but null, a fraction or out of
  // range throws.
  return object.contains(key) ? Whole<T>(object.at(key), key, low, high) : fallback;
}

// A finite float.
float Real(const nlohmann::json& value, const char* what) {
  if (value.is_number()) {
    // Judged as a double before the cast: 1e39 is finite there but above the float maximum of
    // about 3.4e38, so it throws.
    const double number = value.get<double>();
    if (std::isfinite(number) && std::fabs(number) <= double(std::numeric_limits<float>::max())) return float(number);
  }
  throw std::out_of_range(what);
}

}  // namespace

bool InputRecording::Read(const std::string& path, InputRecording& out, std::string& error) {
  // Not blocking, so that a pipe without a writer or a device cannot hold the replay up; only a
  // plain file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "Cannot read the recording " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // A folder can be opened for reading too, so it has to be told apart here. The check is made on
  // the open descriptor, so it concerns the very file that is read next; if fstat itself fails,
  // the reading below decides.
  if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = "The recording " + path + (S_ISDIR(info.st_mode) ? " is a folder, not a file"
                                                             : " is not a plain file (a pipe or a device); not read");
    return false;
  }
  std::string text;
  // The descriptor is still ours after the read and is closed before the result is looked at, so
  // none of the returns below leaks it.
  const FileRead read = ReadOpenFileUpTo(fd, kMaxFileBytes, text);
  ::close(fd);
  switch (read) {
    case FileRead::Done:
      break;
    case FileRead::TooLarge:
      error = "The recording " + path + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
      return false;
    case FileRead::Missing:
    case FileRead::Unreadable:
      error = "The recording " + path + " is not a plain file that can be read";
      return false;
  }
  nlohmann::json doc;
  std::string problem;
  // Valid JSON that is not an object, such as a list, is refused here as well; the reason in
  // brackets appears only when there is one.
  if (!ParseJsonWithin(text, doc, problem) || !doc.is_object()) {
    error = "The recording " + path + " is not JSON" + (problem.empty() ? std::string() : " (" + problem + ")");
    return false;
  }
  if (!FromJson(doc, out, error)) {
    // FromJson leaves a bare reason in error, which is wrapped here: "finger" becomes "The
    // recording a.json is malformed: finger".
    error = "The recording " + path + " is malformed: " + error;
    return false;
  }
  return true;
}

bool InputRecording::FromJson(const nlohmann::json& doc, InputRecording& out, std::string& error) {
  if (!doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // The lookups and checks below report by throwing: at() for a missing key or a short row,
  // value() for an entry of the wrong type, Whole and Real for a bad number. The catch turns them
  // all into false with a message. Only "seed" and "events" are required; the other entries keep
  // their defaults when absent.
  try {
    constexpr int kMaxCount = std::numeric_limits<int>::max();
    // Filled separately and moved to out as the last step, so a failure half way leaves the
    // caller's recording as it was.
    InputRecording r;
    r.seed = Whole<std::uint64_t>(doc.at("seed"), "seed");
    r.scene = doc.value("scene", std::string());
    r.weapon = doc.value("weapon", std::string());
    r.buildId = doc.value("buildId", std::string());
    if (doc.contains("frameTime")) r.frameTime = Real(doc.at("frameTime"), "frameTime");
    r.frames = Whole(doc, "frames", std::int64_t(0), std::int64_t(0), kMaxFrames);
    if (doc.contains("outcome")) {
      const nlohmann::json& o = doc["outcome"];
      // Without this test a list or a number here would pass as an outcome of zeros, since
      // contains() is false for anything but an object.
      if (!o.is_object()) throw std::out_of_range("outcome");
      r.outcome = {Whole(o, "kills", 0, 0, kMaxCount), Whole(o, "style", 0, 0, kMaxCount),
                   Whole(o, "coins", 0, 0, kMaxCount), Whole(o, "frames", std::int64_t(0), std::int64_t(0), kMaxFrames)};
    }
    // Rows have the order ToJson writes: [120, 1, 0, 300.5, 410] is finger 0 moving to (300.5,
    // 410) in frame 120.
    for (const nlohmann::json& row : doc.at("events")) {
      RecordedEvent e;
      e.frame = Whole<std::int64_t>(row.at(0), "event frame", 0, kMaxFrames);
      // The upper bound is the last kind of the enumeration. A kind added after it must become the
      // bound here, or recordings that hold it are refused.
      e.kind = RecordedEvent::Kind(Whole<int>(row.at(1), "event kind", 0, int(RecordedEvent::Kind::SafeAreaEnds)));
      const bool key = e.kind == RecordedEvent::Kind::KeyDown || e.kind == RecordedEvent::Kind::KeyUp;
      const bool application = e.kind == RecordedEvent::Kind::Focus || e.kind == RecordedEvent::Kind::Background;
      const bool screen = e.kind == RecordedEvent::Kind::Screen;
      const bool insets = e.kind == RecordedEvent::Kind::SafeAreaSides || e.kind == RecordedEvent::Kind::SafeAreaEnds;
      // The third number is checked by what it means for the kind: a key's number, which starts at
      // 1, a 0 or 1 state, a fixed 0 for the screen's events, and a finger for the rest, the mouse
      // included.
      e.finger = key           ? Whole<int>(row.at(2), "key", 1, int(KeyCode::Count) - 1)
                 : application ? Whole<int>(row.at(2), "application state", 0, 1)
                 : screen || insets ? Whole<int>(row.at(2), "screen event", 0, 0)
                               : Whole<int>(row.at(2), "finger", 0, kMaxFinger);
      e.position = {Real(row.at(3), "position"), Real(row.at(4), "position")};
      // A screen between one pixel and a few times the largest display; insets within it.
      constexpr float kLargestScreen = 16384.0f;
      // Whole pixels only, because PostScreen casts the size to int: 1920 passes, 1920.5 throws.
      if (screen && !(e.position.x >= 1.0f && e.position.y >= 1.0f && e.position.x <= kLargestScreen &&
                      e.position.y <= kLargestScreen && e.position == glm::floor(e.position)))
        throw std::out_of_range("screen size");
      // Insets may be fractions. They are held against the largest screen, not against the size
      // recorded in an earlier event.
      if (insets && !(e.position.x >= 0.0f && e.position.y >= 0.0f && e.position.x <= kLargestScreen &&
                      e.position.y <= kLargestScreen))
        throw std::out_of_range("safe area");
      r.events.push_back(e);
    }
    if (const auto times = doc.find("frameTimes"); times != doc.end()) {
      if (!times->is_array() || times->size() > std::size_t(kMaxFrames)) throw std::out_of_range("frameTimes");
      for (const nlohmann::json& time : *times) {
        const float seconds = Real(time, "frameTimes");
        // A single frame may take no time at all, unlike the common frameTime below, which must be
        // above zero.
        if (!(seconds >= 0.0f && seconds <= 1.0f)) throw std::out_of_range("frameTimes");
        r.frameTimes.push_back(seconds);
      }
    }
    // Stands outside the test for the key, so it covers the default as well.
    if (!(r.frameTime > 0.0f && r.frameTime <= 1.0f)) throw std::out_of_range("frameTime");
    out = std::move(r);
  } catch (const std::exception& ex) {
    error = ex.what();
    return false;
  }
  return true;
}

void Post(Input& input, const RecordedEvent& event) {
  switch (event.kind) {
    case RecordedEvent::Kind::Down:
      input.PostTouchDown(event.finger, event.position);
      break;
    case RecordedEvent::Kind::Move:
      input.PostTouchMove(event.finger, event.position);
      break;
    case RecordedEvent::Kind::Up:
      input.PostTouchUp(event.finger, event.position);
      break;
    case RecordedEvent::Kind::Cancel:
      input.PostTouchCancel(event.finger);
      break;
    case RecordedEvent::Kind::KeyDown:
      input.PostKeyDown(KeyCode(event.finger));
      break;
    case RecordedEvent::Kind::KeyUp:
      input.PostKeyUp(KeyCode(event.finger));
      break;
    case RecordedEvent::Kind::MouseMove:
      input.PostMouseMove(event.position);
      break;
    // Both kinds share one call; the flag is true for the press.
    case RecordedEvent::Kind::MouseDown:
    case RecordedEvent::Kind::MouseUp:
      input.PostMouseButton(event.kind == RecordedEvent::Kind::MouseDown, event.position);
      break;
    case RecordedEvent::Kind::CancelAll:
      input.PostCancelAllTouches();
      break;
    // These concern the application or the screen, not the input, so they do nothing here; the
    // Engine overload handles them. Naming them instead of using a default lets a compiler warn
    // about a kind that has no case.
    case RecordedEvent::Kind::Focus:
    case RecordedEvent::Kind::Background:
    case RecordedEvent::Kind::Screen:
    case RecordedEvent::Kind::SafeAreaSides:
    case RecordedEvent::Kind::SafeAreaEnds:
      break;
  }
}

namespace {

// The screen a match was played on, as the shell set it: the render system's size (the camera's
// aspect and the user interface follow it) and the safe area's insets.
void PostScreen(Engine& engine, const RecordedEvent& event) {
  if (event.kind == RecordedEvent::Kind::Screen) {
    const Screen screen{int(event.position.x), int(event.position.y)};
    // Either system may be absent, so each is asked for separately and the one that exists still
    // takes the size.
    if (RenderSystem* render = RenderSystem::Of(engine)) render->screen(screen);
    if (ui::UiSystem* ui = ui::UiSystem::Of(engine)) ui->screenSize(event.position);
    return;
  }
  ui::UiSystem* ui = ui::UiSystem::Of(engine);
  if (!ui) return;
  // One event carries two of the four insets, so the present ones are read first and the other
  // pair is kept: sides (44, 44) followed by ends (0, 34) give left 44, right 44, top 0, bottom
  // 34.
  ui::SafeAreaInsets insets = ui->safeAreaInsets();
  if (event.kind == RecordedEvent::Kind::SafeAreaSides) {
    insets.left = event.position.x;
    insets.right = event.position.y;
  } else {
    insets.top = event.position.x;
    insets.bottom = event.position.y;
  }
  ui->safeAreaInsets(insets);
}

}  // namespace

void Post(Engine& engine, const RecordedEvent& event) {
  // For focus and pause the finger field holds the state: 1 means focused, or gone to the
  // background.
  if (event.kind == RecordedEvent::Kind::Focus)
    engine.PostApplicationFocus(event.finger == 1);
  else if (event.kind == RecordedEvent::Kind::Background)
    engine.PostApplicationPause(event.finger == 1);
  else if (event.kind == RecordedEvent::Kind::Screen || event.kind == RecordedEvent::Kind::SafeAreaSides ||
           event.kind == RecordedEvent::Kind::SafeAreaEnds)
    PostScreen(engine, event);
  else
    Post(Input::Of(engine), event);
}

}  // namespace engine
