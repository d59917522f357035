// SPDX-License-Identifier: MIT
#include "app/data_tool/cli/command.h"

#include <algorithm>
#include <utility>

namespace veltrane::app::cli {

namespace {

// Made on first use: the commands register while the program starts, in no set order.
std::vector<CommandRegistration>& Registrations() {
  static std::vector<CommandRegistration> registrations;
  return registrations;
}

}  // namespace

bool RegisterCommand(CommandRegistration registration) {
  Registrations().push_back(std::move(registration));
  return true;
}

std::vector<CommandRegistration> RegisteredCommands() {
  std::vector<CommandRegistration> sorted = Registrations();
  std::sort(
      sorted.begin(), sorted.end(),
      [](const CommandRegistration& a, const CommandRegistration& b) { return a.name < b.name; });
  return sorted;
}

}  // namespace veltrane::app::cli
