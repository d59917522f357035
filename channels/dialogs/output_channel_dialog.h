// SPDX-License-Identifier: MIT
// The output converter setup command: pick one of the output channels 72-79 and edit its names and
// set voltage.
#pragma once

#include "channels/channel_table.h"
#include "platform/ui/toolkit.h"

namespace veltrane::channels {

// Changes the table in memory only; the converters take the voltage when the outputs are loaded.
void EditOutputChannel(ui::Toolkit& ui, ChannelTable& table);

}  // namespace veltrane::channels
