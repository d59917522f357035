// SPDX-License-Identifier: MIT
// The printer log of Output/Lpt On/Off: every LptInterval seconds of a run the latest values, every
// ten intervals a full listing with the channels' names, as a chart recorder's log. Each entry is
// one job sent in the background under the printer's deadline, so a slow or stuck printer never
// holds the run; entries due while one is on its way follow it as one job as soon as it has ended.
//
// An entry: the values in the standard numeric form, five to a line after the first one's channel:
//   06-01-1992 08:06:00  record 6
//     0 -.4498291     -.1876831      .2478027     -.3515625     -9.155273E-04
//     5  2.029114     -.249939 ...                               (to channel 71)
// The listing, one channel a line:
//   06-01-1992 09:00:00  record 60  constants VTCONS.CON
//     0 TREF     Reference junction temperature            -.4498
//   ...
//   JoulesIn  187.51   JoulesOut  187.52   JSumOfRun  2.04
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/printer/printer_destination.h"

namespace veltrane::core {

struct Program;

class PrinterLog {
 public:
  PrinterLog();
  ~PrinterLog();  // a job still on its way is left to finish by itself
  PrinterLog(const PrinterLog&) = delete;
  PrinterLog& operator=(const PrinterLog&) = delete;

  // Adds text for `destination`; Pump sends it. (Print cannot send it: the job before may have
  // failed, and only Pump can say so.)
  void Print(const std::string& destination, const std::string& text);
  // Sends what waits when no job is on its way (one on its way sends it itself). Returns the answer
  // of a job that failed
  // ("the printer (command lpr) answered: exit status 1"), once; what waited is dropped with it.
  std::optional<std::string> Pump();
  // Waits until the job on its way, if any, has ended.
  void WaitForJob();
  // Waits until no job is on its way or waits to go (tests, and the end of the program), then
  // as Pump.
  std::optional<std::string> Drain();

 private:
  struct Shared;
  void Start();  // with the mutex held

  std::shared_ptr<Shared> shared_;
};

// The entries' texts as they go to the printer, CR LF lines of at most 80 columns.
std::string LogEntry(Program& program);
std::string LogListing(Program& program);

// After a step of the run: an entry (or, every tenth, the listing) when the printer is due, the
// due flags cleared; a printer that failed switches Lpt off with a notice of its answer.
void RunPrinterLog(Program& program);

}  // namespace veltrane::core
