// SPDX-License-Identifier: MIT
#include "board/rig/rig_random.h"

#include <cmath>

namespace veltrane::board {

std::uint64_t RigRandom::NextBits() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31U);
}

double RigRandom::Uniform() { return static_cast<double>(NextBits() >> 11U) * 0x1.0p-53; }

// Box and Muller's transform: two uniforms give two normals, the second kept for the next call.
double RigRandom::Normal() {
  if (spare_normal_) {
    const double spare = *spare_normal_;
    spare_normal_.reset();
    return spare;
  }
  const double radius = std::sqrt(-2.0 * std::log(1.0 - Uniform()));  // 1 - u is never 0
  const double angle = 6.283185307179586 * Uniform();
  spare_normal_ = radius * std::sin(angle);
  return radius * std::cos(angle);
}

}  // namespace veltrane::board
