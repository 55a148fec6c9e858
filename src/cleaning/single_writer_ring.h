// A queue of fixed room between exactly one thread that writes and one that takes, with
// no lock: each side moves only its own counter.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

namespace sweep {

template <typename T, std::size_t kRoom>
class SingleWriterRing {
  static_assert(kRoom > 0 && (kRoom & (kRoom - 1)) == 0, "the counters wrap on a power of two");

 public:
  // The writing thread only. False, and nothing written, when the ring is full.
  bool TryPush(const T& item) {
    const std::size_t written = written_.load(std::memory_order_relaxed);
    // Acquire: the slot about to be reused has been copied out by the taker.
    if (written - taken_.load(std::memory_order_acquire) == kRoom) return false;
    items_[written % kRoom] = item;
    // Release: the taker that sees the new count sees the item.
    written_.store(written + 1, std::memory_order_release);
    return true;
  }

  // The taking thread only: appends everything written so far to `into`, in order, and
  // frees its room.
  void TakeAll(std::vector<T>& into) {
    const std::size_t taken = taken_.load(std::memory_order_relaxed);
    const std::size_t written = written_.load(std::memory_order_acquire);
    for (std::size_t i = taken; i != written; ++i) into.push_back(items_[i % kRoom]);
    taken_.store(written, std::memory_order_release);
  }

 private:
  std::array<T, kRoom> items_{};
  // Apart, so that the writer's stores do not take the taker's line from it, and back.
  alignas(64) std::atomic<std::size_t> written_{0};
  alignas(64) std::atomic<std::size_t> taken_{0};
};

}  // namespace sweep
