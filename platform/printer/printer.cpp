// SPDX-License-Identifier: MIT
// The printer's job buffer and its column, and the hand-over of a finished job.
#include "platform/printer/printer.h"

#include <utility>

namespace veltrane::printer {

Printer::Printer(std::string_view destination)
    : destination_(ParsePrinterDestination(destination)) {}

void Printer::Write(std::string_view text) {
  for (const char byte : text) {
    if (column_ > Width()) EndLine();
    job_ += byte;
    ++column_;
  }
}

void Printer::EndLine() {
  job_ += "\r\n";
  column_ = 1;
}

void Printer::Finish(const PrintJobOptions& options) {
  const std::string job = std::exchange(job_, {});
  column_ = 1;
  SendJob(destination_, job, options);
}

void Printer::Abandon() {
  job_.clear();
  column_ = 1;
}

}  // namespace veltrane::printer
