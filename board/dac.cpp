// SPDX-License-Identifier: MIT
// The output converters' write sequence.
#include "board/dac.h"

#include "board/ports/registers.h"
#include "channels/layout/channel_layout.h"
#include "platform/format/number_text.h"

namespace veltrane::board {

namespace {

// Turns a signed count into the register writes that load one output converter, and sets all eight
// from the channel table. WriteDac works on the machine's ports: it maps the channel to a one-bit
// select mask and refuses a channel that has none before touching any register. LoadAllDacs goes
// through the Board interface instead, so it works with whichever driver is running.
std::uint8_t DacSelectBit(std::int16_t channel) {
  const int converter = channel - channels::kFirstOutputChannel;
  if (converter < 0 || converter >= channels::kOutputChannelCount) return ports::kDacSelectNone;
  // Channel 72 gives 0x01, channel 75 gives 0x08 and channel 79 gives 0x80.
  return static_cast<std::uint8_t>(1U << converter);
}

void ReportNoSuchDac(machine::Machine& machine, std::int16_t channel) {
  machine.Bell();
  machine.Screen().Write(" ONLY DACS 70-77 ARE AVAIBLE YOU USED #" +
                         format::StandardNumeric(std::int32_t{channel}));
  machine.Screen().EndLine();
  machine.Bell();
}

}  // namespace

void WriteDac(machine::Machine& machine, std::int16_t channel, std::int16_t count) {
  const std::uint8_t select = DacSelectBit(channel);
  if (select == ports::kDacSelectNone) {
    ReportNoSuchDac(machine, channel);
    return;
  }
  // The unsigned copy keeps the two's-complement bits for splitting into bytes: -2 becomes 0xFFFE,
  // sent as 0xFF, then 0xFE.
  const auto word = static_cast<std::uint16_t>(count);
  io::PortIo& ports = machine.Ports();
  ports.Out(ports::kDacSelectPort, select);
  ports.Out(ports::kDacControlPort, ports::kDacControlHighByte);
  ports.Out(ports::kDacDataPort, static_cast<std::uint8_t>(word >> 8));
  ports.Out(ports::kDacControlPort, ports::kDacControlLowByte);
  ports.Out(ports::kDacDataPort, static_cast<std::uint8_t>(word & 0xFF));
  ports.Out(ports::kDacControlPort, ports::kDacControlDone);
  ports.Out(ports::kDacSelectPort, ports::kDacSelectNone);
}

void LoadAllDacs(machine::Machine& machine, Board& board, const channels::ChannelTable& table) {
  for (int converter = 0; converter < channels::kOutputChannelCount; ++converter) {
    machine.Step();
    board.LoadOutput(converter,
                     DacCountOfVolts(table[channels::kFirstOutputChannel + converter].OffsetVolts));
  }
}

}  // namespace veltrane::board
