// SPDX-License-Identifier: MIT
#include "batch/command_input.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/files/host_name.h"
#include "platform/files/text_file.h"
#include "platform/runtime/runtime_error.h"

namespace veltrane::app {

namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

std::string ReadStandardInput() {
  std::string text;
  std::array<char, 65536> chunk{};
  while (true) {
    const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
    if (got == 0) return text;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw RuntimeError(ErrorCode::DeviceIoError, std::string(kStandardInputName));
    }
    if (text.size() + static_cast<std::size_t>(got) > kMaxStandardInputText) {
      throw RuntimeError(
          ErrorCode::Refused, std::string(kStandardInputName), 0,
          "more than " + std::to_string(kMaxStandardInputText >> 20U) + " MiB of text");
    }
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

std::string ReadInputText(const std::string& name) {
  if (IsStandardStream(name)) return ReadStandardInput();
  return files::ReadWholeFile(ExistingInput(name), name);
}

}  // namespace veltrane::app
