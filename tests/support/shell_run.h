// SPDX-License-Identifier: MIT
// Runs a command line through the shell as a user would, with its output captured.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_directory.h"

namespace veltrane::testing {

struct RunResult {
  int status = -1;  // the exit status; -1 when the command did not exit normally
  std::string out;
  std::string err;
};

// Runs `command_line` in `directory` with standard input from /dev/null; the two outputs are kept
// in files of `capture`.
inline RunResult RunInShell(const std::string& directory, const std::string& command_line,
                            const TempDirectory& capture) {
  const std::string command = "cd '" + directory + "' && " + command_line + " </dev/null >'" +
                              (capture / "out").string() + "' 2>'" + (capture / "err").string() +
                              "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, capture.Read("out"), capture.Read("err")};
}

}  // namespace veltrane::testing
