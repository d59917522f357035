// SPDX-License-Identifier: MIT
// One number written into one mask field: the rounding and layout behind PrintMask and FormatField.
#pragma once

#include <string>

namespace veltrane::format {

// Appends `value` laid out in a field of `integer_digits` positions before the point and
// `decimals` after it (-1: no point), or "%" and the whole number when it does not fit.
void AppendField(std::string& out, double value, int integer_digits, int decimals);

}  // namespace veltrane::format
