// SPDX-License-Identifier: MIT
// The tab rule and the 14-column print zones, over any text output.
#include "platform/format/text_sink.h"

#include <algorithm>
#include <string>

namespace veltrane::format {

void TabTo(TextSink& sink, int column) {
  const int target = std::max(column, 1);
  if (sink.Column() > target) sink.EndLine();
  const int blanks = target - sink.Column();
  if (blanks > 0) sink.Write(std::string(static_cast<std::size_t>(blanks), ' '));
}

void NextPrintZone(TextSink& sink) {
  const int zone_start = ((sink.Column() - 1) / kPrintZoneWidth + 1) * kPrintZoneWidth + 1;
  if (zone_start > sink.Width()) {
    sink.EndLine();
    return;
  }
  TabTo(sink, zone_start);
}

}  // namespace veltrane::format
