// SPDX-License-Identifier: MIT
// The whole program on the headless front-end: a scripted operator, a virtual clock, the simulated
// board behind a recording trace, the files in a directory of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/ports/port_trace.h"
#include "board/ports/simulated_board.h"
#include "channels/constants_file.h"
#include "core/program.h"
#include "core/start_up.h"
#include "platform/files/drive_map.h"
#include "platform/frontend/headless/headless_front_end.h"
#include "platform/machine/machine.h"
#include "platform/screen/screen_text.h"
#include "support/temp_directory.h"

namespace veltrane::testing {

// Row 1 of the menu screen: the seven titles as laid out (the Analyze title cut at 15 characters).
inline constexpr const char* kMenuBarRow =
    "  Run  Channels  Jobs  Output  Analyze          SetDAC  WorkSet";

class ProgramTest : public ::testing::Test {
 public:
  ProgramTest();
  ~ProgramTest() override;

  // A constants file whose channel n is named "N<n>" / "Channel <n>", every number 0.
  static channels::ChannelTable PlainTable();
  void WriteConstants(const std::string& name, const channels::ChannelTable& table);

  // Starts the program and runs it until the script is used up (or the program ends). Returns
  // whether the program ended by itself.
  bool Run();
  // The script: what the operator does.
  frontend::headless::HeadlessFrontEnd& Operator() { return front_end; }
  // Answers the welcome box with "EGA Color".
  ProgramTest& PastWelcome();
  // Chooses a menu item with Alt+title letter and the item's access letter.
  ProgramTest& Choose(char title_letter, char item_letter);
  // Types text into the entry window's field, then Tab to "OK" and Enter.
  ProgramTest& Answer(const std::string& text);

  // What the operator saw last: the screen as presented when the program last waited (a window
  // open at that moment included), one line a row without trailing blanks.
  std::string ScreenText() const { return front_end.ShownText(); }
  std::string Row(int row) const;
  // What the screen model holds now (the same as the last presented screen once Run() returned):
  // `count` cells of a row from `column` on, as UTF-8.
  std::string Cells(int row, int column, int count) const;
  // The rows of the open pull-down between the two sides of its frame, the check-mark column
  // first; empty when no pull-down is open.
  std::vector<std::string> PullDown() const;
  // Whether every cell below the menu bar holds a blank.
  bool BlankBelowBar() const;

  TempDirectory dir;
  std::filesystem::path saved_cwd = std::filesystem::current_path();
  frontend::headless::HeadlessFrontEnd front_end;
  board::ports::SimulatedBoard board{front_end.Clock()};
  board::ports::RecordingPorts ports{board, &front_end.Clock()};
  files::DriveMap drives;
  std::unique_ptr<machine::Machine> machine;
  std::unique_ptr<core::Program> program;
};

}  // namespace veltrane::testing
