#pragma once
// Timed routines: C++20 coroutines that a behaviour starts and the engine resumes between frames
// (after the frame updates). A routine runs at once up to its first wait, then waits a number of
// seconds of scaled game time, until the next frame, or until a condition holds. It ends with its
// behaviour's object (destroyed or switched off), and stands still while the time scale is 0.
//
//   engine::Routine Blink() {
//     while (true) { co_await engine::WaitForSeconds(0.5f); Toggle(); }
//   }
//   StartCoroutine(Blink());
//
// A routine that keeps handles must re-check them after every wait.
//
// GCC 12 destroys temporaries of a co_await expression twice, so every awaiter here is trivially
// destructible and WaitUntil refuses a temporary condition that is not: name such a condition
// first (`auto done = [target] { ... }; co_await WaitUntil(done);`).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

enum class WaitKind { None, Seconds, NextFrame, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0.0;  // for Seconds: how long, turned into a wake time when suspended
    std::unique_ptr<std::function<bool()>> until;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return bool(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
template <WaitKind Kind>
struct WaitAwaiter {
  double seconds = 0.0;
  // Owned by the awaiter until it suspends, then by the routine's promise.
  std::function<bool()>* until = nullptr;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Kind;
    h.promise().seconds = seconds;
    h.promise().until.reset(until);
  }
  void await_resume() const noexcept {}
};
static_assert(std::is_trivially_destructible_v<WaitAwaiter<WaitKind::Until>>);
}  // namespace detail

// Waits this many seconds of scaled game time (at least until the next frame).
inline detail::WaitAwaiter<WaitKind::Seconds> WaitForSeconds(double seconds) { return {seconds, nullptr}; }
// Waits until the next frame.
inline detail::WaitAwaiter<WaitKind::NextFrame> NextFrame() { return {0.0, nullptr}; }
// Checks the condition once a frame, from the next frame on, and goes on when it holds.
template <class Condition>
detail::WaitAwaiter<WaitKind::Until> WaitUntil(Condition&& condition) {
  static_assert(std::is_lvalue_reference_v<Condition> || std::is_trivially_destructible_v<std::remove_reference_t<Condition>>,
                "name a condition that holds handles or strings before waiting on it (see the note above)");
  return {0.0, new std::function<bool()>(std::forward<Condition>(condition))};
}

// Names a started routine so it can be stopped.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace engine
