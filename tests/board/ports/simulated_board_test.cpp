// SPDX-License-Identifier: MIT
// The simulated board, driven register by register as the program drives it.
#include "board/ports/simulated_board.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "board/ports/registers.h"
#include "platform/time/clock.h"

namespace veltrane::board::ports {
namespace {

// Drives simulated boards through their port addresses and compares the replies with the board's
// own accessors and with the rig model. A reading needs a fixed order: select byte, start, status
// reads until the busy bit clears, then two data bytes; the two helpers wrap these halves. Outputs
// go through the select, control and data ports, and the gas stepper through the digital output
// ports. The boards in a test run on the fixture's virtual clock, so cell warming and input ripple
// follow simulated seconds that the test advances.
class SimulatedBoardTest : public ::testing::Test {
 protected:
  // Selects, starts, then counts the status reads that show busy (stopping at `limit`).
  int BusyReadsAfterStart(SimulatedBoard& board, std::uint8_t select, int limit = 2000) {
    board.Out(kAdcSelectPort, select);
    board.Out(kAdcStartPort, kAdcStartValue);
    // The read that finds the bit clear is not counted, so a result of 3 means four status reads.
    // At the limit the loop ends without another read, which keeps a converter that stays busy
    // from hanging the test.
    int busy = 0;
    while (busy < limit && (board.In(kAdcStatusPort) & kAdcStatusBusy) != 0) ++busy;
    return busy;
  }
  std::vector<std::uint8_t> DataBytes(SimulatedBoard& board) {
    board.Out(kAdcSelectPort, kAdcSelectBeforeData);
    // A braced list is evaluated left to right, so the first element is the first byte the board
    // delivered, whichever half of the word that is.
    return {board.In(kAdcDataPort), board.In(kAdcDataPort)};
  }

  // GoogleTest builds a new fixture for each test, so time advanced in one test does not carry
  // over into the next.
  time::VirtualClock clock_;
};

TEST_F(SimulatedBoardTest, BusyBitBehaviours) {
  struct Case {
    const char* name;
    ConverterBehaviour behaviour;
    int busy_reads;
  };
  // The last row expects 2000 because that is the helper's default limit, not a number set on the
  // board. The 999 reads of the row before stay below it, so that count is the board's own.
  const Case cases[] = {
      {"default", {}, 3},
      {"immediate", {BusyBit::ClearsAfterReads, 0, ByteOrder::LowByteFirst}, 0},
      {"999 reads", {BusyBit::ClearsAfterReads, 999, ByteOrder::LowByteFirst}, 999},
      {"never clears", {BusyBit::NeverClears, 0, ByteOrder::LowByteFirst}, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedBoard board(clock_, {c.behaviour, 0});
    EXPECT_EQ(BusyReadsAfterStart(board, 0x10), c.busy_reads);
    EXPECT_EQ(BusyReadsAfterStart(board, 0x10), c.busy_reads) << "every start raises it again";
  }
}

TEST_F(SimulatedBoardTest, StatusCarriesTheByteOrderBit) {
  // Built without a behaviour, so this also pins low byte first as the default order.
  SimulatedBoard low(clock_);
  SimulatedBoard high(clock_, {{BusyBit::ClearsAfterReads, 3, ByteOrder::HighByteFirst}, 0});
  EXPECT_EQ(low.In(kAdcStatusPort) & kAdcStatusHighByteFirst, 0);
  EXPECT_NE(high.In(kAdcStatusPort) & kAdcStatusHighByteFirst, 0);
}

TEST_F(SimulatedBoardTest, SelectBytesChooseTheChannel) {
  struct Case {
    std::uint8_t select;
    int channel;
  };
  // The high four bits pick a bank, one bit each, and the low four an input within it: 0x4F is
  // bank 32 plus 15, channel 47, and 0x8F is 48 + 15 = 63. With no bank bit (0x00, 0x05) or two of
  // them (0x30) no channel is selected, shown as -1.
  const Case cases[] = {{0x10, 0},  {0x1F, 15}, {0x20, 16}, {0x21, 17}, {0x4F, 47},
                        {0x8F, 63}, {0x00, -1}, {0x30, -1}, {0x05, -1}};
  SimulatedBoard board(clock_);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.select));
    board.Out(kAdcSelectPort, c.select);
    EXPECT_EQ(board.SelectedChannel(), c.channel);
  }
}

