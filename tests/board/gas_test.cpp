// SPDX-License-Identifier: MIT
// Gas tracking, checked on the port trace (pulses, their delays and directions) and on rows 40 and
// 41 of the screen; a scripted converter gives exact readings, the simulated board a stepper that
// moves the reading.
#include "board/gas.h"

#include <gtest/gtest.h>

#include <string>

#include "board/ports/registers.h"
#include "board/ports/simulated_board.h"
#include "board_fixture.h"
#include "scripted_converter.h"

namespace veltrane::board {
namespace {

struct Pulse {
  std::uint8_t value;    // 13 down, 14 up
  double delay_seconds;  // since the access before it
};

class GasTest : public BoardFixture {
 protected:
  // Plugs a converter that reads `readings` in turn, the last one from then on.
  void Readings(const std::vector<int>& readings) {
    std::vector<std::uint16_t> words;
    words.reserve(readings.size());
    for (const int r : readings) words.push_back(ScriptedConverter::WordOf(r));
    board_ = std::make_unique<ScriptedConverter>(std::move(words));
    Plug(*board_);
  }

  // The pulses in the trace; each must be the four writes of a whole pulse.
  std::vector<Pulse> Pulses() {
    const auto& a = Accesses();
    std::vector<Pulse> pulses;
    for (std::size_t i = 1; i < a.size(); ++i) {
      if (a[i].port != ports::kDigitalOutLowPort || a[i].value == ports::kGasIdle) continue;
      if (i + 3 >= a.size()) {
        ADD_FAILURE() << "a pulse cut short";
        break;
      }
      EXPECT_EQ(Untimed({a[i + 1], a[i + 2], a[i + 3]}),
                (std::vector{W(0x301, 0), W(0x300, 15), W(0x301, 0)}));
      pulses.push_back({a[i].value, a[i].seconds - a[i - 1].seconds});
    }
    return pulses;
  }

  // The reading of the last conversion, from its two data bytes (low byte first).
  int LastReading() {
    std::vector<std::uint8_t> bytes;
    for (auto it = Accesses().rbegin(); it != Accesses().rend() && bytes.size() < 2; ++it) {
      if (it->direction == ports::PortDirection::Read && it->port == ports::kAdcDataPort)
        bytes.push_back(it->value);
    }
    EXPECT_EQ(bytes.size(), 2U);
    return bytes.size() == 2 ? 32768 - (bytes[0] * 256 + bytes[1]) : 0;
  }

  long Conversions() {
    return std::count_if(Accesses().begin(), Accesses().end(), [](const ports::PortAccess& access) {
      return access.direction == ports::PortDirection::Write && access.port == ports::kAdcStartPort;
    });
  }

  // Row 41 as printed: the reading, then the position from column 15.
  static std::string ReadingLine(const std::string& r, const std::string& position) {
    std::string line = r;
    line.resize(14, ' ');
    return line + position;
  }

