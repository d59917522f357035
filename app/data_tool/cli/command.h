// SPDX-License-Identifier: MIT
// A subcommand of veltrane-data. Each lives in a file of its own, which registers it: the class
// holds the command's options, bound to its own fields, and runs the command when it is chosen.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace veltrane::app::cli {

class Command {
 public:
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;
  virtual ~Command() = default;

  // Whether the command line chose this command; asked once it is parsed.
  bool Chosen() const { return command_->parsed(); }
  // Runs the chosen command; returns the exit status (see command_status.h).
  virtual int Run() = 0;

 protected:
  // `command` is the subcommand made for this command, to which it adds its options.
  explicit Command(CLI::App& command) : command_(&command) {}
  CLI::App& Cli() const { return *command_; }

 private:
  CLI::App* command_;
};

// How a registered command is put on the command line: its subcommand, then the command itself.
struct CommandRegistration {
  std::string name;
  std::string description;
  std::unique_ptr<Command> (*make)(CLI::App& command);
};

// Adds `registration` to the commands main puts on the command line. Called by each command's
// file while the program starts, before main.
bool RegisterCommand(CommandRegistration registration);

// Every registered command, in the order of their names (as --help lists them).
std::vector<CommandRegistration> RegisteredCommands();

// Registers the command class `Made` under `name`, in the command's own file:
//   const bool kRegistered = RegisterCommandOf<DumpCommand>("dump", "Write ...");
template <typename Made>
bool RegisterCommandOf(std::string name, std::string description) {
  return RegisterCommand(
      {std::move(name), std::move(description), [](CLI::App& command) -> std::unique_ptr<Command> {
         return std::make_unique<Made>(command);
       }});
}

}  // namespace veltrane::app::cli
