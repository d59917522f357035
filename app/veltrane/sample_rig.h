// SPDX-License-Identifier: MIT
// Where the sample rig (a constants file and a day's data file) lies: installed beside the
// program, or in the source tree of the build the program runs from.
#pragma once

#include <filesystem>
#include <optional>

namespace veltrane::app {

// The directory holding the sample rig's VTCONS.CON, if there is one: for a program inside its
// build tree the source tree's examples, otherwise the installed examples found from the
// program's own place (PREFIX/bin/veltrane finds PREFIX/share/veltrane/examples).
std::optional<std::filesystem::path> SampleRigDirectory();

}  // namespace veltrane::app
