#pragma once
// A set of pointers in one flat table (open addressing, linear probing, erasing by shifting back),
// so that the physics world can note contacts every step without allocating once it has grown.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

class PointerSet {
 public:
  // True when the pointer was added, false when it was there already. Null is never kept.
  bool insert(const void* pointer) {
    if (!pointer) return false;
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = Home(pointer);
    while (slots_[i]) {
      if (slots_[i] == pointer) return false;
      i = (i + 1) & mask_;
    }
    slots_[i] = pointer;
    ++size_;
    return true;
  }

  // True when the pointer was there.
  bool erase(const void* pointer) {
    if (!pointer || size_ == 0) return false;
    std::size_t i = Home(pointer);
    while (slots_[i] != pointer) {
      if (!slots_[i]) return false;
      i = (i + 1) & mask_;
    }
    // Later entries of the same run move back into the gap unless their home lies after it.
    for (std::size_t j = (i + 1) & mask_; slots_[j]; j = (j + 1) & mask_) {
      const std::size_t home = Home(slots_[j]);
      const bool homeInGap = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (homeInGap) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = nullptr;
    --size_;
    return true;
  }

  bool contains(const void* pointer) const {
    if (!pointer || size_ == 0) return false;
    for (std::size_t i = Home(pointer); slots_[i]; i = (i + 1) & mask_)
      if (slots_[i] == pointer) return true;
    return false;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::size_t Home(const void* pointer) const {
    const std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(pointer)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(h >> shift_);
  }

  void Grow() {
    std::vector<const void*> old = std::move(slots_);
    const std::size_t capacity = old.empty() ? 64 : old.size() * 2;
    slots_.assign(capacity, nullptr);
    mask_ = capacity - 1;
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    size_ = 0;
    for (const void* pointer : old)
      if (pointer) insert(pointer);
  }

  std::vector<const void*> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t size_ = 0;
};

}  // namespace engine::detail
