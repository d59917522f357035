// SPDX-License-Identifier: MIT
// Output converters, checked on the port trace: the seven-write sequence, the volts-to-counts
// conversion of the set voltages, and a channel that is no output converter.
#include "board/dac.h"

#include <gtest/gtest.h>

#include <limits>

#include "board/ports/registers.h"
#include "board_fixture.h"
#include "channels/channel_table.h"
#include "scripted_converter.h"

namespace veltrane::board {
namespace {

// Output writes are checked as whole register sequences. Sequence builds the seven writes expected
// for one output from its select bit and the two bytes of its count, high byte first, ending with
// both control ports back at 0. The tests put volts into table rows and call LoadAllDacs, or hand
// a count to WriteDac, and compare the trace with one or more such sequences. For a refused
// channel the trace must stay empty.
std::vector<ports::PortAccess> Sequence(std::uint8_t select, std::uint8_t high, std::uint8_t low) {
  return {W(0x308, select), W(0x309, 1), W(0x30A, high), W(0x309, 6),
          W(0x30A, low),    W(0x309, 0), W(0x308, 0)};
}

class DacTest : public BoardFixture {
 protected:
  // board_ is already constructed when this body runs, so the socket, which keeps only a pointer,
  // is given a finished object.
  DacTest() { Plug(board_); }

  ScriptedConverter board_{{0x8000}};
  channels::ChannelTable table_;
};

TEST_F(DacTest, SetVoltagesToCounts) {
  struct Case {
    float volts;
    std::uint8_t high;
    std::uint8_t low;
  };
  // Counts are volts times 3276.8, rounded and held within -32768 to 32767, then split into two
  // bytes: 1 V gives 3276.8, so 3277, which is 0x0CCD. 10 V would give 32768 and is held at
  // 0x7FFF. Not-a-number loads the lowest count, 0x8000.
  const Case cases[] = {
      {0.0F, 0x00, 0x00},
      {10.0F, 0x7F, 0xFF},
      {-10.0F, 0x80, 0x00},
      {-11.0F, 0x80, 0x00},
      {12.0F, 0x7F, 0xFF},
      {-0.0003F, 0xFF, 0xFF},
      {1.0F, 0x0C, 0xCD},
      {2.5F, 0x20, 0x00},
      // Volts whose counts are exactly 0.5, 1.5, 2.5 and -1.5 in single precision: halves go to
      // the even neighbour.
      {5.0F / 32768, 0x00, 0x00},
      {15.0F / 32768, 0x00, 0x02},
      {25.0F / 32768, 0x00, 0x02},
      {-15.0F / 32768, 0xFF, 0xFE},
      {std::numeric_limits<float>::quiet_NaN(), 0x80, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volts);
    for (int channel = 72; channel <= 79; ++channel) table_[channel].OffsetVolts = c.volts;
    trace_.Clear();
    LoadAllDacs(machine_, registers_, table_);
    // Eight outputs with seven writes each. The check also guards the slice below, which needs at
    // least seven accesses.
    ASSERT_EQ(Accesses().size(), 56U);
    const std::vector<ports::PortAccess> first(Accesses().begin(), Accesses().begin() + 7);
    EXPECT_EQ(first, Sequence(0x01, c.high, c.low));
  }
}

TEST_F(DacTest, LoadAllDacsLoadsEachOutputInTurnFromItsRow) {
  const float volts[] = {0.0F, 1.0F, -1.0F, 10.0F, -10.0F, 0.5F, -0.0003F, 3.0F};
  // Row 72 + k belongs to output k, whose select byte is 1 << k.
  for (int k = 0; k < 8; ++k) table_[72 + k].OffsetVolts = volts[k];
  table_[71].OffsetVolts = 5.0F;  // neighbouring rows are no outputs
  table_[80].OffsetVolts = 5.0F;
  LoadAllDacs(machine_, registers_, table_);
  std::vector<ports::PortAccess> expected;
  // Negative counts are in two's complement: -1 V is -3277, or 0xF333. 0.5 V is 1638.4 and rounds
  // down to 0x0666.
  const std::uint8_t bytes[8][2] = {{0x00, 0x00}, {0x0C, 0xCD}, {0xF3, 0x33}, {0x7F, 0xFF},
                                    {0x80, 0x00}, {0x06, 0x66}, {0xFF, 0xFF}, {0x26, 0x66}};
  for (int k = 0; k < 8; ++k) {
    const auto part = Sequence(static_cast<std::uint8_t>(1 << k), bytes[k][0], bytes[k][1]);
    expected.insert(expected.end(), part.begin(), part.end());
  }
  EXPECT_EQ(Accesses(), expected);
  EXPECT_EQ(front_end_.Bells(), 0);
}

TEST_F(DacTest, WriteDacToTheLastOutput) {
  // Channel 79 is output 7, so its select is 1 << 7 = 0x80, and -2 splits into 0xFF and 0xFE.
  WriteDac(machine_, 79, -2);
  EXPECT_EQ(Accesses(), Sequence(0x80, 0xFF, 0xFE));
}

TEST_F(DacTest, ChannelsThatAreNoOutputTouchNoRegister) {
  struct Case {
    std::int16_t channel;
    const char* message;
  };
  const Case cases[] = {{70, " ONLY DACS 70-77 ARE AVAIBLE YOU USED # 70"},
                        {71, " ONLY DACS 70-77 ARE AVAIBLE YOU USED # 71"},
                        {80, " ONLY DACS 70-77 ARE AVAIBLE YOU USED # 80"},
                        {-5, " ONLY DACS 70-77 ARE AVAIBLE YOU USED #-5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    // Each refusal ends its line and moves the cursor on, so every case has to go back to row 3.
    machine_.Screen().Locate(3, 1);
    const int bells_before = front_end_.Bells();
    WriteDac(machine_, c.channel, 100);
    EXPECT_EQ(Row(3), c.message);
    EXPECT_EQ(machine_.Screen().CursorRow(), 4) << "the line is ended";
    EXPECT_EQ(front_end_.Bells() - bells_before, 2);
    EXPECT_TRUE(Accesses().empty());
  }
}

}  // namespace
}  // namespace veltrane::board
