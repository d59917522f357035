// SPDX-License-Identifier: MIT
// The built program in tmux, in a directory of its own with the sample constants file, and what
// the tests read back from it: its process, its data file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "support/tmux_session.h"

namespace veltrane::testing {

using frontend::terminal::TmuxSession;

inline bool Shows(TmuxSession& session, const std::string& text) {
  return session.Capture().find(text) != std::string::npos;
}

class ProgramInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                               dir_ / "VTCONS.CON");
  }

  // The shell reports the program's exit status on the pane and stays: tmux does not always
  // collect a finished pane's process, so its own dead-pane status cannot be relied on.
  // `before` goes in front of the program, as a shell command ("ulimit -f 8; ") or as a program
  // that starts it ("strace ... ").
  std::string Command(const std::string& options = "", const std::string& before = "") const {
    return "sh -c \"cd '" + dir_.Path().string() + "' && " + before + "'" +
           std::string(VELTRANE_PROGRAM) + "' " + options +
           "; echo veltrane ended with status \\$?; exec sleep 600\"";
  }

  TempDirectory dir_;
};

// The program the pane's shell started.
inline int ChildOf(int pid) {
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                         "/children");
  int child = 0;
  children >> child;
  return child;
}

inline std::int64_t FileSize(const std::filesystem::path& path) {
  std::error_code missing;
  const auto size = std::filesystem::file_size(path, missing);
  return missing ? 0 : static_cast<std::int64_t>(size);
}

// The run clock of every record of a data file (little-endian at byte 98 of each 270).
inline std::vector<std::int32_t> RunClocks(const std::string& bytes) {
  std::vector<std::int32_t> clocks;
  for (std::size_t at = 0; at + 270 <= bytes.size(); at += 270) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
      value =
          value << 8U | static_cast<unsigned char>(bytes[at + 98 + static_cast<std::size_t>(i)]);
    clocks.push_back(static_cast<std::int32_t>(value));
  }
  return clocks;
}

inline std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts a recording run on the simulated board from the menu and waits until the file holds
// `records`.
inline void StartRecordingFromMenu(TmuxSession& session, const std::filesystem::path& file,
                                   int records) {
  session.SendKeys({"M-r"});
  ASSERT_TRUE(session.WaitForText("Start Run")) << session.Capture();
  session.SendKeys({"s"});
  ASSERT_TRUE(TmuxSession::WaitFor([&] { return FileSize(file) >= records * std::int64_t{270}; }))
      << session.Capture();
}

// The same from the welcome screen.
inline void StartRecording(TmuxSession& session, const std::filesystem::path& file, int records) {
  ASSERT_TRUE(session.WaitForText("Welcomes You!")) << session.Capture();
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("WorkSet")) << session.Capture();
  StartRecordingFromMenu(session, file, records);
}

}  // namespace veltrane::testing
