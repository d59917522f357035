// SPDX-License-Identifier: MIT
// How the runtime stores a floating value into an integer: rounded to the nearest integer, halves
// to the even neighbour, and "Overflow" when the result does not fit the integer's width.
#pragma once

#include <cstdint>

namespace veltrane::runtime {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Throws RuntimeError(Overflow)
// when the rounded value lies outside the target range or the value is not finite.
std::int16_t RoundToInt16(double value);
std::int32_t RoundToInt32(double value);

}  // namespace veltrane::runtime
