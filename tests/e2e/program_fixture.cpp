// SPDX-License-Identifier: MIT
#include "program_fixture.h"

#include "frontend_keys.h"
#include "platform/text/code_page_437.h"
#include "support/text_lines.h"

namespace veltrane::testing {

// The directory is changed first, so relative file names resolve inside the test's own directory;
// saved_cwd was already taken by its member initializer. The program refers to the machine, so the
// machine is built before it.
ProgramTest::ProgramTest() {
  std::filesystem::current_path(dir.Path());
  machine = std::make_unique<machine::Machine>(front_end, front_end.Clock(), ports, drives);
  program = std::make_unique<core::Program>(*machine);
  WriteConstants("VTCONS.CON", PlainTable());
}

// This body runs before the members are destroyed, so the process has left the temporary directory
// by the time dir goes away.
ProgramTest::~ProgramTest() { std::filesystem::current_path(saved_cwd); }

channels::ChannelTable ProgramTest::PlainTable() {
  channels::ChannelTable table;
  for (int channel = 0; channel < channels::kChannelCount; ++channel) {
    table[channel].ShortSymbolName = "N" + std::to_string(channel);
    table[channel].LongSymbolName = "Channel " + std::to_string(channel);
  }
  return table;
}

void ProgramTest::WriteConstants(const std::string& name, const channels::ChannelTable& table) {
  dir.Write(name, channels::ConstantsFileContent(table));
}

// The front-end ends a used-up script by throwing through the program. Catching it here leaves
// program and machine in place for the test to inspect; other exceptions pass on and fail the
// test.
bool ProgramTest::Run() {
  try {
    core::RunProgram(*program);
    return true;
  } catch (const frontend::headless::ScriptExhausted&) {
    return false;
  }
}

std::string ProgramTest::Row(int row) const { return LineOf(front_end.ShownText(), row); }

std::string ProgramTest::Cells(int row, int column, int count) const {
  std::string text;
  for (int at = column; at < column + count; ++at) {
    // One cell can become several UTF-8 bytes, so the result may be longer than count.
    text += text::Utf8Of(machine->Screen().CellAt(row, at).character);
  }
  return text;
}

std::vector<std::string> ProgramTest::PullDown() const {
  constexpr std::uint8_t kTopLeft = 0xDA;
  constexpr std::uint8_t kTopRight = 0xBF;
  constexpr std::uint8_t kSide = 0xB3;
  constexpr int kTopRow = 2;
  const screen::Screen& screen = machine->Screen();
  int left = 1;
  while (left <= screen::kColumns && screen.CellAt(kTopRow, left).character != kTopLeft) ++left;
  int right = left + 1;
  while (right <= screen::kColumns && screen.CellAt(kTopRow, right).character != kTopRight) ++right;
  std::vector<std::string> rows;
  // Without a left corner the first scan stops at kColumns + 1 and right starts beyond that, so
  // this one check covers both missing corners.
  if (right > screen::kColumns) return rows;
  // The bottom corner is not a side character, which ends the loop. With corners at columns 10 and
  // 30, each row gives the 19 cells from column 11.
  for (int row = kTopRow + 1; screen.CellAt(row, left).character == kSide; ++row) {
    rows.push_back(Cells(row, left + 1, right - left - 1));
  }
  return rows;
}

bool ProgramTest::BlankBelowBar() const {
  const screen::Screen& screen = machine->Screen();
  for (int row = 2; row <= screen.Rows(); ++row) {
    for (int column = 1; column <= screen::kColumns; ++column) {
      // Only characters count here; a blank in any colour passes.
      if (screen.CellAt(row, column).character != ' ') return false;
    }
  }
  return true;
}

// This only adds to the script; nothing happens until Run().
ProgramTest& ProgramTest::PastWelcome() {
  front_end.Key(keys::Enter());
  return *this;
}

ProgramTest& ProgramTest::Choose(char title_letter, char item_letter) {
  front_end.Key(keys::Alt(title_letter));
  front_end.Key(frontend::Event::Char(static_cast<std::uint8_t>(item_letter)));
  return *this;
}

ProgramTest& ProgramTest::Answer(const std::string& text) {
  front_end.Type(text);
  front_end.Key(keys::Tab());
  front_end.Key(keys::Enter());
  return *this;
}

}  // namespace veltrane::testing
