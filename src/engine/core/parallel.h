#pragma once
// Runs independent jobs (painting, synthesis) on several threads when the platform has them, one
// after another otherwise. Every job writes only its own output, so results never depend on the
// threads.

#include <functional>

namespace engine {

void ParallelFor(int count, const std::function<void(int)>& job);

}  // namespace engine
