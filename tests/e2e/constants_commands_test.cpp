// SPDX-License-Identifier: MIT
// The constants file commands as the operator runs them from the Channels and Jobs menus: which
// file each writes or loads, what becomes the current name, and what the screen asks or shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/constants_commands.h"
#include "frontend_keys.h"
#include "program_fixture.h"
#include "records/plot_history_file.h"

namespace veltrane::testing {
namespace {

constexpr const char* kRefusal = "You didn't enter a valid file specification.";
constexpr const char* kNoFile = "No .CON File Available - Must Have One to Operate";

bool Shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

// A table unlike the plain one in every field, so that a load or a reset shows in each.
channels::ChannelTable NumberedTable() {
  channels::ChannelTable table;
  for (int channel = 0; channel < channels::kChannelCount; ++channel) {
    table[channel].ShortSymbolName = "S" + std::to_string(channel);
    table[channel].LongSymbolName = "Numbered " + std::to_string(channel);
    for (int slot = 0; slot < channels::kSlotCount; ++slot) {
      table[channel].Slot(slot) = static_cast<float>(channel * 10 + slot) + 0.5F;
    }
    table[channel].PlotColor = static_cast<float>(channel % 15 + 1);
  }
  return table;
}

class ConstantsTest : public ProgramTest {
 protected:
  // The ordinary "*.CON" files of the test directory in the order the directory gives them.
  std::vector<std::string> DirectoryOrder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      std::string extension = entry.path().extension().string();
      std::transform(extension.begin(), extension.end(), extension.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      if (entry.is_regular_file() && extension == ".CON") {
        names.push_back(entry.path().filename().string());
      }
    }
    return names;
  }
  // Channels / GetConstants, then marks `name` in the list and picks it.
  ConstantsTest& GetAndPick(const std::string& name) {
    Choose('C', 'g');
    return Pick(name);
  }
  ConstantsTest& Pick(const std::string& name) {
    const std::vector<std::string> order = DirectoryOrder();
    const auto at = std::find(order.begin(), order.end(), name);
    EXPECT_NE(at, order.end()) << name;
    for (auto step = order.begin(); step != at; ++step) Operator().Key(keys::Down());
    Operator().Key(keys::Enter());
    return *this;
  }
  const std::string& Name() const { return program->channels.ConstantsFileName; }
  float Scale(int channel) const { return program->channels.table[channel].ScaleFactor; }
};

using SaveConstants = ConstantsTest;

TEST_F(SaveConstants, WritesTheBaseNameWithConExtensionAndMakesItCurrent) {
  PastWelcome().Choose('C', 's').Answer("rig1.txt");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Name(), "rig1.CON");
  EXPECT_EQ(dir.Read("rig1.CON"), channels::ConstantsFileContent(PlainTable()));
  EXPECT_FALSE(std::filesystem::exists(dir / "rig1.txt"));
  EXPECT_TRUE(BlankBelowBar());
}

TEST_F(SaveConstants, ReplacesAnExistingFileWithTheTableInMemory) {
  dir.Write("RIG.CON", "old\r\n");
  PastWelcome().Choose('J', 'c');
  Operator().Type("2.5\n");
  Choose('C', 's').Answer("RIG");
  EXPECT_FALSE(Run());
  ASSERT_EQ(Scale(0), 2.5F);
  EXPECT_EQ(dir.Read("RIG.CON"), channels::ConstantsFileContent(program->channels.table));
  EXPECT_EQ(Name(), "RIG.CON");
}

TEST_F(SaveConstants, ARefusedNameShowsTheAlertAndWritesNothing) {
  const std::set<std::string> before = dir.Names();
  PastWelcome().Choose('C', 's').Answer("CONSTANTS01");
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Shows(ScreenText(), kRefusal)) << ScreenText();
  EXPECT_EQ(dir.Names(), before);
  EXPECT_EQ(Name(), "VTCONS.CON");
}