TEST_F(SimulatedBoardTest, DataWordIs32768MinusTheCountInEitherByteOrder) {
  // At balance the gas sense input reads 3700: word 32768 - 3700 = 29068 = 0x718C.
  for (const ByteOrder order : {ByteOrder::LowByteFirst, ByteOrder::HighByteFirst}) {
    SCOPED_TRACE(order == ByteOrder::LowByteFirst ? "low first" : "high first");
    SimulatedBoard board(clock_, {{BusyBit::ClearsAfterReads, 3, order}, kGasBalanceSteps});
    // 0x8F selects channel 63, the gas sense input, and the board was built with its stepper at
    // the balance position.
    BusyReadsAfterStart(board, 0x8F);
    const std::vector<std::uint8_t> expected = order == ByteOrder::LowByteFirst
                                                   ? std::vector<std::uint8_t>{0x8C, 0x71}
                                                   : std::vector<std::uint8_t>{0x71, 0x8C};
    EXPECT_EQ(DataBytes(board), expected);
  }
}

TEST_F(SimulatedBoardTest, ConversionLatchesTheRigAtTheClockTime) {
  SimulatedBoard board(clock_);
  clock_.Advance(150.0);  // a quarter of the refrigerant temperature's ripple
  BusyReadsAfterStart(board, 0x15);
  const std::vector<std::uint8_t> bytes = DataBytes(board);
  // The default order is low byte first, so the second byte read is the high one.
  const int word = bytes[1] * 256 + bytes[0];
  EXPECT_EQ(32768 - word, AdcCountOfVolts(RigVolts(5, board.Inputs())));
  // The fixed voltage keeps the check from resting on the rig model alone: 2.05 V of 10 V is
  // 6717.44 counts, rounded to 6717, so the word is 26051.
  EXPECT_EQ(32768 - word, AdcCountOfVolts(2.05));
}

TEST_F(SimulatedBoardTest, NoiseInCountsIsTheSameForASeedAndSpreadsAsAsked) {
  const auto counts = [this](const RigConstants& rig) {
    // Each call makes its own board, so the noise sequence starts again from its seed and two runs
    // can be compared. The clock stands still meanwhile, which leaves noise as the one source of
    // differences between readings.
    SimulatedBoard board(clock_, {}, rig);
    std::vector<int> read;
    for (int n = 0; n < 2000; ++n) {
      BusyReadsAfterStart(board, 0x15);
      const std::vector<std::uint8_t> bytes = DataBytes(board);
      read.push_back(32768 - (bytes[1] * 256 + bytes[0]));
    }
    return read;
  };
  const std::vector<int> quiet = counts({});
  EXPECT_EQ(quiet, std::vector<int>(quiet.size(), quiet[0])) << "no noise unless asked";
  const std::vector<int> noisy = counts(ParseRigConstants("noise=2,seed=3"));
  EXPECT_EQ(counts(ParseRigConstants("noise=2,seed=3")), noisy);
  EXPECT_NE(counts(ParseRigConstants("noise=2,seed=4")), noisy);
  // The noise-free reading in counts, kept unrounded so that rounding does not shift the mean of
  // the deviations.
  const double level =
      RigVolts(5, RigInputs{}) * channels::kCountsPerFullScale / kRigFullScaleVolts;
  double mean = 0.0;
  double square = 0.0;
  for (const int count : noisy) {
    mean += count - level;
    square += (count - level) * (count - level);
  }
  mean /= static_cast<double>(noisy.size());
  // Variance as the mean square minus the squared mean, taken on deviations from the level.
  const double spread = std::sqrt(square / static_cast<double>(noisy.size()) - mean * mean);
  // For 2000 independent readings with a spread of 2, the mean has a standard error of about 2 /
  // sqrt(2000) = 0.045 and the spread about 0.032, so both tolerances exceed four standard errors.
  EXPECT_NEAR(mean, 0.0, 0.2);
  EXPECT_NEAR(spread, 2.0, 0.15);  // rounding to whole counts adds 1/12 to the variance
}

