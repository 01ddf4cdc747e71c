/*
 * Spreads the indices 0 to count - 1 over threads that draw from one shared counter, and returns
 * when all jobs are done.
 */
#include "engine/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace engine {

void ParallelFor(int count, const std::function<void(int)>& job) {
#if defined(__EMSCRIPTEN__)
  for (int i = 0; i < count; ++i) job(i);
#else
  const int workers = std::min<int>(count, int(std::max(1u, std::thread::hardware_concurrency())));
  if (workers <= 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  std::atomic<int> next{0};
  auto work = [&] {
    // Each fetch and increment is atomic, so no index goes to two threads.
    for (int i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> threads;
  threads.reserve(std::size_t(workers - 1));
  for (int t = 1; t < workers; ++t) threads.emplace_back(work);
  // The caller works too: 4 jobs on 8 hardware threads start 3 new ones.
  work();
  for (std::thread& thread : threads) thread.join();
#endif
}

}  // namespace engine
