#pragma once
// Connections handed to one thread at a time: made when first needed, up to a cap; past the cap a
// thread waits for one to come back. A connection that failed is dropped instead of returned.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

template <class Connection>
class ConnectionPool {
 public:
  ConnectionPool(int cap, std::function<std::unique_ptr<Connection>()> open) : cap_(cap), open_(std::move(open)) {}

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
    Lease(const Lease&) = delete;
    ~Lease() { pool_.Return(std::move(c_), broken_); }
    Connection& operator*() { return *c_; }
    Connection* operator->() { return c_.get(); }
    void broken() { broken_ = true; }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> c_;
    bool broken_ = false;
  };

  Lease Take() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_count_ < cap_; });
    if (!idle_.empty()) {
      std::unique_ptr<Connection> c = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(c));
    }
    ++open_count_;
    lock.unlock();
    try {
      return Lease(*this, open_());
    } catch (...) {
      lock.lock();
      --open_count_;
      returned_.notify_one();
      throw;
    }
  }

 private:
  void Return(std::unique_ptr<Connection> c, bool broken) {
    std::lock_guard lock(mutex_);
    if (broken || !c)
      --open_count_;
    else
      idle_.push_back(std::move(c));
    returned_.notify_one();
  }

  const int cap_;
  std::function<std::unique_ptr<Connection>()> open_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int open_count_ = 0;
};

}  // namespace server
