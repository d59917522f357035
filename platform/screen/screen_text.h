// SPDX-License-Identifier: MIT
// The screen's text as UTF-8, each cell's byte as the glyph the PC showed: for readable dumps and
// for the tests that read what is shown.
#pragma once

#include <string>

#include "platform/screen/screen.h"

namespace veltrane::screen {

// A row's 80 characters as UTF-8, trailing blanks kept.
std::string RowUtf8(const Screen& screen, int row);
// Every row as a UTF-8 line ending in "\n", trailing blanks of each line dropped.
std::string ScreenText(const Screen& screen);

}  // namespace veltrane::screen
