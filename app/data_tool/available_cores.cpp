// SPDX-License-Identifier: MIT
#include "app/data_tool/available_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace veltrane::app {

// Counts the cores in the calling thread's affinity mask. When the mask cannot be read, the
// hardware's count stands in, and its 0, meaning unknown, becomes 1.
int AvailableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

}  // namespace veltrane::app
