// SPDX-License-Identifier: MIT
// Whether a file given as a constants file plainly is one. The program reads any text the way its
// runtime did (a word where a number belongs reads as 0); the batch tool refuses such a file
// instead of turning it into rows of zeros.
#pragma once

#include <string>
#include <string_view>

namespace veltrane::app {

// Raises RuntimeError(Refused) carrying `file_name`, the line and what looks wrong when `content`
// starts with the tool's own constants CSV header, has more lines than a constants file, or holds
// text (or nothing) where a number belongs.
void RefuseWhatIsNotAConstantsFile(std::string_view content, const std::string& file_name);

}  // namespace veltrane::app
