// SPDX-License-Identifier: MIT
#include "core/command_notices.h"

#include "board/dac.h"
#include "channels/layout/channel_layout.h"
#include "core/run_log_events.h"
#include "core/run_notices.h"
#include "platform/format/number_text.h"
#include "platform/ui/toolkit.h"

namespace veltrane::core {

namespace {

// Puts together notice texts from the channel table and the state of the last dialog. The output
// texts walk the output channels up to this exclusive end and ask the board's converter code which
// voltages are out of range. The change notice compares the table with an earlier copy, and falls
// back on the notice for nothing stored when they are equal.
constexpr int kEndOfOutputs = channels::kFirstOutputChannel + channels::kOutputChannelCount;

}  // namespace

// Any nonzero value counts as on, -1 as well as 1.
std::string_view OnOff(std::int16_t switch_field) { return switch_field != 0 ? "on" : "off"; }

std::string NoticeNumber(float value) { return format::NumberText(value); }

std::string OutputsLoadedText(const channels::ChannelTable& table) {
  std::string text = "outputs loaded:";
  for (int channel = channels::kFirstOutputChannel; channel < kEndOfOutputs; ++channel) {
    // The set voltage is shown as the table has it, even when the converter takes a limit instead.
    const float volts = table[channel].OffsetVolts;
    text += (channel == channels::kFirstOutputChannel ? " " : "  ") + std::to_string(channel) +
            " " + NoticeName(table[channel].ShortSymbolName) + " " + NoticeNumber(volts) + " V";
    if (board::DacHoldsVolts(volts)) {
      // The sign of the converter count tells which limit was taken: 1E+30 V gives a positive
      // count and so +10 V.
      text += board::DacCountOfVolts(volts) < 0 ? " loaded as -10 V" : " loaded as +10 V";
    }
  }
  return text;
}

bool AnyOutputHeld(const channels::ChannelTable& table) {
  for (int channel = channels::kFirstOutputChannel; channel < kEndOfOutputs; ++channel) {
    if (board::DacHoldsVolts(table[channel].OffsetVolts)) return true;
  }
  return false;
}

void NoticeNotStored(Program& program, const std::string& otherwise) {
  program.machine.Notice(program.machine.Ui().EndedInField() ? std::string(kNothingStored)
                                                             : otherwise);
}

// `before` must be a copy taken ahead of the dialog; a reference to the program's own table would
// never differ.
void NoticeChannelsChanged(Program& program, const channels::ChannelTable& before, int first,
                           int end) {
  const channels::ChannelTable& table = program.channels.table;
  std::string changed;
  std::string logged;
  int count = 0;
  for (int channel = first; channel < end; ++channel) {
    if (table[channel] == before[channel]) continue;
    // Two lists grow together: for channels 5 and 9 the notice gets numbers with names, parted by
    // commas, and the log gets "5 9".
    changed += (count++ == 0 ? " " : ", ") + std::to_string(channel) + " " +
               NoticeName(table[channel].ShortSymbolName);
    logged += (logged.empty() ? "" : " ") + std::to_string(channel);
  }
  if (count == 0) {
    // Returns before the log call, so an unchanged table leaves no event.
    NoticeNotStored(program, "no channel changed");
    return;
  }
  LogConstants(program, "changed", logged);
  program.machine.Notice((count == 1 ? "changed channel" : "changed channels") + changed +
                         " (not saved)");
}

}  // namespace veltrane::core
