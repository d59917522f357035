// SPDX-License-Identifier: MIT
#include "display/live_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "display/live_record_json.h"

namespace veltrane::display {
namespace {

// The records of a run share one copy of the channels' names and limits; a record shown after any
// of them changed tells the new ones, and the records before keep telling what they showed.
TEST(LiveRecord, TheChannelsCopyIsSharedUntilTheChannelsChange) {
  const struct {
    const char* name;
    std::function<void(channels::ChannelConfiguration&)> change;
    std::string told;  // in the later record's JSON, not in the earlier one's
  } cases[] = {
      {"short name", [](auto& c) { c.table[5].ShortSymbolName = "TNEW"; }, R"("TNEW")"},
      {"long name", [](auto& c) { c.table[70].LongSymbolName = "Cell heater"; }, "Cell heater"},
      {"unit", [](auto& c) { c.limits[13].unit = "mbar"; }, R"("mbar")"},
      {"limit", [](auto& c) { c.limits[0].high = 12.5; }, R"("high":12.5)"},
      {"constants file", [](auto& c) { c.ConstantsFileName = "OTHER.CON"; }, "OTHER.CON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    channels::ChannelConfiguration config;
    settings::RunSettings settings;
    std::shared_ptr<const LiveChannels> kept;
    const LiveRecord first = KeepLiveRecord({}, settings, config, {}, false, kept);
    const LiveRecord second = KeepLiveRecord({}, settings, config, {}, false, kept);
    EXPECT_EQ(first.channels, second.channels);
    c.change(config);
    const LiveRecord third = KeepLiveRecord({}, settings, config, {}, false, kept);
    EXPECT_NE(third.channels, second.channels);
    EXPECT_NE(LiveRecordJson(third).find(c.told), std::string::npos);
    EXPECT_EQ(LiveRecordJson(first).find(c.told), std::string::npos);
  }
}

}  // namespace
}  // namespace veltrane::display
