#pragma once
// One read of a shipped file, polled by the caller until it is done. The desktop completes it
// before handing it out; the web build completes it later, from its fetch callback. Copies share
// the same read.

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AssetRequest {
 public:
  // A read that has not finished yet; the loader calls Complete or Fail on it (or a copy) later.
  explicit AssetRequest(std::string path);

  const std::string& Path() const { return state_->path; }
  bool IsDone() const { return state_->done; }
  // Done and the whole file was read.
  bool Succeeded() const { return state_->done && state_->succeeded; }
  // The file's contents; empty until the read has succeeded.
  std::span<const std::byte> Bytes() const;
  const std::string& Text() const { return state_->bytes; }

  // Loader side: each finishes the read once; later calls are ignored.
  void Complete(std::string bytes);
  void Fail();

 private:
  struct State {
    std::string path;
    std::string bytes;
    bool done = false;
    bool succeeded = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