// A write that fails (here a directory that does not exist) keeps the current name, and the
// dispatcher shows the error.
TEST_F(SaveConstants, AFailedWriteKeepsTheNameAndShowsTheError) {
  PastWelcome().Choose('C', 's').Answer("NO\\RIG");
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Shows(ScreenText(), "Path not found")) << ScreenText();
  EXPECT_EQ(Name(), "VTCONS.CON");
  EXPECT_FALSE(std::filesystem::exists(dir / "NO"));
}

TEST_F(SaveConstants, DoesNothingBeforeTheFirstLoad) {
  PastWelcome();
  EXPECT_FALSE(Run());
  program->channels.ConstantsLoaded = false;
  // With the script used up, any question would end the call with ScriptExhausted.
  core::SaveConstants(*program);
  EXPECT_EQ(Name(), "VTCONS.CON");
}

// Keys that end a window without confirming it.
struct Unconfirmed {
  const char* name;
  std::vector<frontend::Event> keys;
};

void PrintTo(const Unconfirmed& test, std::ostream* out) { *out << test.name; }

// After "RIG" has been typed into the field.
const Unconfirmed kUnconfirmed[] = {
    {"Escape", {keys::Escape()}},
    {"Cancel", {keys::Tab(), keys::Tab(), keys::Enter()}},
    {"EnterInTheField", {keys::Enter()}},
};

class SaveUnconfirmed : public ConstantsTest, public ::testing::WithParamInterface<Unconfirmed> {};

TEST_P(SaveUnconfirmed, WritesNothing) {
  const std::set<std::string> before = dir.Names();
  PastWelcome().Choose('C', 's');
  Operator().Type("RIG");
  for (const frontend::Event& key : GetParam().keys) Operator().Key(key);
  EXPECT_FALSE(Run());
  EXPECT_EQ(dir.Names(), before);
  EXPECT_EQ(Name(), "VTCONS.CON");
  EXPECT_TRUE(BlankBelowBar());
}

INSTANTIATE_TEST_SUITE_P(SaveConstants, SaveUnconfirmed, ::testing::ValuesIn(kUnconfirmed),
                         [](const auto& test) { return std::string(test.param.name); });

using GetConstants = ConstantsTest;

TEST_F(GetConstants, ListsTheConFilesInDirectoryOrder) {
  WriteConstants("rig1.con", PlainTable());
  WriteConstants("ZETA.CON", PlainTable());
  dir.Write("NOTES.TXT", "");
  std::filesystem::create_directory(dir / "DIR.CON");
  const std::vector<std::string> order = DirectoryOrder();
  ASSERT_EQ(order.size(), 3U);
  PastWelcome().Choose('C', 'g');
  EXPECT_FALSE(Run());
  const std::string screen = ScreenText();
  std::size_t last = 0;
  for (const std::string& name : order) {
    SCOPED_TRACE(name);
    const std::size_t at = screen.find(name);
    ASSERT_NE(at, std::string::npos) << screen;
    EXPECT_GT(at, last);
    last = at;
  }
  EXPECT_FALSE(Shows(screen, "NOTES.TXT"));
  EXPECT_FALSE(Shows(screen, "DIR.CON"));
}

TEST_F(GetConstants, PickingAnotherFileLoadsItAndClearsTheHistory) {
  WriteConstants("OTHER.CON", NumberedTable());
  records::SaveValueHistory(program->channels.history, machine->Files());  // LEV.DAT, all zero
  std::string numbered = dir.Read("LEV.DAT");
  numbered.replace(0, 1, "7");
  dir.Write("LEV.DAT", numbered);
  PastWelcome().Choose('C', 'r');
  GetAndPick("OTHER.CON");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Name(), "OTHER.CON");
  EXPECT_TRUE(program->channels.table == NumberedTable());
  EXPECT_TRUE(program->channels.history == channels::ValueHistory{});
}

