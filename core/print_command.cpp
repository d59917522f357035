// SPDX-License-Identifier: MIT
#include "core/print_command.h"

#include <string>
#include <string_view>
#include <vector>

#include "channels/layout/channel_layout.h"
#include "display/channel_labels.h"
#include "platform/printer/printer.h"
#include "platform/ui/alert_box.h"
#include "platform/ui/toolkit.h"

namespace veltrane::core {

namespace {

constexpr char kEscape[] = "\x1b";

// The failure alert: interior rows 8-17 and columns 6-74, eight lines of text above the button.
constexpr int kAlertTop = 8;
constexpr int kAlertLeft = 6;
constexpr int kAlertBottom = 17;
constexpr int kAlertRight = 74;
// This gives 74 - 6 - 1 = 67 characters a line.
constexpr std::size_t kTextWidth = kAlertRight - kAlertLeft - 1;
constexpr std::size_t kTextLines = kAlertBottom - kAlertTop - 1;

using Cause = printer::PrintFailure::Cause;

// What the operator can do about each kind of failure; empty where the answer says it all.
std::string HintFor(Cause cause) {
  // Without a default label, a compiler that warns about unhandled enumerators points out a new
  // cause that has no hint here.
  switch (cause) {
    case Cause::NoDefaultDestination:
      return "No default printer is set: choose one with lpoptions -d QUEUE (lpstat -p lists "
             "them), or start veltrane with --printer cups:QUEUE or --printer FILE.";
    case Cause::NoSuchQueue:
      return "CUPS has no queue of that name: lpstat -p lists the queues; start veltrane with "
             "--printer cups:QUEUE.";
    case Cause::SchedulerNotRunning:
      return "The CUPS scheduler is not running: start it (systemctl start cups), or start "
             "veltrane with --printer FILE.";
    case Cause::CommandMissing:
      return "The print command is not installed: install cups-client for lp, or start veltrane "
             "with --printer FILE.";
    case Cause::Stopped:
      return "Escape stopped the job: the printer may have received part of the list.";
    case Cause::TimedOut:
      return "The printer gave no answer in time: check that it is on line, then print again.";
    case Cause::Refused:
      break;
  }
  return {};
}

// Alert text is code page 437 with "|" between lines: a "|" inside a line becomes the box-drawing
// bar that looks like it, and bytes of other character sets a question mark.
std::string AlertSafe(std::string_view text) {
  constexpr char kVerticalBar = static_cast<char>(0xB3);
  std::string safe;
  for (const char byte : text) {
    if (byte == '|') {
      safe += kVerticalBar;
    } else {
      safe += static_cast<unsigned char>(byte) < 0x80 ? byte : '?';
    }
  }
  return safe;
}

std::vector<std::string> Wrapped(std::string_view text) {
  return ui::WrapAlertText(text, kTextWidth);
}

std::string FailureText(const printer::PrintFailure& failure) {
  // Made safe before wrapping, and before the line-ending "|" is added, so that bars inside the
  // message do not split it and the breaks added later survive.
  const std::vector<std::string> hint = Wrapped(AlertSafe(HintFor(failure.Why())));
  std::vector<std::string> answer = Wrapped(AlertSafe(failure.Reason()));
  // Three lines are taken by the headline, the printer and the blank after them. Without a hint 8
  // - 3 = 5 lines remain; a two-line hint and the blank before it leave 8 - 3 - 3 = 2.
  const std::size_t room = kTextLines - 3 - (hint.empty() ? 0 : hint.size() + 1);
  if (answer.size() > room) {
    answer.resize(room);
    // The dots replace the last three characters, so the line stays within its width. A shorter
    // line is replaced whole, and the min keeps the start position from wrapping below zero.
    answer.back().replace(answer.back().size() - std::min<std::size_t>(3, answer.back().size()), 3,
                          "...");
  }
  std::string text = "The channel list was not printed.|" +
                     AlertSafe("Printer: " + failure.Destination()).substr(0, kTextWidth) + "||";
  for (const std::string& line : answer) text += line + "|";
  if (!hint.empty()) text += "|";
  for (const std::string& line : hint) text += line + "|";
  return text;
}

}  // namespace

void PrintMuxLabels(Program& program) {
  machine::Machine& machine = program.machine;
  printer::Printer printer(machine.PrinterDestination());
  display::PrintChannelLabels(printer, program.channels.table);
  printer::PrintJobOptions options;
  options.title = "veltrane " + program.channels.ConstantsFileName;
  options.watch.stop_requested = [&machine] { return machine.InKey() == kEscape; };
  machine.Notice("printing the channel list; Escape stops it");
  // Just a PrintFailure gets the box with a hint. Another exception leaves the function and, from
  // the menu, ends in the plain alert of RunReportingFailure.
  try {
    printer.Finish(options);
  } catch (const printer::PrintFailure& failure) {
    machine.Notice("the channel list was not printed");
    machine.Ui().UiAlertBox(ui::AlertStyle::Left, FailureText(failure), kAlertTop, kAlertLeft,
                            kAlertBottom, kAlertRight, "OK", "", "");
    // The failure has been told; returning keeps the success notice below from appearing.
    return;
  }
  machine.Notice("printed " + std::to_string(channels::kChannelCount) + " names to the " +
                 printer::DescriptionOf(printer.Destination()));
}

}  // namespace veltrane::core