TEST_F(SimulatedBoardTest, NoChannelSelectedReadsZeroVolts) {
  SimulatedBoard board(clock_);
  BusyReadsAfterStart(board, 0x00);
  // Zero volts is count 0, so the word is 32768 = 0x8000, delivered low byte first.
  EXPECT_EQ(DataBytes(board), (std::vector<std::uint8_t>{0x00, 0x80}));
}

TEST_F(SimulatedBoardTest, OutputSequenceLoadsTheSelectedLatches) {
  SimulatedBoard board(clock_);
  const auto load = [&board](std::uint8_t select, std::uint8_t high, std::uint8_t low) {
    board.Out(kDacSelectPort, select);
    board.Out(kDacControlPort, kDacControlHighByte);
    board.Out(kDacDataPort, high);
    board.Out(kDacControlPort, kDacControlLowByte);
    board.Out(kDacDataPort, low);
    board.Out(kDacControlPort, kDacControlDone);
    board.Out(kDacSelectPort, kDacSelectNone);
  };
  load(0x01, 0x0C, 0xCD);
  load(0x80, 0x80, 0x00);
  load(0x06, 0xFF, 0xFF);
  // The select byte is a mask with one bit per latch: 0x01 loads latch 0 with 0x0CCD = 3277, 0x80
  // loads latch 7 with 0x8000 = -32768, and 0x06 loads latches 1 and 2 together with 0xFFFF = -1.
  // Latches outside the mask keep their zero.
  const std::array<std::int16_t, channels::kOutputChannelCount> expected = {3277, -1, -1, 0,
                                                                            0,    0,  0,  -32768};
  EXPECT_EQ(board.OutputLatches(), expected);
  EXPECT_EQ(board.Inputs().output_counts, expected) << "the rig sees the latches";
}

TEST_F(SimulatedBoardTest, StepperStepsOnEachReturnToIdle) {
  SimulatedBoard board(clock_, {{}, 100});
  const auto pulse = [&board](std::uint8_t value) {
    board.Out(kDigitalOutLowPort, value);
    // The high port is written along with the low one but does not affect the count; the travel
    // test below gets its steps from the low port alone.
    board.Out(kDigitalOutHighPort, kDigitalOutHighValue);
    board.Out(kDigitalOutLowPort, kGasIdle);
    board.Out(kDigitalOutHighPort, kDigitalOutHighValue);
  };
  pulse(kGasPulseUp);
  pulse(kGasPulseUp);
  pulse(kGasPulseDown);
  EXPECT_EQ(board.GasSteps(), 101);
  board.Out(kDigitalOutLowPort, kGasIdle);  // idle to idle is no edge
  board.Out(kDigitalOutLowPort, kGasPulseDown);
  // Writing the same pulse value again neither ends the pulse nor adds a second one, so the return
  // to idle below takes off a single step.
  board.Out(kDigitalOutLowPort, kGasPulseDown);
  EXPECT_EQ(board.GasSteps(), 101) << "a pulse counts only when it ends";
  board.Out(kDigitalOutLowPort, kGasIdle);
  EXPECT_EQ(board.GasSteps(), 100);
  EXPECT_EQ(board.Inputs().gas_steps, 100);
}