// Picking the current file keeps unsaved edits; once NameSetupFile has changed the name, the
// same pick loads the file again.
TEST_F(GetConstants, LoadsOnlyWhenThePickedNameDiffersFromTheCurrentOne) {
  WriteConstants("OTHER.CON", NumberedTable());
  PastWelcome().Choose('J', 'c');
  Operator().Type("2.5\n");
  GetAndPick("VTCONS.CON");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Scale(0), 2.5F);
  EXPECT_EQ(Name(), "VTCONS.CON");

  // The program's state stays when the script ends; the commands go on from there.
  Answer("X");
  core::NameSetupFile(*program);
  ASSERT_EQ(Name(), "X.CON");
  Pick("VTCONS.CON");
  core::GetConstants(*program);
  EXPECT_EQ(Name(), "VTCONS.CON");
  EXPECT_TRUE(program->channels.table == PlainTable());
}

TEST_F(GetConstants, NamesDifferingOnlyInLetterCaseAreDifferent) {
  std::filesystem::rename(dir / "VTCONS.CON", dir / "vtcons.con");
  PastWelcome().Choose('J', 'c');
  Operator().Type("2.5\n");
  GetAndPick("vtcons.con");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Name(), "vtcons.con");
  EXPECT_EQ(Scale(0), 0.0F);
}

// A file that cannot be read leaves the table and the name, so that picking it again tries again.
TEST_F(GetConstants, AFailedLoadKeepsTheTableAndTheName) {
  std::string content = channels::ConstantsFileContent(NumberedTable());
  std::size_t cut = 0;
  for (int line = 0; line < 101 * channels::kConstantsLinesPerChannel; ++line) {
    cut = content.find("\r\n", cut) + 2;
  }
  dir.Write("SHORT.CON", content.substr(0, cut));
  PastWelcome().Choose('J', 'c');
  Operator().Type("2.5\n");
  GetAndPick("SHORT.CON");
  Operator().Key(keys::Enter());  // the dispatcher's alert
  GetAndPick("SHORT.CON");
  EXPECT_FALSE(Run());
  // The second pick loaded again, and failed again; the alert names the file and its line.
  EXPECT_TRUE(Shows(Row(10), "SHORT.CON:")) << ScreenText();
  EXPECT_TRUE(Shows(Row(10), ": Input past end of file")) << ScreenText();
  EXPECT_EQ(Name(), "VTCONS.CON");
  EXPECT_EQ(Scale(0), 2.5F);
}

// Refused from its size before it is read: the operator's edits stay, the alert names the file.
TEST_F(GetConstants, AHugeFileIsRefusedAndTheWorkStays) {
  dir.Write("BIG.CON", "");
  std::filesystem::resize_file(dir / "BIG.CON", std::uintmax_t{1} << 30);  // sparse
  PastWelcome().Choose('J', 'c');
  Operator().Type("2.5\n");
  GetAndPick("BIG.CON");
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Shows(Row(10), "BIG.CON: ")) << ScreenText();
  EXPECT_TRUE(Shows(Row(10) + Row(11), "too large for a text file")) << ScreenText();
  EXPECT_EQ(Name(), "VTCONS.CON");
  EXPECT_EQ(Scale(0), 2.5F);
}

TEST_F(GetConstants, WithoutAConFileShowsOnlyTheAlert) {
  PastWelcome().Choose('J', 'c');
  Operator().Type("2.5\n");
  EXPECT_FALSE(Run());
  std::filesystem::remove(dir / "VTCONS.CON");
  dir.Write("VTCONS.TXT", "");
  // The alert waits for a key the script no longer has.
  EXPECT_THROW(core::GetConstants(*program), frontend::headless::ScriptExhausted);
  EXPECT_TRUE(Shows(Row(10), kNoFile)) << ScreenText();
  EXPECT_TRUE(Shows(Row(12), "[ OK ]")) << ScreenText();
  EXPECT_EQ(Name(), "VTCONS.CON");
  EXPECT_EQ(Scale(0), 2.5F);
}

