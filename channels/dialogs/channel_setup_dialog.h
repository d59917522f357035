// SPDX-License-Identifier: MIT
// The channel setup command: pick one of the display channels 0-71, edit its names, offset and
// scale, and from there its plot centre, full scale and colour.
#pragma once

#include <array>

#include "channels/channel_table.h"
#include "platform/ui/toolkit.h"

namespace veltrane::channels {

// Changes the table in memory only. A colour picked after "AUTO SCALE" is stored as after "OK".
void EditChannelSetup(ui::Toolkit& ui, ChannelTable& table,
                      const std::array<const char*, 16>& color_names);

}  // namespace veltrane::channels
