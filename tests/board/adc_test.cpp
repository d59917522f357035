// SPDX-License-Identifier: MIT
// Converter reads, checked on the port trace and the screen: select bytes, data words, the busy
// budget, illegal channels and the byte-order lines.
#include "board/adc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "board/ports/registers.h"
#include "board/ports/simulated_board.h"
#include "board_fixture.h"
#include "scripted_converter.h"

namespace veltrane::board {
namespace {

// The tests plug a scripted or simulated board into the fixture's socket, call ReadAdcChannel, and
// check the count it returns, the port accesses the trace recorded, and the text on the screen.
// Trace, screen, tones and bells pile up over a whole test, so the loops clear them or compare
// with a value taken before the call. state_ carries over between calls as well: the byte order
// found by one poll and the counts of reads in each order shape later results, and two tests
// depend on that.
class AdcTest : public BoardFixture {
 protected:
  // Status reads of the busy poll: those between the start and the select before the data.
  long PollReads() const {
    const auto& accesses = Accesses();
    // In the sequences below, 0x30E is written to start and read for status, so the direction has
    // to be checked along with the port. The status read made before the start is thereby left out
    // of the count.
    const auto start =
        std::find_if(accesses.begin(), accesses.end(), [](const ports::PortAccess& access) {
          return access.direction == ports::PortDirection::Write &&
                 access.port == ports::kAdcStartPort;
        });
    // Searching from the start write passes over the channel's own select, which goes to the same
    // port earlier. With no start in the trace both iterators are the end and the count is 0.
    const auto end = std::find_if(start, accesses.end(), [](const ports::PortAccess& access) {
      return access.direction == ports::PortDirection::Write &&
             access.port == ports::kAdcSelectPort;
    });
    return std::count_if(start, end, [](const ports::PortAccess& access) {
      return access.direction == ports::PortDirection::Read && access.port == ports::kAdcStatusPort;
    });
  }
};

TEST_F(AdcTest, OneConversionRegisterByRegister) {
  ScriptedConverter board({0x8000});
  Plug(board);
  EXPECT_EQ(ReadAdcChannel(state_, machine_, 0), 0);
  // In order: the channel's select, a status read, the start, one poll that finds the converter
  // ready, the select before the data, then the low and the high byte. PollReads would give 1 for
  // this trace.
  const std::vector<ports::PortAccess> expected = {W(0x30D, 0x10), R(0x30E, 0x00), W(0x30E, 0x00),
                                                   R(0x30E, 0x00), W(0x30D, 0x10), R(0x30D, 0x00),
                                                   R(0x30D, 0x80)};
  EXPECT_EQ(Accesses(), expected);
}

TEST_F(AdcTest, SelectBytes) {
  struct Case {
    std::int16_t channel;
    std::uint8_t select;
  };
  // The low digit is the channel modulo 16 and the high digit has one bit set for the group of 16:
  // 47 is 2 * 16 + 15, so 0x40 with 0x0F gives 0x4F, and 63 in group 3 gives 0x8F.
  const Case cases[] = {{0, 0x10}, {15, 0x1F}, {16, 0x20}, {17, 0x21}, {47, 0x4F}, {63, 0x8F}};
  ScriptedConverter board({0x8000});
  Plug(board);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    trace_.Clear();
    ReadAdcChannel(state_, machine_, c.channel);
    // Stops the test before front() is called on an empty vector, which would be undefined.
    ASSERT_FALSE(Accesses().empty());
    EXPECT_EQ(Accesses().front(), W(ports::kAdcSelectPort, c.select));
  }
}

TEST_F(AdcTest, DataWordsInEitherByteOrder) {
  struct Case {
    std::uint16_t word;
    std::int16_t count;
  };
  // The count is 32768 minus the word: 0x718C is 29068 and gives 3700. The word 0 would give
  // 32768, which does not fit 16 bits, so it is held at 32767, the same count as for word 1.
  const Case cases[] = {{0x8000, 0},      {0x0000, 32767}, {0x0001, 32767},
                        {0xFFFF, -32767}, {0x7FFF, 1},     {0x718C, 3700}};
  for (const std::uint8_t status : {std::uint8_t{0}, ports::kAdcStatusHighByteFirst}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "status " << int{status} << " word " << c.word);
      ScriptedConverter board({c.word}, status);
      Plug(board);
      trace_.Clear();
      EXPECT_EQ(ReadAdcChannel(state_, machine_, 63), c.count);
      const auto high = static_cast<std::uint8_t>(c.word >> 8);
      const auto low = static_cast<std::uint8_t>(c.word & 0xFF);
      // The two data bytes are the last accesses of a read, so the tail of the trace shows their
      // order whatever came before.
      const std::vector<ports::PortAccess> data(Accesses().end() - 2, Accesses().end());
      const std::vector<ports::PortAccess> expected =
          status != 0 ? std::vector{R(0x30D, high), R(0x30D, low)}
                      : std::vector{R(0x30D, low), R(0x30D, high)};
      EXPECT_EQ(data, expected);
    }
  }
}

