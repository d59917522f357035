// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend_keys.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

using board::ports::PortDirection;

// Plays menu commands through the whole program and checks the result from two sides: the port
// writes recorded in order, and the state the simulated board and the program end in. A test
// writes any constants it needs and queues its keys first; Run then works through the queue, so
// the checks come after it.
class BoardCommands : public ProgramTest {
 protected:
  // The writes to the output converter registers, as (port, value) pairs.
  std::vector<std::pair<int, int>> OutputWrites() const {
    // Reads and other ports are left out and the order of the accesses is kept, so comparing the
    // result also catches the right writes made in the wrong order.
    std::vector<std::pair<int, int>> writes;
    for (const auto& access : ports.Accesses()) {
      if (access.direction == PortDirection::Write && access.port >= 0x308 &&
          access.port <= 0x30A) {
        writes.emplace_back(access.port, access.value);
      }
    }
    return writes;
  }
  // One output load takes seven writes. The count goes out through 0x30A as a high and then a low
  // byte, while the select bit stays on 0x308 until the closing 0.
  static std::vector<std::pair<int, int>> Sequence(int select, int high, int low) {
    return {{0x308, select}, {0x309, 1}, {0x30A, high}, {0x309, 6},
            {0x30A, low},    {0x309, 0}, {0x308, 0}};
  }
  // The voltages reach the program through the constants file, so this has to come before Run.
  void WithSetVoltages(float v73, float v76) {
    auto table = PlainTable();
    table[73].OffsetVolts = v73;
    table[76].OffsetVolts = v76;
    WriteConstants("VTCONS.CON", table);
  }
};

TEST_F(BoardCommands, AllDacLoadWritesEightSequencesFromTheSetVoltages) {
  WithSetVoltages(1.0F, -10.0F);
  PastWelcome();
  Choose('s', 'a');
  EXPECT_FALSE(Run());
  std::vector<std::pair<int, int>> expected;
  for (int channel = 72; channel <= 79; ++channel) {
    // The select bit counts from channel 72: channel 73 gives 1 << 1 = 2 and channel 76 gives 1 <<
    // 4 = 16.
    const int select = 1 << (channel - 72);
    const auto sequence = channel == 73   ? Sequence(select, 0x0C, 0xCD)
                          : channel == 76 ? Sequence(select, 0x80, 0x00)
                                          : Sequence(select, 0, 0);
    expected.insert(expected.end(), sequence.begin(), sequence.end());
  }
  EXPECT_EQ(OutputWrites(), expected);
  // Ten volts are 32768 counts, so 1 V is 3276.8, rounded to 3277 (0x0CCD), and -10 V is -32768
  // (0x8000), the lowest 16-bit value. The latch index is the channel less 72.
  EXPECT_EQ(board.OutputLatches()[1], 3277);
  EXPECT_EQ(board.OutputLatches()[4], -32768);
}

TEST_F(BoardCommands, InvertCellCurrentChangesBothSignsAndLoadsTheOutputs) {
  WithSetVoltages(2.5F, -1.25F);
  PastWelcome();
  Choose('j', 'i');
  EXPECT_FALSE(Run());
  // 2.5 and 1.25 are exact in binary, so the changed signs compare without a tolerance. The
  // latches show that the command loads the outputs itself: -2.5 V is -8192 counts.
  EXPECT_EQ(program->channels.table[73].OffsetVolts, -2.5F);
  EXPECT_EQ(program->channels.table[76].OffsetVolts, 1.25F);
  EXPECT_EQ(board.OutputLatches()[1], -8192);
  EXPECT_EQ(board.OutputLatches()[4], 4096);
}

TEST_F(BoardCommands, InvertCellCurrentTwiceRestoresBothOutputs) {
  WithSetVoltages(2.5F, -1.25F);
  PastWelcome();
  Choose('j', 'i');
  Choose('j', 'i');
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->channels.table[73].OffsetVolts, 2.5F);
  EXPECT_EQ(program->channels.table[76].OffsetVolts, -1.25F);
  EXPECT_EQ(board.OutputLatches()[1], 8192);
  EXPECT_EQ(board.OutputLatches()[4], -4096);
  // Each inversion loads all eight outputs, not just the two that changed: 2 loads of 8 sequences
  // of 7 writes make 112.
  EXPECT_EQ(OutputWrites().size(), 2U * 8U * 7U);
}

