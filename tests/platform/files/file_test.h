// SPDX-License-Identifier: MIT
// What the file tests share: a fresh directory with what it holds and its files' permission bits,
// and the error an attempt raises.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/runtime/runtime_error.h"
#include "support/temp_directory.h"

namespace veltrane::files {

class FileTest : public ::testing::Test {
 protected:
  std::set<std::string> Names() const { return dir_.Names(); }
  std::filesystem::perms Permissions(std::string_view name) const {
    return std::filesystem::status(dir_ / name).permissions() & std::filesystem::perms::mask;
  }

  veltrane::testing::TempDirectory dir_;
};

// The code of the RuntimeError the attempt raises (a failure when it raises none).
inline runtime::ErrorCode CodeOf(const std::function<void()>& attempt) {
  try {
    attempt();
  } catch (const runtime::RuntimeError& error) {
    return error.Code();
  }
  ADD_FAILURE() << "no error";
  return runtime::ErrorCode::Refused;
}

}  // namespace veltrane::files
