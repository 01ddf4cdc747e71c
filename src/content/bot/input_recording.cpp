/*
 * Saves a played session as one JSON document, loads it back with checks, and feeds its touches to
 * the input system. Write and Read must agree on the key names and on the order of values in an
 * event row, since rows carry no names. Read fills a local recording and hands it over only after
 * the last check, so a failed load leaves the caller's object as it was. Post then replays a
 * single event; choosing the frame to post it on is left to the caller.
 */
#include "content/bot/input_recording.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"

namespace content::bot {

namespace {

nlohmann::json OutcomeJson(const MatchOutcome& o) {
  return {{"kills", o.kills}, {"style", o.style}, {"coins", o.coins}, {"frames", o.frames}};
}

}  // namespace

bool InputRecording::Write(const std::string& path, std::string& error) const {
  nlohmann::json events_json = nlohmann::json::array();
  // One compact row per event: frame, kind, finger, x, y.
  for (const RecordedEvent& e : events)
    events_json.push_back({e.frame, int(e.kind), e.finger, e.position.x, e.position.y});
  // The event kind is stored as its number, so reordering the enumerators changes what existing
  // recordings mean.
  const nlohmann::json doc = {{"seed", seed},       {"scene", scene},   {"weapon", weapon},
                              {"frameTime", frameTime}, {"frames", frames}, {"outcome", OutcomeJson(outcome)},
                              {"events", events_json}};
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

bool InputRecording::Read(const std::string& path, InputRecording& out, std::string& error) {
  std::error_code folderError;
  // The error_code overload does not throw; a missing path yields false here and is reported by
  // the failed open below.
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
    if (doc.is_discarded() || !doc.is_object()) {
      error = "The recording " + path + " is not JSON";
      return false;
    }
    InputRecording r;
    // The seed and the events are required, as at() throws when they are absent. The other keys
    // fall back to defaults, though a present value of an incompatible type still throws.
    r.seed = doc.at("seed").get<std::uint64_t>();
    r.scene = doc.value("scene", std::string());
    r.weapon = doc.value("weapon", std::string());
    r.frameTime = doc.value("frameTime", r.frameTime);
    r.frames = doc.value("frames", std::int64_t(0));
    if (doc.contains("outcome")) {
      const nlohmann::json& o = doc["outcome"];
      r.outcome = {o.value("kills", 0), o.value("style", 0), o.value("coins", 0), o.value("frames", std::int64_t(0))};
    }
    for (const nlohmann::json& row : doc.at("events")) {
      RecordedEvent e;
      e.frame = row.at(0).get<std::int64_t>();
      const int kind = row.at(1).get<int>();
      // Checked before the cast, which would accept any number. Cancel must remain the last
      // enumerator for this bound to hold.
      if (kind < 0 || kind > int(RecordedEvent::Kind::Cancel)) throw std::out_of_range("event kind");
      e.kind = RecordedEvent::Kind(kind);
      e.finger = row.at(2).get<int>();
      e.position = {row.at(3).get<float>(), row.at(4).get<float>()};
      r.events.push_back(e);
    }
    // Zero or negative frame times are refused; a file without the key keeps the struct's default.
    if (r.frameTime <= 0.0f) throw std::out_of_range("frameTime");
    out = std::move(r);
  } catch (const std::ios_base::failure& ex) {
    error = "Cannot read the recording " + path + ": " + ex.what();
    return false;
  } catch (const std::exception& ex) {
    error = "The recording " + path + " is malformed: " + ex.what();
    return false;
  }
  return true;
}

// A cancel passes on only the finger, so the position recorded with it has no effect on replay.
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
      input.PostTouchCancel(event.finger);
      break;
  }
}

}  // namespace content::bot