const Unconfirmed kListCancels[] = {
    {"Escape", {keys::Escape()}},
    {"Cancel", {keys::Tab(), keys::Tab(), keys::Enter()}},
};

class GetCancelled : public ConstantsTest, public ::testing::WithParamInterface<Unconfirmed> {};

TEST_P(GetCancelled, KeepsTheNameAndTheTable) {
  WriteConstants("OTHER.CON", NumberedTable());
  PastWelcome().Choose('C', 'n').Answer("X").Choose('C', 'g');
  for (const frontend::Event& key : GetParam().keys) Operator().Key(key);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Name(), "X.CON");
  EXPECT_TRUE(program->channels.table == PlainTable());
  EXPECT_TRUE(BlankBelowBar());
}

INSTANTIATE_TEST_SUITE_P(GetConstants, GetCancelled, ::testing::ValuesIn(kListCancels),
                         [](const auto& test) { return std::string(test.param.name); });

struct NameCase {
  const char* reply;  // nullptr: the entry is left with Escape
  const char* name;
};

const NameCase kNames[] = {
    {"ABCDEFGHIJKL", "ABCDEFGH.CON"}, {"RIG.CON", "RIG.CON.CON"}, {"rig", "rig.CON"}, {"", ".CON"},
    {nullptr, "VTCONS.CON"},
};

using NameSetupFile = ConstantsTest;

TEST_F(NameSetupFile, KeepsEightCharactersAndAddsConWithoutReadingOrWriting) {
  PastWelcome();
  EXPECT_FALSE(Run());
  // The program's state stays when the script ends; each reply goes straight to the command.
  const std::set<std::string> before = dir.Names();
  for (const NameCase& test : kNames) {
    SCOPED_TRACE(test.reply == nullptr ? "(Escape)" : test.reply);
    program->channels.ConstantsFileName = "VTCONS.CON";
    if (test.reply == nullptr) {
      Operator().Type("LOST").Key(keys::Escape());
    } else {
      Answer(test.reply);
    }
    core::NameSetupFile(*program);
    EXPECT_EQ(Name(), test.name);
    EXPECT_EQ(dir.Names(), before);
    EXPECT_TRUE(program->channels.table == PlainTable());
  }
}

using ComputeConstantsMatrix = ConstantsTest;

TEST_F(ComputeConstantsMatrix, ResetsTheInputChannelsOnly) {
  WriteConstants("VTCONS.CON", NumberedTable());
  PastWelcome().Choose('J', 'c');
  Operator().Type("abc\n2.5\n");
  EXPECT_FALSE(Run());
  const channels::ChannelTable before = NumberedTable();
  for (int channel = 0; channel < channels::kChannelCount; ++channel) {
    SCOPED_TRACE(channel);
    const channels::ChannelRecord& row = program->channels.table[channel];
    channels::ChannelRecord expected = before[channel];
    if (channel < 64) {
      expected.OffsetVolts = 0.0F;
      expected.ScaleFactor = 2.5F;
      expected.PlotCenter = 0.0F;
      expected.PlotFullScale = 20.0F;
      expected.PlotColor = 0.0F;
    }
    EXPECT_TRUE(row == expected);
  }
  EXPECT_EQ(dir.Read("VTCONS.CON"), channels::ConstantsFileContent(before));
}

TEST_F(ComputeConstantsMatrix, AsksOnRowTenAndRedoesAReplyThatIsNoNumber) {
  PastWelcome().Choose('J', 'c');
  Operator().Type("abc\n");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Cells(10, 1, 28), "Enter ADC Scale Factor ? abc");
  EXPECT_EQ(Row(11), "Redo from start");
  EXPECT_EQ(Cells(12, 1, 25), "Enter ADC Scale Factor ? ");
  EXPECT_EQ(Scale(0), 0.0F);
}

}  // namespace
}  // namespace veltrane::testing
