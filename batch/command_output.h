// SPDX-License-Identifier: MIT
// Where a command's result goes: standard output, or a named file that appears only when the
// command has succeeded.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrane::batch {

class CommandOutput {
 public:
  virtual ~CommandOutput() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Called once, after the last Write of a command that succeeded. An output destroyed without it
  // leaves no file behind.
  virtual void Finish() = 0;
};

// Standard output was closed by its reader (`| head -1`): the command stops, and this is no error
// to report. Writes see it only when SIGPIPE is ignored.
class ClosedPipe : public std::runtime_error {
 public:
  ClosedPipe() : std::runtime_error("standard output: the reader closed the pipe") {}
};

// Standard output for an empty name or "-", otherwise the file `file_name` (a host path, used as
// spelled), written through a temporary file renamed over it by Finish(). Raises RuntimeError on
// a write failure, ClosedPipe when standard output's reader has gone.
std::unique_ptr<CommandOutput> OpenCommandOutput(const std::string& file_name);

}  // namespace veltrane::batch
