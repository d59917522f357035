// SPDX-License-Identifier: MIT
// The three kinds of printer destination and how a job reaches each.
#include "platform/printer/printer_destination.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/text/code_page_437.h"

namespace veltrane::printer {

namespace {

constexpr char kCommandMark = '|';
constexpr std::string_view kQueueWord = "cups";
constexpr char kTitleVariable[] = "VELTRANE_JOB_TITLE";
// What lp (and lpr) answer when CUPS has no default printer.
constexpr std::string_view kNoDefaultAnswer = "No default destination";
// What lp answers for a queue the scheduler does not have (or when no scheduler answers).
constexpr std::string_view kNoQueueAnswer = "does not exist";
// What `lpstat -r` answers when no scheduler runs.
constexpr std::string_view kNotRunningAnswer = "not running";
constexpr std::chrono::milliseconds kSchedulerQuestion{5'000};
// The shell's status for a command it cannot find.
constexpr int kShellNotFound = 127;

using Cause = PrintFailure::Cause;

[[noreturn]] void Fail(const PrinterDestination& destination, Cause cause,
                       const std::string& reason) {
  throw PrintFailure(cause, DescriptionOf(destination), reason);
}

runtime::RuntimeError Refused(const std::string& detail) {
  return runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0, "printer: " + detail);
}

// Appends the job, as a write to a device would; a short write or a failing close is a failure.
void AppendToFile(const PrinterDestination& destination, std::string_view job) {
  const int fd =
      ::open(destination.target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) Fail(destination, Cause::Refused, std::strerror(errno));
  std::size_t sent = 0;
  while (sent < job.size()) {
    const ssize_t written = ::write(fd, job.data() + sent, job.size() - sent);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      ::close(fd);
      Fail(destination, Cause::Refused, std::strerror(error));
    }
    sent += static_cast<std::size_t>(written);
  }
  if (::close(fd) != 0) Fail(destination, Cause::Refused, std::strerror(errno));
}

// The print service takes text as UTF-8: every byte goes as the glyph the PC showed for it, the
// code page's pictures below 0x20 included (raw control bytes would make CUPS take the job for a
// binary file); only the CR LF that ends each line stays a line end.
std::string Utf8Job(std::string_view job) {
  std::string text;
  text.reserve(job.size());
  for (std::size_t i = 0; i < job.size(); ++i) {
    if (job.compare(i, 2, "\r\n") == 0) {
      text += "\r\n";
      ++i;
      continue;
    }
    const auto code = static_cast<std::uint8_t>(job[i]);
    if (code >= 0x20 && code < 0x7F) {
      text += job[i];
    } else {
      text += text::Utf8Of(code);
    }
  }
  return text;
}

std::vector<std::string> LpArguments(const PrinterDestination& destination,
                                     const std::string& title) {
  std::vector<std::string> argv = {"lp", "-o", "document-format=text/plain"};
  if (!title.empty()) argv.insert(argv.end(), {"-t", title});
  if (!destination.target.empty()) argv.insert(argv.end(), {"-d", destination.target});
  return argv;
}

std::string WithAnswer(std::string reason, const std::string& answer) {
  if (!answer.empty()) reason += "; it wrote: " + answer;
  return reason;
}

std::string SecondsText(std::chrono::milliseconds time) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(time.count()) / 1000);
  return text;
}

// Asked only after lp failed; a question that cannot be put counts as a running scheduler, so
// that lp's own answer is what the operator sees.
bool SchedulerRuns(const CommandWatch& watch) {
  CommandWatch asking = watch;
  asking.deadline = std::min(watch.deadline, kSchedulerQuestion);
  const CommandResult result = RunPrintCommand("lpstat", {"lpstat", "-r"}, {}, asking);
  return result.answer.find(kNotRunningAnswer) == std::string::npos;
}

