/*
 * Holds a read's outcome in one shared block that goes once from pending to done, so whichever of
 * Complete and Fail comes first settles it for all copies.
 */
#include "engine/store/asset_request.h"

namespace engine {

AssetRequest::AssetRequest(std::string path) : state_(std::make_shared<State>()) {
  state_->path = std::move(path);
}

std::span<const std::byte> AssetRequest::Bytes() const {
  return std::as_bytes(std::span<const char>(state_->bytes.data(), state_->bytes.size()));
}

void AssetRequest::Complete(std::string bytes) {
  if (state_->done) return;
  state_->bytes = std::move(bytes);
  state_->succeeded = true;
  state_->done = true;
}

void AssetRequest::Fail() {
  if (state_->done) return;
  state_->done = true;
}

}  // namespace engine
