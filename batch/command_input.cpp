// SPDX-License-Identifier: MIT
#include "batch/command_input.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/files/host_name.h"
#include "platform/files/same_file.h"
#include "platform/files/text_file.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::batch {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Reads a command's input from standard input or from a named file, and guards those inputs
// against being overwritten. ReadInputText and UnitsBeside both test for the name "-" before they
// look for a file, since ExistingInput would take it as a file name. RefuseOutputsOntoInputs reads
// no input text, so a command can call it before it opens an output.
std::string ReadStandardInput() {
  std::string text;
  std::array<char, 65536> chunk{};
  while (true) {
    const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
    if (got == 0) return text;
    if (got < 0) {
      // A signal came before any byte was read: nothing is lost, so the read is simply tried
      // again.
      if (errno == EINTR) continue;
      throw RuntimeError(ErrorCode::DeviceIoError, std::string(kStandardInputName));
    }
    // The bound of a named text file holds for standard input too: what one refuses, the other
    // must not take.
    if (text.size() + static_cast<std::size_t>(got) > kMaxStandardInputText) {
      throw RuntimeError(ErrorCode::Refused, std::string(kStandardInputName), 0,
                         "too large for a text file of this kind: more than " +
                             std::to_string(kMaxStandardInputText) + " bytes");
    }
    // The size was tested before appending, so the text never grows past the limit, and one of
    // exactly the limit is still taken.
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

}  // namespace

bool IsStandardStream(std::string_view name) { return name == kStandardStream; }

std::string InputName(const std::string& name) {
  return IsStandardStream(name) ? std::string(kStandardInputName) : name;
}

std::filesystem::path ExistingInput(const std::string& name) {
  return files::FindExistingPath(name, name);
}

void RefuseOutputsOntoInputs(const std::vector<std::string>& inputs,
                             const std::vector<std::string>& outputs) {
  for (const std::string& input : inputs) {
    if (input.empty()) continue;
    // Standard input has no path to compare, so each named output is checked against the open
    // descriptor instead. This catches a file redirected into the command and also named as its
    // output.
    if (IsStandardStream(input)) {
      for (const std::string& output : outputs) {
        if (output.empty() || IsStandardStream(output)) continue;
        files::RefuseOutputOntoOpenInput(output, output, STDIN_FILENO, kStandardInputName);
      }
      continue;
    }
    std::filesystem::path found;
    try {
      found = ExistingInput(input);
    } catch (const RuntimeError&) {
      // An input that cannot be found has no file an output could overwrite. ReadInputText looks
      // it up again and raises the error there.
      continue;
    }
    for (const std::string& output : outputs) {
      if (output.empty() || IsStandardStream(output)) continue;
      files::RefuseOutputOntoInput(output, output, found, input);
    }
  }
}

std::string ReadInputText(const std::string& name) {
  if (IsStandardStream(name)) return ReadStandardInput();
  return files::ReadWholeFile(ExistingInput(name), name);
}

channels::limits::ChannelLimits UnitsBeside(const std::string& constants_file) {
  if (IsStandardStream(constants_file)) return {};
  return channels::limits::LoadLimitsBesideFile(ExistingInput(constants_file));
}

}  // namespace veltrane::batch
