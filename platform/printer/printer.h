// SPDX-License-Identifier: MIT
// The printer: a text sink of 80 columns whose lines end with CR LF. It collects one job and sends
// it whole when the job is finished, so a failing printer never leaves half a list behind. A job
// that is never finished (abandoned, or the printer destroyed) is never sent.
#pragma once

#include <string>
#include <string_view>

#include "platform/format/text_sink.h"
#include "platform/printer/printer_destination.h"

namespace veltrane::printer {

// The program's printer when none is named: the system's default CUPS queue.
inline constexpr std::string_view kDefaultPrinter = "cups";

class Printer final : public format::TextSink {
 public:
  // `destination` as ParsePrinterDestination reads it ("cups:desk", "|lpr", "/dev/usb/lp0");
  // an empty one is refused here, before anything is printed.
  explicit Printer(std::string_view destination = kDefaultPrinter);

  // Bytes go out as they are (code page 437). A character that would land past column 80 goes to
  // column 1 of a new line, as a printer's carriage wraps.
  void Write(std::string_view text) override;
  void EndLine() override;
  int Column() const override { return column_; }

  // Sends the job collected so far and starts a new one. The job is gone either way: a failure
  // raises PrintFailure (a RuntimeError, DeviceIoError, the message naming the destination) and
  // nothing is kept.
  void Finish(const PrintJobOptions& options = {});
  // Drops the job collected so far; nothing is sent.
  void Abandon();

  const PrinterDestination& Destination() const { return destination_; }
  // The job so far, exactly as it will be sent.
  const std::string& Job() const { return job_; }

 private:
  PrinterDestination destination_;
  std::string job_;
  int column_ = 1;
};

}  // namespace veltrane::printer
