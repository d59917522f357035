// SPDX-License-Identifier: MIT
// The parts the channel setup and output setup windows share: their colours, the two name fields
// and the boxed number fields.
#pragma once

#include <string>
#include <vector>

#include "channels/channel_table.h"
#include "platform/ui/toolkit.h"

namespace veltrane::channels {

inline constexpr int kChannelWindow = 1;
inline constexpr int kShortNameField = 1;
inline constexpr int kLongNameField = 2;
inline const ui::WindowColours kChannelWindowColours{{0, 7}, {0, 7}, 15};

// The labels, boxes and fields 1 and 2 of the short and long name at rows 2 and 5. The fields
// refuse the double quote, which a constants file cannot hold in a name.
void AddNameFields(ui::Toolkit& ui, const ChannelRecord& record);

// A label at `row`, column 2, printed whole (wrapping).
void AddLabel(ui::Toolkit& ui, int row, const std::string& text);

// A boxed field for a number at `row` (23 columns shown, 22 characters, the value in display form).
void AddNumberField(ui::Toolkit& ui, int field, int row, float value);

// The texts of fields 1 to `count`, read before the window closes; their numbers are converted
// after it, so an overflow leaves no window open.
std::vector<std::string> FieldTexts(const ui::Toolkit& ui, int count);

}  // namespace veltrane::channels
