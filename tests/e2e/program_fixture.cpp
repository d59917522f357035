#include "program_fixture.h"

#include "frontend_keys.h"

namespace veltrane::testing {

ProgramTest::ProgramTest() {
  std::filesystem::current_path(dir.Path());
  machine = std::make_unique<machine::Machine>(front_end, front_end.Clock(), ports, drives);
  program = std::make_unique<core::Program>(*machine);
  WriteConstants("VTCONS.CON", PlainTable());
}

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

bool ProgramTest::Run() {
  try {
    core::RunProgram(*program);
    return true;
  } catch (const headless::ScriptExhausted&) {
    return false;
  }
}

std::string ProgramTest::Row(int row) const {
  const std::string& text = front_end.ShownText();
  std::size_t start = 0;
  for (int r = 1; r < row && start != std::string::npos; ++r) {
    start = text.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start >= text.size()) return {};
  return text.substr(start, text.find('\n', start) - start);
}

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
