// SPDX-License-Identifier: MIT
// The bytes libFuzzer hands a target, as the text or records a reader takes.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace veltrane::fuzz {

inline std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A property the reader must keep: a failure is a crash the fuzzer saves with its input.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

// The program's text files hold seven significant digits a number, as the runtime wrote them: a
// number read back agrees with the one written to half a unit of the seventh digit, and a little
// more for the rounding of the single read.
inline bool AgreesToSevenDigits(float written, float read) {
  const double magnitude = std::fabs(static_cast<double>(written));
  return std::fabs(static_cast<double>(written) - static_cast<double>(read)) <= magnitude * 6e-7;
}

}  // namespace veltrane::fuzz
