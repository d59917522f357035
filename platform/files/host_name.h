// SPDX-License-Identifier: MIT
// Linux path names given on a command line, found the way the program finds its DOS names: a
// component that does not exist as spelled may exist in another letter case.
#pragma once

#include <filesystem>
#include <string_view>

namespace veltrane::files {

// The existing entry `path` names. Each component that does not exist as spelled is replaced by
// the one entry of its directory that differs from it only in the case of ASCII letters; the path
// as spelled when nothing is missing. Raises RuntimeError carrying `shown_name`: "File not found"
// when a component has no such entry, a refusal naming the candidates when it has several (a
// guess between "RUN.DAT" and "Run.dat" could read the wrong data).
std::filesystem::path FindExistingPath(const std::filesystem::path& path,
                                       std::string_view shown_name);

}  // namespace veltrane::files
