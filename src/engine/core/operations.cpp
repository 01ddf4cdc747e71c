/*
 * Stores operations in one name table per class and turns a loosely typed argument into the type
 * an operation takes. A lookup goes by exact class and then by name, and an argument that fits no
 * conversion becomes zero, false, empty or null.
 */
#include "engine/core/operations.h"

#include <cstdlib>

#include "engine/core/game_object.h"

namespace engine {

void OperationRegistry::Add(std::type_index type, std::string name, OperationFn fn) {
  // A repeated name replaces the function in its existing map node, so pointers from Find keep
  // their address.
  tables_[type][std::move(name)] = std::move(fn);
}

const OperationFn* OperationRegistry::Find(std::type_index type, std::string_view name) const {
  auto table = tables_.find(type);
  if (table == tables_.end()) return nullptr;
  auto op = table->second.find(name);
  return op == table->second.end() ? nullptr : &op->second;
}

namespace detail {

int ArgAsInt(const OperationArg& arg) {
  if (auto* i = std::get_if<int>(&arg)) return *i;
  // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&arg)) return int(*f);
  if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
  return 0;
}

float ArgAsFloat(const OperationArg& arg) {
  if (auto* f = std::get_if<float>(&arg)) return *f;
  if (auto* i = std::get_if<int>(&arg)) return float(*i);
  return 0.0f;
}

std::string ArgAsString(const OperationArg& arg) {
  if (auto* s = std::get_if<std::string>(&arg)) return *s;
  return {};
}

bool ArgAsBool(const OperationArg& arg) {
  if (auto* b = std::get_if<bool>(&arg)) return *b;
  if (auto* i = std::get_if<int>(&arg)) return *i != 0;
  // A float ends here too, so 1.0f reads as false.
  return false;
}

GameObject* ArgAsObject(const OperationArg& arg) {
  if (auto* o = std::get_if<Ref<GameObject>>(&arg)) return o->get();
  return nullptr;
}

}  // namespace detail
}  // namespace engine
