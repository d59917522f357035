// SPDX-License-Identifier: MIT
// A command output that keeps what it is given, for checking a command's result in memory.
#pragma once

#include <string>
#include <string_view>

#include "batch/command_output.h"

namespace veltrane::testing {

class StringOutput final : public batch::CommandOutput {
 public:
  void Write(std::string_view bytes) override { text += bytes; }
  void Finish() override { finished = true; }

  std::string text;
  bool finished = false;
};

}  // namespace veltrane::testing