TEST_F(AdcTest, BusyBudgetOfAThousandStatusReads) {
  struct Case {
    const char* name;
    ports::ConverterBehaviour behaviour;
    long poll_reads;
    bool never_done;
  };
  using ports::BusyBit;
  using ports::ByteOrder;
  // The number in each behaviour is how many polls still find the converter busy, so 3 means the
  // 4th read sees it clear. The edge lies between 998 and 999: a bit that clears only on the
  // 1000th read has used up the whole budget and is still reported as NEVER DONE.
  const Case cases[] = {
      {"clears at once", {BusyBit::ClearsAfterReads, 0, ByteOrder::LowByteFirst}, 1, false},
      {"clears on the 4th read", {BusyBit::ClearsAfterReads, 3, ByteOrder::LowByteFirst}, 4, false},
      {"clears on the 999th",
       {BusyBit::ClearsAfterReads, 998, ByteOrder::LowByteFirst},
       999,
       false},
      {"clears on the 1000th",
       {BusyBit::ClearsAfterReads, 999, ByteOrder::LowByteFirst},
       1000,
       true},
      {"never clears", {BusyBit::NeverClears, 0, ByteOrder::LowByteFirst}, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ports::SimulatedBoard board(clock_, {c.behaviour, kGasBalanceSteps});
    Plug(board);
    trace_.Clear();
    // Without this, a NEVER DONE left by the case before would still stand in row 23.
    machine_.Screen().Clear();
    // The front end keeps the tones of all the cases, so only those added after this point are
    // compared.
    const auto tones_before = static_cast<std::ptrdiff_t>(front_end_.Tones().size());
    EXPECT_EQ(ReadAdcChannel(state_, machine_, 63), 3700) << "the data is read anyway";
    EXPECT_EQ(PollReads(), c.poll_reads);
    EXPECT_EQ(Row(23), c.never_done ? "NEVER DONE" : "");
    const std::vector<frontend::headless::ToneRecord> tones(
        front_end_.Tones().begin() + tones_before, front_end_.Tones().end());
    const std::vector<frontend::headless::ToneRecord> expected_tones =
        c.never_done ? std::vector<frontend::headless::ToneRecord>{{1000, 1.0}}
                     : std::vector<frontend::headless::ToneRecord>{};
    EXPECT_EQ(tones, expected_tones);
  }
}

// A refused channel is reported, yet a conversion is still started and two bytes are read. They
// are taken in the byte order held in state_, which stays low byte first here because no case
// polls.
TEST_F(AdcTest, IllegalChannelsAreReportedAndReadWithoutSelectOrPoll) {
  struct Case {
    std::int16_t channel;
    const char* message;
  };
  // 64 and -1 are the nearest values outside 0 to 63. A number that is not negative prints with a
  // blank where the minus sign would stand.
  const Case cases[] = {{64, "CHANNEL # 64  IS ILLEGAL"},
                        {-1, "CHANNEL #-1  IS ILLEGAL"},
                        {-17, "CHANNEL #-17  IS ILLEGAL"},
                        {32767, "CHANNEL # 32767  IS ILLEGAL"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    // Busy, so a poll would show NEVER DONE; high byte first, which only a poll would take in.
    ScriptedConverter board({0x8001}, ports::kAdcStatusBusy | ports::kAdcStatusHighByteFirst);
    Plug(board);
    trace_.Clear();
    machine_.Screen().Clear();
    // The message is written at the cursor, so this fixes the row compared below.
    machine_.Screen().Locate(5, 1);
    const int bells_before = front_end_.Bells();
    // Read low byte first, the board's 0x80 0x01 make the word 0x0180.
    EXPECT_EQ(ReadAdcChannel(state_, machine_, c.channel), 32768 - 0x0180);
    EXPECT_EQ(Row(5), c.message);
    EXPECT_EQ(front_end_.Bells() - bells_before, 1);
    EXPECT_EQ(Row(23), "");
    EXPECT_EQ(Row(22), "");
    // 0x44 is the scripted status with both bits set. It is read once before the start and changes
    // nothing in what follows.
    const std::vector<ports::PortAccess> expected = {R(0x30E, 0x44), W(0x30E, 0x00), W(0x30D, 0x10),
                                                     R(0x30D, 0x80), R(0x30D, 0x01)};
    EXPECT_EQ(Accesses(), expected) << "no select, no poll";
  }
}

TEST_F(AdcTest, IllegalChannelReadsInTheByteOrderOfThePreviousPoll) {
  ScriptedConverter board({0x1234}, ports::kAdcStatusHighByteFirst);
  Plug(board);
  // This legal read polls, and so leaves high byte first in state_ for the next call.
  EXPECT_EQ(ReadAdcChannel(state_, machine_, 10), 32768 - 0x1234);
  board.SetStatus(0);  // the board now sends low byte first, but nobody polls it
  machine_.Screen().Locate(1, 1);
  // The board's 0x34 0x12 are taken high byte first: the word 0x3412.
  EXPECT_EQ(ReadAdcChannel(state_, machine_, 64), 32768 - 0x3412);
  // The unpolled read counts as high byte first too, which brings the number to 2.
  EXPECT_EQ(Row(22), "High Byte First 2");
}

TEST_F(AdcTest, ByteOrderLinesAndCounts) {
  ScriptedConverter board({0x8000});
  Plug(board);
  // This read prints nothing but is counted: the first high-byte-first read below already shows
  // Low Byte First 1.
  ReadAdcChannel(state_, machine_, 1);
  EXPECT_EQ(Row(22), "");
  EXPECT_EQ(Row(23), "");
  machine_.Screen().Write("next");
  EXPECT_EQ(Row(23), "next") << "a low-byte-first read leaves the cursor at row 23";

  board.SetStatus(ports::kAdcStatusHighByteFirst);
  ReadAdcChannel(state_, machine_, 1);
  EXPECT_EQ(Row(22), "High Byte First 1");
  EXPECT_EQ(Row(23), "Low Byte First 1");
  // From here the reads run high, low, low, high. Added to one of each above, that makes three of
  // each.
  ReadAdcChannel(state_, machine_, 1);
  board.SetStatus(0);
  ReadAdcChannel(state_, machine_, 1);
  ReadAdcChannel(state_, machine_, 1);
  board.SetStatus(ports::kAdcStatusHighByteFirst);
  ReadAdcChannel(state_, machine_, 1);
  EXPECT_EQ(Row(22), "High Byte First 3");
  EXPECT_EQ(Row(23), "Low Byte First 3");
  EXPECT_EQ(state_.HighByteFirstCount, 3.0F);
  EXPECT_EQ(state_.LowByteFirstCount, 3.0F);
}

}  // namespace
}  // namespace veltrane::board