  std::unique_ptr<ScriptedConverter> board_;
  float gas_ = 5.0F;
};

TEST_F(GasTest, ReadingsChooseThePulses) {
  struct Case {
    std::vector<int> readings;
    std::uint8_t pulse;  // 0: none
    double delay;
    int pulses;
    long conversions;
    const char* gas_line;
    const char* reading;
    const char* position;
    int foreground;
  };
  const Case cases[] = {
      {{3720}, 0, 0.0, 0, 1, "Gas =   0.00", " 3720", " 0", 7},
      {{3680}, 0, 0.0, 0, 1, "Gas =   0.00", " 3680", " 0", 7},
      {{3721}, 14, 0.1, 1, 1, "Gas =   0.01", " 3721", " 1", 3},
      {{4100}, 14, 0.1, 1, 1, "Gas =   0.01", " 4100", " 1", 3},
      {{4101, 3700}, 14, 0.04, 1, 2, "Gas =   0.01", " 3700", " 1", 3},
      {{5700, 3700}, 14, 0.04, 1, 2, "Gas =   0.01", " 3700", " 1", 3},
      {{5701, 3700}, 14, 0.005, 1, 2, "Gas =   0.01", " 3700", " 1", 3},
      {{3679, 3700}, 13, 0.02, 20, 2, "Gas =  -0.29", " 3700", "-20", 5},
      {{3300, 3700}, 13, 0.02, 20, 2, "Gas =  -0.29", " 3700", "-20", 5},
      {{3299, 3700}, 13, 0.005, 1, 2, "Gas =  -0.01", " 3700", "-1", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readings.front());
    Readings(c.readings);
    trace_.Clear();
    state_.GasPosition = 0.0F;
    gas_ = 5.0F;
    machine_.Screen().SetColors(7, 1);
    TrackGas(state_, machine_, registers_, gas_);
    const std::vector<Pulse> pulses = Pulses();
    ASSERT_EQ(static_cast<int>(pulses.size()), c.pulses);
    for (const Pulse& pulse : pulses) {
      EXPECT_EQ(pulse.value, c.pulse);
      EXPECT_NEAR(pulse.delay_seconds, c.delay, 1e-9);
    }
    EXPECT_EQ(Conversions(), c.conversions);
    EXPECT_EQ(Row(40), c.gas_line);
    EXPECT_EQ(Row(41), ReadingLine(c.reading, c.position));
    EXPECT_EQ(machine_.Screen().CellAt(40, 1).foreground, c.foreground);
    EXPECT_EQ(machine_.Screen().CellAt(40, 1).background, c.foreground == 7 ? 1 : 0);
    EXPECT_FLOAT_EQ(gas_, state_.GasPosition / 70.0F) << "every case here finds the band";
  }
}

TEST_F(GasTest, BandAtPosition350IsGasFive) {
  Readings({3700});
  state_.GasPosition = 350.0F;
  gas_ = 1.0F;
  TrackGas(state_, machine_, registers_, gas_);
  EXPECT_EQ(gas_, 5.0F);
  EXPECT_EQ(Row(40), "Gas =   5.00");
  EXPECT_EQ(Row(41), ReadingLine(" 3700", " 350"));
  EXPECT_TRUE(Pulses().empty());
}

TEST_F(GasTest, RunGivesUpAfterMoreThanFiftyPulses) {
  struct Case {
    const char* name;
    std::vector<int> readings;
    int pulses;
    long conversions;
  };
  std::vector<int> fifty_fast(50, 3000);
  fifty_fast.push_back(3500);
  const Case cases[] = {
      {"fast pulses", {3000}, 51, 51},
      {"bursts", {3500}, 60, 3},
      {"a burst after fifty", fifty_fast, 70, 51},
      {"fast up", {9000}, 51, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Readings(c.readings);
    trace_.Clear();
    state_.GasPosition = 0.0F;
    gas_ = 5.0F;
    TrackGas(state_, machine_, registers_, gas_);
    EXPECT_EQ(static_cast<int>(Pulses().size()), c.pulses);
    EXPECT_EQ(Conversions(), c.conversions);
    EXPECT_EQ(gas_, 5.0F) << "the band was not found";
    EXPECT_EQ(Row(40), "Gas =   5.00");
    EXPECT_EQ(std::abs(state_.GasPosition), static_cast<float>(c.pulses));
  }
}

// A run of 60 burst pulses lasts 1.2 s: a tick of one second falls due and is handled inside it.
TEST_F(GasTest, TickIsHandledBetweenPulses) {
  Readings({3500});
  int ticks = 0;
  double tick_time = 0.0;
  machine_.SetTickHandler([&] {
    ++ticks;
    tick_time = clock_.Now();
  });
  machine_.Tick().Arm(1);
  machine_.Tick().Enable();
  TrackGas(state_, machine_, registers_, gas_);
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(tick_time, 1.0, 0.02 + 1e-9) << "handled at the first step point past the tick";
}

// On the simulated board the stepper moves the reading: repeated runs find the band from anywhere
// on the stepper's travel. A run gives at most 51 fast pulses, so the ends of the travel, 350
// steps from balance, take seven runs to come near, and one more whose reading lies in the band.
TEST_F(GasTest, RepeatedRunsFindTheBandOnTheSimulatedBoard) {
  constexpr int kMostRuns = 8;
  for (const int start : {0, 100, 250, 330, 345, 350, 360, 400, 560, kGasStepperTravel}) {
    SCOPED_TRACE(start);
    ports::SimulatedBoard board(clock_, {{}, start});
    Plug(board);
    state_.GasPosition = static_cast<float>(start);
    int runs = 0;
    int reading = 0;
    do {
      trace_.Clear();
      TrackGas(state_, machine_, registers_, gas_);
      ++runs;
      reading = LastReading();
    } while ((reading < 3680 || reading > 3720) && runs < 20);
    EXPECT_LE(runs, kMostRuns);
    EXPECT_GE(reading, 3680);
    EXPECT_LE(reading, 3720);
    EXPECT_EQ(state_.GasPosition, static_cast<float>(board.GasSteps()));
    EXPECT_NEAR(gas_, 5.0F, 10.0F / 70.0F);
  }
}

}  // namespace
}  // namespace veltrane::board