void RunCommand(const PrinterDestination& destination, std::string_view job,
                const PrintJobOptions& options) {
  const bool queue = destination.kind == PrinterDestination::Kind::Queue;
  const std::vector<std::string> argv =
      queue ? LpArguments(destination, options.title)
            : std::vector<std::string>{"sh", "-c", destination.target};
  std::vector<std::pair<std::string, std::string>> environment;
  if (!queue) environment.emplace_back(kTitleVariable, options.title);
  const CommandResult result =
      RunPrintCommand(queue ? "lp" : "/bin/sh", argv, queue ? Utf8Job(job) : std::string(job),
                      options.watch, environment);
  const std::string& answer = result.answer;
  switch (result.end) {
    case CommandResult::End::Succeeded:
      return;
    case CommandResult::End::NotStarted:
      Fail(destination, result.start_error == ENOENT ? Cause::CommandMissing : Cause::Refused,
           argv[0] + ": " + result.how);
    case CommandResult::End::Stopped:
      Fail(destination, Cause::Stopped, WithAnswer("stopped before it finished", answer));
    case CommandResult::End::TimedOut:
      Fail(destination, Cause::TimedOut,
           WithAnswer("no end after " + SecondsText(options.watch.deadline) + ": stopped", answer));
    case CommandResult::End::Failed:
      break;
  }
  if (queue && (answer.find(kNoDefaultAnswer) != std::string::npos ||
                answer.find(kNoQueueAnswer) != std::string::npos)) {
    // lp says the same whether the scheduler lacks the queue or does not run at all.
    if (!SchedulerRuns(options.watch)) Fail(destination, Cause::SchedulerNotRunning, answer);
    Fail(destination,
         answer.find(kNoDefaultAnswer) != std::string::npos ? Cause::NoDefaultDestination
                                                            : Cause::NoSuchQueue,
         answer);
  }
  const bool missing = !queue && result.exit_status == kShellNotFound;
  Fail(destination, missing ? Cause::CommandMissing : Cause::Refused,
       answer.empty() ? result.how : answer);
}

bool IsQueueName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char byte) {
    return static_cast<unsigned char>(byte) <= 0x20 || byte == 0x7F;
  });
}

}  // namespace

PrintFailure::PrintFailure(Cause cause, std::string destination, std::string reason)
    : runtime::RuntimeError(runtime::ErrorCode::DeviceIoError, {}, 0,
                            "printer " + destination + ": " + reason),
      cause_(cause),
      destination_(std::move(destination)),
      reason_(std::move(reason)) {}

PrinterDestination ParsePrinterDestination(std::string_view text) {
  if (!text.empty() && text.front() == kCommandMark) {
    const std::string command(text.substr(1));
    if (command.find_first_not_of(" \t") == std::string::npos)
      throw Refused("no command after \"|\"");
    return {PrinterDestination::Kind::Command, command};
  }
  if (text == kQueueWord) return {PrinterDestination::Kind::Queue, {}};
  if (text.starts_with(kQueueWord) && text.size() > kQueueWord.size() &&
      text[kQueueWord.size()] == ':') {
    const std::string name(text.substr(kQueueWord.size() + 1));
    if (!IsQueueName(name)) throw Refused("no blanks or control characters in a queue name");
    return {PrinterDestination::Kind::Queue, name};
  }
  if (text.empty()) throw Refused("no destination");
  return {PrinterDestination::Kind::File, std::string(text)};
}

std::string DescriptionOf(const PrinterDestination& destination) {
  switch (destination.kind) {
    case PrinterDestination::Kind::Queue:
      return destination.target.empty() ? "CUPS default queue" : "CUPS queue " + destination.target;
    case PrinterDestination::Kind::Command:
      return "command " + destination.target;
    case PrinterDestination::Kind::File:
      break;
  }
  return "file " + destination.target;
}

void SendJob(const PrinterDestination& destination, std::string_view job,
             const PrintJobOptions& options) {
  if (destination.kind == PrinterDestination::Kind::File) {
    AppendToFile(destination, job);
    return;
  }
  RunCommand(destination, job, options);
}

}  // namespace veltrane::printer
