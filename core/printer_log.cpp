// SPDX-License-Identifier: MIT
#include "core/printer_log.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "channels/layout/channel_layout.h"
#include "core/program.h"
#include "core/run_log_events.h"
#include "platform/format/number_text.h"
#include "platform/printer/printer.h"

namespace veltrane::core {

namespace {

// What waits behind a job on its way; beyond it a stuck printer's entries are dropped.
constexpr std::size_t kMostWaiting = std::size_t{256} * 1024;
constexpr std::size_t kShortNameWidth = 8;
constexpr std::size_t kLongNameWidth = 40;

// A line of values: the first one's channel number, then five values of at most 15 characters
// (" -9.155273E-04 ") each in a column of 15: 79 columns.
constexpr int kValuesPerLine = 5;
constexpr std::size_t kValueWidth = 15;

// Right-aligns the number in three columns and adds a blank, so 12 gives " 12 ". It must have at
// most three characters: 3 - number.size() is unsigned and would wrap to a huge count.
std::string Numbered(int channel) {
  const std::string number = std::to_string(channel);
  return std::string(3 - number.size(), ' ') + number + " ";
}

// resize cuts as well as fills: a text longer than width loses its tail, which keeps the columns
// after it in place.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Leaves its line open, so that LogListing can add the constants file's name before ending it. The
// number printed is one below RecordNumber: 61 prints as record 60.
void WriteHeader(Program& program, printer::Printer& printer) {
  printer.Write(program.machine.Clock().DateText() + " " + program.machine.Clock().TimeText() +
                "  record " + std::to_string(program.settings.RecordNumber - 1));
}

// The printer only composes here: its job is taken as text and then abandoned, since PrinterLog's
// thread does the sending.
std::string TextOf(printer::Printer& printer) {
  std::string text = printer.Job();
  printer.Abandon();
  return text;
}

}  // namespace

// Owned jointly by the log and the job's thread, so a thread that outlives the log still has its
// state. The mutex guards the other fields; busy stays true through all the jobs one thread sends.
struct PrinterLog::Shared {
  std::mutex mutex;
  std::condition_variable ended;
  bool busy = false;
  std::optional<std::string> failure;
  std::string destination;
  std::string waiting;
};

PrinterLog::PrinterLog() : shared_(std::make_shared<Shared>()) {}

PrinterLog::~PrinterLog() = default;

void PrinterLog::Print(const std::string& destination, const std::string& text) {
  const std::lock_guard lock(shared_->mutex);
  // The waiting text has a single destination, so a change of destination drops what was meant for
  // the old one.
  if (destination != shared_->destination) shared_->waiting.clear();
  shared_->destination = destination;
  // An entry that does not fit is dropped whole, not cut; those already waiting stay.
  if (shared_->waiting.size() + text.size() <= kMostWaiting) shared_->waiting += text;
}

// The job's thread sends what waits behind it as soon as it has ended, whether the program is in
// a run or at the menu; a failure stops it there, for Pump to tell.
void PrinterLog::Start() {
  shared_->busy = true;
  // The thread gets its own destination and job and no pointer to the log: Print may change the
  // destination meanwhile, and the log may be gone first.
  std::thread([shared = shared_, destination = shared_->destination,
               job = std::move(shared_->waiting)]() mutable {
    for (;;) {
      std::optional<std::string> failure;
      try {
        printer::PrintJobOptions options;
        options.title = "veltrane log";
        printer::SendJob(printer::ParsePrinterDestination(destination), job, options);
      } catch (const printer::PrintFailure& error) {
        failure = "the printer (" + error.Destination() + ") answered: " + error.Reason();
      } catch (const std::exception& error) {
        failure = error.what();
      }
      // The send ran without the lock, so Print and Pump need not wait for the printer. Testing
      // waiting and clearing busy under one lock leaves no gap: text added later finds busy false,
      // and the next Pump starts it.
      const std::lock_guard lock(shared->mutex);
      if (!failure && !shared->waiting.empty()) {
        destination = shared->destination;
        job = std::move(shared->waiting);
        // A moved-from string has no guaranteed content; without the clear, old text could be sent
        // again.
        shared->waiting.clear();
        continue;
      }
      if (failure) shared->waiting.clear();
      shared->failure = std::move(failure);
      shared->busy = false;
      shared->ended.notify_all();
      return;
    }
  }).detach();
  shared_->waiting.clear();
}

std::optional<std::string> PrinterLog::Pump() {
  const std::lock_guard lock(shared_->mutex);
  if (shared_->busy) return std::nullopt;
  std::optional<std::string> failure = std::move(shared_->failure);
  // Moving from the optional leaves it engaged; the reset is what makes a failure told once.
  shared_->failure.reset();
  if (failure) {
    shared_->waiting.clear();
    return failure;
  }
  if (!shared_->waiting.empty()) Start();
  return std::nullopt;
}

void PrinterLog::WaitForJob() {
  std::unique_lock lock(shared_->mutex);
  shared_->ended.wait(lock, [this] { return !shared_->busy; });
}

std::optional<std::string> PrinterLog::Drain() {
  for (;;) {
    WaitForJob();
    if (std::optional<std::string> failure = Pump()) return failure;
    const std::lock_guard lock(shared_->mutex);
    // Busy here means that Pump has just started a job for what waited, so the loop waits for that
    // one too.
    if (!shared_->busy) return std::nullopt;
  }
}

std::string LogEntry(Program& program) {
  printer::Printer printer(program.machine.PrinterDestination());
  WriteHeader(program, printer);
  printer.EndLine();
  for (int first = 0; first < channels::kDisplayedChannelCount; first += kValuesPerLine) {
    printer.Write(Numbered(first));
    // The last line may be short: with 72 channels it starts at 70 and holds two values.
    const int end = std::min(first + kValuesPerLine, channels::kDisplayedChannelCount);
    for (int channel = first; channel < end; ++channel) {
      const std::string value = format::StandardNumeric(program.channels.history.At(channel, 0));
      printer.Write(channel + 1 < end ? Padded(value, kValueWidth) : value);
    }
    printer.EndLine();
  }
  return TextOf(printer);
}

std::string LogListing(Program& program) {
  printer::Printer printer(program.machine.PrinterDestination());
  WriteHeader(program, printer);
  printer.Write("  constants " + program.channels.ConstantsFileName);
  printer.EndLine();
  for (int channel = 0; channel < channels::kDisplayedChannelCount; ++channel) {
    const channels::ChannelRecord& row = program.channels.table[channel];
    printer.Write(Numbered(channel) + Padded(row.ShortSymbolName, kShortNameWidth) + " " +
                  Padded(row.LongSymbolName, kLongNameWidth) +
                  format::StandardNumeric(program.channels.history.At(channel, 0)));
    printer.EndLine();
  }
  printer.Write(
      "JoulesIn " + format::StandardNumeric(program.scan.JoulesIn) + "  JoulesOut " +
      format::StandardNumeric(program.scan.JoulesOut) + "  JSumOfRun " +
      format::StandardNumeric(program.channels.history.At(channels::kJouleSumChannel, 0)));
  printer.EndLine();
  return TextOf(printer);
}

void RunPrinterLog(Program& program) {
  settings::RunSettings& settings = program.settings;
  if (settings.LptDue == 1) {
    const std::string text = settings.LptLongDue == 1 ? LogListing(program) : LogEntry(program);
    settings.LptDue = 0;
    settings.LptLongDue = 0;
    program.printer_log.Print(program.machine.PrinterDestination(), text);
  }
  // Pump runs whether or not an entry was due, so a failure shows at the next call. Coming after
  // Print, it can send the new entry at once; on failure that entry is dropped too.
  if (const std::optional<std::string> failure = program.printer_log.Pump()) {
    settings.LptOn = 0;
    settings.LptDue = 0;
    settings.LptLongDue = 0;
    LogRunEvent(program, recording::run_event::kLptOff,
                recording::Detail().Add("answer", *failure));
    program.machine.Notice("Lpt switched off; " + *failure);
  }
}

}  // namespace veltrane::core
