/*
 * Keeps bindings in the order they were added and runs them, with both listener forms stored as
 * one function type that takes the event's value.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/log.h"

namespace engine::ui {

void UiEvent::AddOperation(Ref<Behaviour> target, std::string operation, OperationArg argument) {
  bindings_.push_back({std::move(target), std::move(operation), std::move(argument), {}});
}

void UiEvent::AddListener(std::function<void()> function) {
  // Wrapped in the lambda below, an empty function would count as set and throw when called.
  if (!function) return;
  bindings_.push_back({{}, {}, {}, [f = std::move(function)](const OperationArg&) { f(); }});
}

void UiEvent::AddListener(std::function<void(const OperationArg&)> function) {
  // Stored empty, it would pass for a named operation without a target and log a warning on every
  // Invoke.
  if (!function) return;
  bindings_.push_back({{}, {}, {}, std::move(function)});
}

void UiEvent::Invoke(Log& log, const OperationArg& value) const {
  // A binding may change the list (a button that rebinds itself): run over a copy.
  const std::vector<UiBinding> bindings = bindings_;
  for (const UiBinding& b : bindings) {
    // A fixed argument wins: a binding that holds false gets false even when the event passes
    // true.
    const OperationArg& argument = std::holds_alternative<std::monostate>(b.argument) ? value : b.argument;
    if (b.function) {
      b.function(argument);
      continue;
    }
    Behaviour* target = b.target.get();
    if (!target) {
      log.Warning("UI binding: the behaviour for operation '" + b.operation + "' is missing");
      continue;
    }
    if (!target->CallOperation(b.operation, argument))
      log.Warning("UI binding: " + std::string(target->TypeName()) + " on '" + target->name() +
                  "' has no operation '" + b.operation + "'");
  }
}

}  // namespace engine::ui
