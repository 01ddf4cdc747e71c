/*
 * Stores a recording as one JSON object, loads it back with strict checks, and hands single events
 * to the touch input. Write and Read share an unlabelled row format for events, so the order of
 * its five columns has to change in both together. The number helpers throw on a bad value, and
 * Read turns the exception into its error text. Read builds a separate recording and moves it out
 * at the very end, so a failed load leaves the caller's object as it was.
 */
#include "harness/bot/input_recording.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"

namespace content::bot {

namespace {

// Read looks up the same four keys and takes 0 for an absent one, so a key renamed only here would
// load as 0 without an error.
nlohmann::json OutcomeJson(const MatchOutcome& o) {
  return {{"kills", o.kills}, {"style", o.style}, {"coins", o.coins}, {"frames", o.frames}};
}

}  // namespace

bool InputRecording::Write(const std::string& path, std::string& error) const {
  nlohmann::json events_json = nlohmann::json::array();
  // One compact row per event: frame, kind, finger, x, y.
  for (const RecordedEvent& e : events)
    events_json.push_back({e.frame, int(e.kind), e.finger, e.position.x, e.position.y});
  const nlohmann::json doc = {{"seed", seed},       {"scene", scene},   {"weapon", weapon},
                              {"frameTime", frameTime}, {"frames", frames}, {"outcome", OutcomeJson(outcome)},
                              {"events", events_json}};
  // An existing file at this path is emptied as it is opened.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "Cannot write the recording " + path;
    return false;
  }
  file << doc.dump() << '\n';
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
  // The library also reports unsigned values as integers, so they are tested first and the second
  // branch is left with signed ones. For an int, 3000000000 fits the 64-bit read but not in_range,
  // and ends at the throw.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (std::in_range<T>(number)) return T(number);
  } else if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (std::in_range<T>(number)) return T(number);
  }
  throw std::out_of_range(what);
}

// T comes from the fallback's type, which is why callers pass std::int64_t(0) for frame counts.
// The fallback covers only an absent key; a present but unsuitable value still throws.
template <typename T>
T Whole(const nlohmann::json& object, const char* key, T fallback) {
  return object.contains(key) ? Whole<T>(object.at(key), key) : fallback;
}

// A finite float.
float Real(const nlohmann::json& value, const char* what) {
  if (value.is_number()) {
    const double number = value.get<double>();
    // The range is checked as a double, before narrowing: 1e39 is finite there but above the
    // largest float, about 3.4e38, so it is refused.
    if (std::isfinite(number) && std::fabs(number) <= double(std::numeric_limits<float>::max())) return float(number);
  }
  throw std::out_of_range(what);
}

}  // namespace

bool InputRecording::Read(const std::string& path, InputRecording& out, std::string& error) {
  std::error_code folderError;
  // On some systems a folder opens like a file and fails only when read. The error_code overload
  // does not throw for a missing path, which then fails at the open below.
  if (std::filesystem::is_directory(path, folderError)) {
    error = "The recording " + path + " is a folder, not a file";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "Cannot read the recording " + path;
    return false;
  }
  try {
    // The file buffer throws on a failed read (a folder, a device), not only on bad JSON.
    const nlohmann::json doc = nlohmann::json::parse(file, nullptr, false);
    // Exceptions are turned off for the parse, so a syntax error arrives as a discarded value.
    if (doc.is_discarded() || !doc.is_object()) {
      error = "The recording " + path + " is not JSON";
      return false;
    }
    InputRecording r;
    // The seed and the events are required, since at() throws without them; the other fields keep
    // a default when absent.
    r.seed = Whole<std::uint64_t>(doc.at("seed"), "seed");
    r.scene = doc.value("scene", std::string());
    r.weapon = doc.value("weapon", std::string());
    if (doc.contains("frameTime")) r.frameTime = Real(doc.at("frameTime"), "frameTime");
    r.frames = Whole(doc, "frames", std::int64_t(0));
    if (doc.contains("outcome")) {
      const nlohmann::json& o = doc["outcome"];
      if (!o.is_object()) throw std::out_of_range("outcome");
      r.outcome = {Whole(o, "kills", 0), Whole(o, "style", 0), Whole(o, "coins", 0), Whole(o, "frames", std::int64_t(0))};
    }
    for (const nlohmann::json& row : doc.at("events")) {
      RecordedEvent e;
      e.frame = Whole<std::int64_t>(row.at(0), "event frame");
      const int kind = Whole<int>(row.at(1), "event kind");
      // Checked before the cast, so that a number beyond the last accepted kind rejects the file
      // instead of becoming an enum value without a name.
      if (kind < 0 || kind > int(RecordedEvent::Kind::Cancel)) throw std::out_of_range("event kind");
      e.kind = RecordedEvent::Kind(kind);
      e.finger = Whole<int>(row.at(2), "finger");
      e.position = {Real(row.at(3), "position"), Real(row.at(4), "position")};
      r.events.push_back(e);
    }
    // A replay advances the game by this time each frame, so zero or less is refused.
    if (r.frameTime <= 0.0f) throw std::out_of_range("frameTime");
    out = std::move(r);
  } catch (const std::ios_base::failure& ex) {
    // The stream's failure type derives from std::exception, so its handler has to stand before
    // the general one.
    error = "Cannot read the recording " + path + ": " + ex.what();
    return false;
  } catch (const std::exception& ex) {
    error = "The recording " + path + " is malformed: " + ex.what();
    return false;
  }
  return true;
}

void Post(engine::Input& input, const RecordedEvent& event) {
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
      // A cancel passes on only the finger; the event's position is not used.
      input.PostTouchCancel(event.finger);
      break;
  }
}

}  // namespace content::bot
