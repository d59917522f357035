// SPDX-License-Identifier: MIT
#include "platform/runtime/runtime_error.h"

#include <gtest/gtest.h>

namespace veltrane::runtime {
namespace {

// Checks how a runtime error builds its texts: the message alone, and the located form that puts
// the file name and line in front of it.
TEST(RuntimeError, CarriesTheRuntimeTextAndItsPlace) {
  const RuntimeError plain(ErrorCode::InputPastEnd);
  EXPECT_EQ(plain.Message(), "Input past end of file");
  EXPECT_STREQ(plain.what(), "Input past end of file");

  const RuntimeError located(ErrorCode::InputPastEnd, "VTCONS.CON", 1011);
  EXPECT_EQ(located.Message(), "Input past end of file");
  EXPECT_EQ(located.Located(), "VTCONS.CON:1011: Input past end of file");

  // A line number of 0 is left out of the located form, and the given detail replaces the code's
  // standard text.
  const RuntimeError refused(ErrorCode::Refused, "OUT.CON", 0,
                             "channel 3: the short name holds a double quote");
  EXPECT_EQ(refused.Message(), "channel 3: the short name holds a double quote");
  EXPECT_EQ(refused.Located(), "OUT.CON: channel 3: the short name holds a double quote");
}

}  // namespace
}  // namespace veltrane::runtime