TEST_F(BoardCommands, GasResetTracksUntilEscapeThenAsksForTheGasValue) {
  PastWelcome();
  Choose('j', 'g');
  // Escape ends the tracking after 30 s and the text then answers the prompt, so the order of
  // these inputs matters.
  Operator().Advance(30).Key(keys::Escape()).Type("4.5\n");
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.GasValue, 4.5F);
  EXPECT_EQ(program->channels.history.At(70, 0), 4.5F);
  EXPECT_EQ(program->board.GasPosition, 315.0F);
  // Back on the 25-row menu screen after the tail.
  EXPECT_EQ(machine->Screen().Rows(), 25);
}

// From the board's start the stepper is far from the band: a few hundred pulses over several
// tracking runs. Between two pulses there is only the pulse delay, never the pause of a run that
// gave none, so tracking keeps the rate its delays set.
TEST_F(BoardCommands, GasResetPausesOnlyAfterARunThatGaveNoPulse) {
  PastWelcome();
  Choose('j', 'g');
  Operator().Advance(30).Key(keys::Escape()).Type("4.5\n");
  EXPECT_FALSE(Run());
  std::vector<double> pulses;
  for (const auto& access : ports.Accesses()) {
    if (access.direction == PortDirection::Write && access.port == 0x300 &&
        (access.value == 14 || access.value == 13)) {
      pulses.push_back(access.seconds);
    }
  }
  // The loop below reads up to pulses[199], so the test has to stop here if there are fewer.
  ASSERT_GT(pulses.size(), 200U);
  const std::vector<double> delays = {0.005, 0.02, 0.04, 0.1};
  for (std::size_t i = 1; i < 200; ++i) {
    const double gap = pulses[i] - pulses[i - 1];
    // The gaps are differences of floating-point times, so a delay matches within a microsecond
    // rather than exactly.
    const bool a_delay = std::any_of(delays.begin(), delays.end(),
                                     [gap](double d) { return std::abs(gap - d) < 1e-6; });
    EXPECT_TRUE(a_delay) << "pulse " << i << " came " << gap << " s after the one before";
  }
}

}  // namespace
}  // namespace veltrane::testing

namespace veltrane::testing {
namespace {

TEST_F(BoardCommands, GasResetShowsTheGasLinesAndThePromptOnTheTallScreen) {
  PastWelcome();
  Choose('j', 'g');
  // No gas value is typed here, so the session ends with the 43-row screen still up and its rows
  // can be read.
  Operator().Advance(30).Key(keys::F9());
  EXPECT_FALSE(Run());
  EXPECT_EQ(machine->Screen().Rows(), 43);
  EXPECT_EQ(Row(10), "Enter Gas Value  ?");  // rows are shown without trailing blanks
  EXPECT_EQ(Row(40).substr(0, 6), "Gas = ");
  EXPECT_FALSE(Row(41).empty());
}

}  // namespace
}  // namespace veltrane::testing

namespace veltrane::testing {
namespace {

// A trace that cannot be written is reported once; the board goes on without it.
class TracedBoard : public ProgramTest {};

TEST_F(TracedBoard, APortTraceThatCannotBeWrittenIsReportedOnce) {
  // On Linux, writing to /dev/full fails with "No space left on device", which gives a disk-full
  // error without filling a disk.
  board::ports::FileTracePorts trace(board, front_end.Clock(), "/dev/full");
  // The old program was built on the old machine, so it goes first; both are then built again with
  // the trace between the machine and the board.
  program.reset();
  machine = std::make_unique<machine::Machine>(front_end, front_end.Clock(), trace, drives);
  program = std::make_unique<core::Program>(*machine);
  PastWelcome();
  Choose('s', 'a');
  EXPECT_FALSE(Run());
  EXPECT_NE(Row(10).find("/dev/full: cannot write the port trace: No space left on"),
            std::string::npos)
      << ScreenText();
  EXPECT_NE(Row(11).find(" device "), std::string::npos) << "wrapped, not cut:\n" << ScreenText();
  // Enter closes the alert. The same command then runs again on the same program, and a second
  // report would show on the screen.
  Operator().Key(keys::Enter());
  Choose('s', 'a');
  EXPECT_FALSE(Run());
  EXPECT_EQ(ScreenText().find("port trace"), std::string::npos) << ScreenText();
}

}  // namespace
}  // namespace veltrane::testing
