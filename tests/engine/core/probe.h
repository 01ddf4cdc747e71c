/*
 * Gives tests a record of engine calls that they can search. Each call adds a line of the form
 * id.Call, such as "a.Awake", and tests ask the journal for a line's first position or its number
 * of occurrences.
 */
#pragma once
// A behaviour that writes every call point it receives into a shared journal, so tests can check
// the order in which the engine calls things.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace enginetest {

struct Journal {
  std::vector<std::string> lines;
  // Gives the first occurrence, or -1 if there is none. As -1 is below every real index, check
  // that a line exists before relying on a less-than comparison.
  int IndexOf(const std::string& line) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return int(i);
    return -1;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
};

class Probe : public engine::Behaviour {
  ENGINE_COMPONENT(Probe)

 public:
  Journal* journal = nullptr;
  std::string id;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "Unfocus"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

 private:
  void Note(const std::string& what) {
    // A probe without a journal stays silent instead of failing.
    if (journal) journal->lines.push_back(id + "." + what);
  }
};

// The probe keeps a pointer, so the journal has to outlive it. Both fields are set after
// AddComponent returns; a call made inside it would leave no line.
inline Probe* AddProbe(engine::GameObject* object, Journal& journal, std::string id) {
  auto* probe = object->AddComponent<Probe>();
  probe->journal = &journal;
  probe->id = std::move(id);
  return probe;
}

}  // namespace enginetest
