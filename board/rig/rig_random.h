// SPDX-License-Identifier: MIT
// The rig model's one source of chance: a uniform 64-bit generator (splitmix64) and what is drawn
// from it. Deterministic for a seed, so a simulated run is the same every time.
#pragma once

#include <cstdint>
#include <optional>

namespace veltrane::board {

class RigRandom {
 public:
  explicit RigRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t NextBits();
  double Uniform();  // 0 <= u < 1
  double Normal();   // mean 0, spread 1

 private:
  std::uint64_t state_;
  std::optional<double> spare_normal_;
};

}  // namespace veltrane::board
