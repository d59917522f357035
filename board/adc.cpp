// SPDX-License-Identifier: MIT
// The converter read: select, start, busy poll, byte order, count.
#include "board/adc.h"

#include <string>

#include "board/ports/registers.h"
#include "channels/layout/channel_layout.h"
#include "platform/format/number_text.h"

namespace veltrane::board {

namespace {

constexpr int kBusyPollBudget = 1000;  // status reads, back to back, before giving up
constexpr int kNeverDoneToneHz = 1000;
constexpr double kNeverDoneToneTicks = 1.0;
constexpr int kNeverDoneRow = 23;
constexpr int kHighByteFirstRow = 22;
constexpr int kLowByteFirstRow = 23;

static_assert(ports::kAdcBankBits.size() * ports::kAdcInputsPerBank ==
                  channels::kConverterInputCount,
              "the four banks select every input converter");

bool IsAdcChannel(std::int16_t channel) {
  return channel >= 0 && channel < channels::kConverterInputCount;
}

// Only channels 0-63 lie in one of the four banks; for any other number (bank -1 for -1, 4 for
// 64) nothing is written and the multiplexer stays where it was.
void SelectChannel(io::PortIo& ports, std::int16_t channel) {
  if (!IsAdcChannel(channel)) return;
  const auto bank = static_cast<std::size_t>(channel / ports::kAdcInputsPerBank);
  const auto input = static_cast<std::uint8_t>(channel & ports::kAdcInputMask);
  ports.Out(ports::kAdcSelectPort, static_cast<std::uint8_t>(input + ports::kAdcBankBits[bank]));
}

void ReportIllegalChannel(machine::Machine& machine, std::int16_t channel) {
  machine.Bell();
  machine.Screen().Write("CHANNEL #" + format::StandardNumeric(std::int32_t{channel}) +
                         " IS ILLEGAL");
  machine.Screen().EndLine();
}

void PollWhileBusy(BoardState& state, machine::Machine& machine) {
  for (int budget = kBusyPollBudget;;) {
    state.LastAdcStatus = machine.Ports().In(ports::kAdcStatusPort);
    if (--budget == 0) {
      machine.Tone(kNeverDoneToneHz, kNeverDoneToneTicks);
      machine.Screen().Locate(kNeverDoneRow, 1);
      machine.Screen().Write("NEVER DONE");
      machine.Screen().EndLine();
      return;
    }
    if ((state.LastAdcStatus & ports::kAdcStatusBusy) == 0) return;
  }
}

void ShowByteOrderCounts(const BoardState& state, screen::Screen& screen) {
  screen.Write("High Byte First" + format::StandardNumeric(state.HighByteFirstCount));
  screen.EndLine();
  screen.Write("Low Byte First" + format::StandardNumeric(state.LowByteFirstCount));
  screen.EndLine();
}

std::int32_t ReadDataWord(BoardState& state, machine::Machine& machine) {
  io::PortIo& ports = machine.Ports();
  if ((state.LastAdcStatus & ports::kAdcStatusHighByteFirst) != 0) {
    const std::int32_t high = ports.In(ports::kAdcDataPort);
    const std::int32_t low = ports.In(ports::kAdcDataPort);
    machine.Screen().Locate(kHighByteFirstRow, 1);
    state.HighByteFirstCount += 1.0F;
    ShowByteOrderCounts(state, machine.Screen());
    return high * 256 + low;
  }
  const std::int32_t low = ports.In(ports::kAdcDataPort);
  const std::int32_t high = ports.In(ports::kAdcDataPort);
  // Nothing is printed, but the next unpositioned output lands on the row of the byte-order lines.
  machine.Screen().Locate(kLowByteFirstRow, 1);
  state.LowByteFirstCount += 1.0F;
  return high * 256 + low;
}

}  // namespace

std::int16_t ReadAdcChannel(BoardState& state, machine::Machine& machine, std::int16_t channel) {
  io::PortIo& ports = machine.Ports();
  SelectChannel(ports, channel);
  ports.In(ports::kAdcStatusPort);  // read and dropped: the conversion does not wait on it
  ports.Out(ports::kAdcStartPort, ports::kAdcStartValue);
  if (IsAdcChannel(channel)) {
    PollWhileBusy(state, machine);
  } else {
    ReportIllegalChannel(machine, channel);
  }
  ports.Out(ports::kAdcSelectPort, ports::kAdcSelectBeforeData);
  const std::int32_t count = ports::kAdcWordOffset - ReadDataWord(state, machine);
  return static_cast<std::int16_t>(count > 32767 ? 32767 : count);
}

}  // namespace veltrane::board
