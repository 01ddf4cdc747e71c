#pragma once
// Base of everything a handle can point at (scene objects and components), and the weak handle
// `Ref<T>` that game code keeps instead of pointers. A handle reads as none once its target has
// really been destroyed, which happens at the end of the frame in which destruction was asked.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; the object clears `target` when it dies.
struct HandleBlock {
  Object* target = nullptr;
};

class RefBase;

// While a copy of an object tree is made, every handle copied is noted here so that the copy's
// handles into the copied tree can be pointed at the matching part of the copy afterwards.
struct CopyRemap {
  std::vector<RefBase*> copied;
  void Forget(RefBase* ref);
};
CopyRemap*& ActiveCopyRemap();

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(std::shared_ptr<HandleBlock> block) : block_(std::move(block)) {}
  RefBase(const RefBase& other) : block_(other.block_) { Note(); }
  RefBase(RefBase&& other) noexcept : block_(std::move(other.block_)) { Note(); }
  RefBase& operator=(const RefBase& other) {
    block_ = other.block_;
    return *this;
  }
  RefBase& operator=(RefBase&& other) noexcept {
    block_ = std::move(other.block_);
    return *this;
  }
  ~RefBase() {
    if (CopyRemap* remap = ActiveCopyRemap()) remap->Forget(this);
  }

  Object* GetObject() const { return block_ ? block_->target : nullptr; }
  const std::shared_ptr<HandleBlock>& Block() const { return block_; }
  void SetBlock(std::shared_ptr<HandleBlock> block) { block_ = std::move(block); }

 private:
  void Note() {
    if (CopyRemap* remap = ActiveCopyRemap()) remap->copied.push_back(this);
  }
  std::shared_ptr<HandleBlock> block_;
};
}  // namespace detail

class Object {
 public:
  Object() : handle_(std::make_shared<detail::HandleBlock>()) { handle_->target = this; }
  // A copy is a new object: it gets a handle block of its own.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { handle_->target = nullptr; }

  const std::shared_ptr<detail::HandleBlock>& HandleBlock() const { return handle_; }

 private:
  std::shared_ptr<detail::HandleBlock> handle_;
};

// A weak handle to an Object of class T. Compares equal to nullptr once the target is gone.
template <class T>
class Ref : public detail::RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : RefBase(target ? target->HandleBlock() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(other) {}

  // The target, or nullptr when there is none (never set, or destroyed).
  T* get() const {
    Object* object = GetObject();
    return object ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const Object*>(get()) == static_cast<const Object*>(other.get());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }
};

// A handle of another class to the same target, or none when the target is not of that class.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.get()));
}

}  // namespace engine
