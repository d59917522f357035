// SPDX-License-Identifier: MIT
#include "batch/command_output.h"

#include <cerrno>
#include <cstdio>

#include "batch/command_input.h"
#include "platform/files/host_io.h"
#include "platform/files/output_file.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::batch {

namespace {

// Writes a command's result to standard output or to a named file behind one interface, with
// OpenCommandOutput choosing between them. The caller writes any number of times and then calls
// Finish, which flushes the stream or commits the file.
class StandardOutput final : public CommandOutput {
 public:
  void Write(std::string_view bytes) override {
    // Cleared so that Fail sees only an error of this call; if none is set, it reports EIO.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) Fail();
  }
  void Finish() override {
    errno = 0;
    // ferror also catches an earlier write error that a successful flush would hide.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) Fail();
  }

 private:
  [[noreturn]] static void Fail() {
    if (errno == EPIPE) throw ClosedPipe();
    throw files::HostError(errno == 0 ? EIO : errno, {}, "standard output");
  }
};

class FileOutput final : public CommandOutput {
 public:
  explicit FileOutput(const std::string& file_name) : writer_(file_name, file_name) {}
  void Write(std::string_view bytes) override { writer_.Write(bytes); }
  void Finish() override { writer_.Commit(); }

 private:
  files::OutputFile writer_;
};

}  // namespace

std::unique_ptr<CommandOutput> OpenCommandOutput(const std::string& file_name) {
  if (file_name.empty() || IsStandardStream(file_name)) return std::make_unique<StandardOutput>();
  return std::make_unique<FileOutput>(file_name);
}

}  // namespace veltrane::batch
