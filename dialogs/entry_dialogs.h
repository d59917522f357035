// SPDX-License-Identifier: MIT
// The small windows that ask the operator for one value: a text, a number, a file name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/toolkit.h"

namespace veltrane::dialogs {

// Asks with a one-line entry window; assigns `result` and returns true only when the window ends
// with the focus on "OK". A prompt longer than 22 characters is cut by the entry box.
bool EnterText(ui::Toolkit& ui, std::string_view prompt, std::string& result);

// EnterText, then the text-to-number conversion of the reply. Nothing when the window ended without
// "OK", so the caller keeps its setting. Raises RuntimeError(Overflow) beyond the single range.
std::optional<float> EnterNumber(ui::Toolkit& ui, std::string_view prompt);

// Splits a file specification at its first point into base and extension. A specification that is
// empty, has a base of more than 8 characters (a drive or path counts) or an extension of more
// than 3 is refused with an alert (an entry window still open is closed first), and base is then
// empty.
void SplitFileSpec(ui::Toolkit& ui, std::string_view spec, std::string& base, std::string& ext);

}  // namespace veltrane::dialogs
