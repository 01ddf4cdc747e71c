#pragma once
// Operations by name: each behaviour class lists its public operations once, and the same table
// serves scheduled operations, animation events and user-interface bindings written in scene data.
// An operation takes no argument or one (int, float, string, bool, scene object). The list sits at
// the bottom of the class's source file:
//
//   ENGINE_OPERATIONS(CameraShake) {
//     ops.Add("BeginShake", &CameraShake::BeginShake);
//     ops.Add("StopShake", &CameraShake::StopShake);
//   }
//
// and whoever sets up an engine registers the classes whose operations it offers, before the first
// frame: engine.operations().Register<CameraShake>(). A class nobody registered offers none.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

#include "engine/core/object.h"

namespace engine {

class Behaviour;
class GameObject;

using OperationArg = std::variant<std::monostate, int, float, std::string, bool, Ref<GameObject>>;

namespace detail {
int ArgAsInt(const OperationArg& arg);
float ArgAsFloat(const OperationArg& arg);
std::string ArgAsString(const OperationArg& arg);
bool ArgAsBool(const OperationArg& arg);
GameObject* ArgAsObject(const OperationArg& arg);
}  // namespace detail

using OperationFn = std::function<void(Behaviour&, const OperationArg&)>;

template <class T>
class Operations;

// One engine's table of operations by class. Entries are never removed, so a found operation stays
// valid for the engine's whole life.
class OperationRegistry {
 public:
  // Adds the class's ENGINE_OPERATIONS list; registering a class again changes nothing.
  template <class T>
  void Register();
  bool IsRegistered(std::type_index type) const { return registered_.count(type) != 0; }

  void Add(std::type_index type, std::string name, OperationFn fn);
  // The operation of this exact class with this name, or nullptr.
  const OperationFn* Find(std::type_index type, std::string_view name) const;

 private:
  using Table = std::map<std::string, OperationFn, std::less<>>;
  std::map<std::type_index, Table> tables_;
  std::set<std::type_index> registered_;
};

// Registration helper handed to an ENGINE_OPERATIONS block. An argument of another kind than the
// operation takes is converted where that makes sense (int and float, bool from int), otherwise
// the operation gets the default value of its argument.
template <class T>
class Operations {
 public:
  explicit Operations(OperationRegistry& registry) : registry_(registry) {}

  void Add(std::string name, void (T::*fn)()) {
    Put(std::move(name), [fn](Behaviour& b, const OperationArg&) { (static_cast<T&>(b).*fn)(); });
  }
  void Add(std::string name, void (T::*fn)(int)) {
    Put(std::move(name), [fn](Behaviour& b, const OperationArg& a) { (static_cast<T&>(b).*fn)(detail::ArgAsInt(a)); });
  }
  void Add(std::string name, void (T::*fn)(float)) {
    Put(std::move(name), [fn](Behaviour& b, const OperationArg& a) { (static_cast<T&>(b).*fn)(detail::ArgAsFloat(a)); });
  }
  void Add(std::string name, void (T::*fn)(bool)) {
    Put(std::move(name), [fn](Behaviour& b, const OperationArg& a) { (static_cast<T&>(b).*fn)(detail::ArgAsBool(a)); });
  }
  void Add(std::string name, void (T::*fn)(std::string)) {
    Put(std::move(name), [fn](Behaviour& b, const OperationArg& a) { (static_cast<T&>(b).*fn)(detail::ArgAsString(a)); });
  }
  void Add(std::string name, void (T::*fn)(const std::string&)) {
    Put(std::move(name), [fn](Behaviour& b, const OperationArg& a) { (static_cast<T&>(b).*fn)(detail::ArgAsString(a)); });
  }
  void Add(std::string name, void (T::*fn)(GameObject*)) {
    Put(std::move(name), [fn](Behaviour& b, const OperationArg& a) { (static_cast<T&>(b).*fn)(detail::ArgAsObject(a)); });
  }
  // Any other callable taking (T&) or (T&, const OperationArg&).
  template <class F>
  void AddCallable(std::string name, F fn) {
    if constexpr (std::is_invocable_v<F, T&, const OperationArg&>)
      Put(std::move(name), [fn](Behaviour& b, const OperationArg& a) { fn(static_cast<T&>(b), a); });
    else
      Put(std::move(name), [fn](Behaviour& b, const OperationArg&) { fn(static_cast<T&>(b)); });
  }


 private:
  void Put(std::string name, OperationFn fn) { registry_.Add(typeid(T), std::move(name), std::move(fn)); }

  OperationRegistry& registry_;
};

template <class T>
void OperationRegistry::Register() {
  if (!registered_.insert(typeid(T)).second) return;
  Operations<T> ops(*this);
  T::RegisterOperations(ops);
}

}  // namespace engine

// The list of a class's operations (ENGINE_COMPONENT declares it), at the bottom of its source file.
#define ENGINE_OPERATIONS(ClassName) \
  void ClassName::RegisterOperations([[maybe_unused]] ::engine::Operations<ClassName>& ops)
