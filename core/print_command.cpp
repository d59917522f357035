#include "core/print_command.h"

#include "display/channel_labels.h"
#include "platform/io/printer.h"

namespace veltrane::core {

void PrintMuxLabels(Program& program) {
  io::Printer printer(program.machine.PrinterDestination());
  display::PrintChannelLabels(printer, program.channels.Table);
  printer.Finish();
}

}  // namespace veltrane::core
