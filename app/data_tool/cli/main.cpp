// SPDX-License-Identifier: MIT
// veltrane-data: the batch companion of veltrane. Each command, in a file of its own, adds its
// options; the one chosen runs.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/data_tool/cli/command.h"
#include "app/data_tool/cli/command_status.h"
#include "batch/message_line.h"
#include "platform/files/host_io.h"
#include "platform/runtime/escaped_text.h"

namespace {

using veltrane::app::cli::CommandRegistration;

// The option parser would only say that a command is required.
int UnknownCommand(const std::string& name, const std::vector<CommandRegistration>& known) {
  std::string names;
  for (const CommandRegistration& registration : known)
    names += (names.empty() ? "" : ", ") + registration.name;
  const std::string message =
      "no command \"" + veltrane::runtime::EscapedForALine(name) + "\"; the commands are " + names;
  return veltrane::app::cli::UsageError(message.c_str());
}

bool IsCommand(const std::string& name, const std::vector<CommandRegistration>& known) {
  return std::any_of(known.begin(), known.end(), [&](const CommandRegistration& registration) {
    return registration.name == name;
  });
}

}  // namespace

// What a fault of the program throws past the commands' handlers still ends it with a message.
int main(int argc, char** argv) try {
  using namespace veltrane::app::cli;
  CLI::App app{
      "Batch companion of veltrane: constants files to and from CSV, data files as CSV, "
      "replays at full speed, whole-run plots, per-channel statistics, what a data file holds, "
      "data made by the rig model.",
      "veltrane-data"};
  app.set_version_flag("--version", "veltrane-data " VELTRANE_VERSION);
  app.require_subcommand(1);
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return "veltrane-data: " + veltrane::runtime::EscapedForALine(error.what()) + " (try --help)\n";
  });
  const std::vector<CommandRegistration> registered = RegisteredCommands();
  if (argc > 1 && argv[1][0] != '-' && !IsCommand(argv[1], registered))
    return UnknownCommand(argv[1], registered);
  std::vector<std::unique_ptr<Command>> commands;
  commands.reserve(registered.size());
  for (const CommandRegistration& registration : registered)
    commands.push_back(
        registration.make(*app.add_subcommand(registration.name, registration.description)));
  // A closed standard output shows as EPIPE on the write, so the command can stop cleanly and
  // leave no temporary file behind.
  std::signal(SIGPIPE, SIG_IGN);
  veltrane::files::FailWritesPastFileSizeLimit();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kUsageError;
  }
  for (const std::unique_ptr<Command>& command : commands) {
    if (command->Chosen()) return command->Run();
  }
  return kUsageError;
} catch (const std::exception& error) {
  veltrane::batch::PrintMessage(error.what());
  return veltrane::app::cli::kDataError;
}