TEST_F(SimulatedBoardTest, StepperStopsAtTheEndsOfItsTravel) {
  const auto pulse = [](SimulatedBoard& board, std::uint8_t value) {
    board.Out(kDigitalOutLowPort, value);
    board.Out(kDigitalOutLowPort, kGasIdle);
  };
  // Starts one step below the top, so the second upward pulse has nowhere to go. It must be
  // dropped rather than stored, or the downward pulse that follows would not show at once.
  SimulatedBoard top(clock_, {{}, kGasStepperTravel - 1});
  pulse(top, kGasPulseUp);
  pulse(top, kGasPulseUp);
  EXPECT_EQ(top.GasSteps(), kGasStepperTravel);
  pulse(top, kGasPulseDown);
  EXPECT_EQ(top.GasSteps(), kGasStepperTravel - 1);
  // A starting position below the travel is brought up to 0.
  SimulatedBoard bottom(clock_, {{}, -5});
  EXPECT_EQ(bottom.GasSteps(), 0);
  pulse(bottom, kGasPulseDown);
  EXPECT_EQ(bottom.GasSteps(), 0);
}

TEST_F(SimulatedBoardTest, WriteOnlyAddressesReadAsOpenBus) {
  SimulatedBoard board(clock_);
  for (const std::uint16_t port :
       {kDigitalOutLowPort, kDacSelectPort, kDacDataPort, static_cast<std::uint16_t>(0x30F)}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(board.In(port), 0xFF);
  }
}

// Heater 1 (channel 72) loaded with 5 V: 25 W, which holds the cell 0.5 V above its bath.
TEST_F(SimulatedBoardTest, TheCellWarmsFromTheMomentTheHeaterIsLoadedAndCoolsWhenItIsOff) {
  SimulatedBoard board(clock_);
  const auto load_heater = [&board](std::int16_t count) {
    // The count is made unsigned before it is split, so the shift and mask work on its plain
    // 16-bit pattern, negative counts included.
    const auto bits = static_cast<std::uint16_t>(count);
    for (const auto& [port, value] : std::vector<std::pair<std::uint16_t, std::uint8_t>>{
             {kDacSelectPort, 0x01},
             {kDacControlPort, kDacControlHighByte},
             {kDacDataPort, static_cast<std::uint8_t>(bits >> 8U)},
             {kDacControlPort, kDacControlLowByte},
             {kDacDataPort, static_cast<std::uint8_t>(bits & 0xFFU)},
             {kDacControlPort, kDacControlDone},
             {kDacSelectPort, kDacSelectNone}})
      board.Out(port, value);
  };
  const auto cell_rise = [&board] { return board.Cell().rise_volts; };
  clock_.Advance(5000);
  // Count 16384 is half of full scale, 5 V. Were the new power applied back to time zero, the rise
  // would already be close to 0.5 here, since 5000 s is almost 13 time constants.
  load_heater(16384);
  EXPECT_NEAR(cell_rise(), 0.0, 1e-12) << "5000 s without heat left the cell at its bath";
  clock_.Advance(390);
  // 390 s is the cell's time constant, so one of them covers 1 - 1/e of the way: about 0.316 V.
  EXPECT_NEAR(cell_rise(), 0.5 * (1 - std::exp(-1.0)), 1e-9);
  clock_.Advance(10 * 390);
  // Eleven time constants after loading, the remaining gap is 0.5 * exp(-11), about 0.000008 V,
  // well inside the tolerance.
  EXPECT_NEAR(cell_rise(), 0.5, 1e-4);
  load_heater(0);
  clock_.Advance(390);
  EXPECT_NEAR(cell_rise(), 0.5 * std::exp(-1.0), 1e-4);
  // The cell temperature input reads it.
  board.Out(kAdcSelectPort, 0x1D);  // channel 13
  board.Out(kAdcStartPort, kAdcStartValue);
  // This loop has no limit of its own; it ends because the default converter clears the busy bit
  // after three reads.
  while ((board.In(kAdcStatusPort) & kAdcStatusBusy) != 0) {
  }
  const std::vector<std::uint8_t> bytes = DataBytes(board);
  const int word = bytes[1] * 256 + bytes[0];
  // The clock has not moved since the conversion started, so the rise computed now is the one that
  // was converted.
  EXPECT_EQ(32768 - word, AdcCountOfVolts(kCellBathVolts + cell_rise()));
}

}  // namespace
}  // namespace veltrane::board::ports
