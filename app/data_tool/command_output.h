// Where a command's result goes: standard output, or a named file that appears only when the
// command has succeeded.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace veltrane::app {

class CommandOutput {
 public:
  virtual ~CommandOutput() = default;
  virtual void Write(std::string_view bytes) = 0;
  // Called once, after the last Write of a command that succeeded. An output destroyed without it
  // leaves no file behind.
  virtual void Finish() = 0;
};

// Standard output for an empty name, otherwise the file `file_name` (a host path), written through
// a temporary file renamed over it by Finish(). Raises RuntimeError on a write failure.
std::unique_ptr<CommandOutput> OpenCommandOutput(const std::string& file_name);

}  // namespace veltrane::app
