// SPDX-License-Identifier: MIT
// How a measured run answers --help before it measures anything (the Google Benchmark ones have
// their own --help).
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

namespace veltrane::bench {

// With --help or -h: the usage on the standard output, and 0 for main to return. With another
// option (an argument starting with "-"): the usage on the standard error, and 2. Otherwise
// nothing, and the run goes on.
inline std::optional<int> UsageAnswer(int argc, char** argv, std::string_view usage) {
  for (int at = 1; at < argc; ++at) {
    const std::string_view argument = argv[at];
    if (argument == "--help" || argument == "-h") {
      std::fwrite(usage.data(), 1, usage.size(), stdout);
      return 0;
    }
    if (argument.starts_with("-")) {
      std::fprintf(stderr, "unknown option %s\n", argv[at]);
      std::fwrite(usage.data(), 1, usage.size(), stderr);
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace veltrane::bench
