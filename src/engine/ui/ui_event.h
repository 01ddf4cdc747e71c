#pragma once
// What a widget does when it is used: an ordered list of bindings, each either an operation of a
// behaviour called by name (as scene data writes them: the pause button's "Pause" on PauseMenu)
// or a function given by content code. Buttons, press and release bindings, and later toggles,
// dropdowns and scroll views each raise one of these.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/operations.h"

namespace engine {
class Log;
}

namespace engine::ui {

struct UiBinding {
  // By name: the behaviour and its operation, with a fixed argument; no argument (monostate)
  // passes the event's own value (a toggle's new state), if it has one.
  Ref<Behaviour> target;
  std::string operation;
  OperationArg argument;
  // By code: called with the event's value; takes precedence when set.
  std::function<void(const OperationArg&)> function;
};

class UiEvent {
 public:
  void AddOperation(Ref<Behaviour> target, std::string operation, OperationArg argument = {});
  void AddListener(std::function<void()> function);
  void AddListener(std::function<void(const OperationArg&)> function);
  void RemoveAllListeners() { bindings_.clear(); }

  const std::vector<UiBinding>& bindings() const { return bindings_; }
  std::size_t size() const { return bindings_.size(); }

  // Runs every binding in order. A binding whose behaviour is gone, or whose operation the
  // behaviour does not offer, writes one line to the log and the others still run.
  void Invoke(Log& log, const OperationArg& value = {}) const;

 private:
  std::vector<UiBinding> bindings_;
};

}  // namespace engine::ui
