// SPDX-License-Identifier: MIT
// How many cores this process may run on.
#pragma once

namespace veltrane::app {

// The cores of the process's CPU affinity (as taskset or a container's limits set it), at least 1.
int AvailableCores();

}  // namespace veltrane::app
