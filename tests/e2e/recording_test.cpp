// SPDX-License-Identifier: MIT
// Recording a run on the simulated board, through the whole program: the file holds what was
// shown, grows only by whole records, is synced on its schedule, keeps to the file's mode and goes
// on in a second file after Change DisK.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data_tool/replay_command.h"
#include "board/ports/simulated_board.h"
#include "core/program.h"
#include "core/start_up.h"
#include "frontend_keys.h"
#include "platform/format/number_text.h"
#include "platform/picture/pc_fonts.h"
#include "platform/picture/png_file.h"
#include "platform/picture/screen_picture.h"
#include "program_fixture.h"
#include "records/data_record.h"
#include "support/data_records.h"
#include "support/string_output.h"
#include "support/text_lines.h"

namespace veltrane::testing {
namespace {

// 270 bytes, so the file sizes below are multiples of it: three records are 810 bytes, and 640
// bytes is two records and 100 bytes over.
constexpr std::size_t kRecordLength = records::kDataRecordLength;

class Recording : public ProgramTest {
 public:
  // Recording has to be enabled before Run(); without it the same menu commands replay the data
  // file instead of writing it, as SecondProgram does below. The constants file is copied over
  // whatever the fixture left under that name.
  Recording() {
    Operator().SetIdleLimit(0);
    program->recording.Enable();
    std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / "VTCONS.CON",
                               dir / "VTCONS.CON",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Fewer samples than the start value keep the port trace of a long run small.
  Recording& Samples(int samples) {
    // These helpers queue keys for the script and nothing happens until Run(), so they go after
    // PastWelcome() and in the order the operator would type.
    Choose('W', 'n').Answer(std::to_string(samples));
    return *this;
  }
  // The seconds between syncs of the data file, not between records: every display step still
  // writes its record.
  Recording& DiskWrite(int seconds) {
    Choose('W', 'w').Answer(std::to_string(seconds));
    return *this;
  }
  Recording& FloppyOn(const std::string& spec) {
    Choose('o', 'f').Answer(spec);
    return *this;
  }
  // `records` display steps of the run, then Escape.
  Recording& Record(int records) {
    // The 5 s over let the last step finish without reaching the next: Record(2) waits 125 s, past
    // the steps at 60 and 120 s and short of the one at 180 s.
    Operator().Advance(records * 60.0 + 5).Key(keys::Escape());
    return *this;
  }
  std::vector<records::DataRecord> FileRecords(const std::string& name) const {
    return RecordsOf(dir.Read(name));
  }
};

// The program again, on a board and clock of its own, replaying what was recorded.
struct SecondProgram {
  // The order of the members matters: they are built from top to bottom, and the board and the
  // machine take the clock of the front end above them, the program the machine.
  frontend::headless::HeadlessFrontEnd front_end;
  board::ports::SimulatedBoard board{front_end.Clock()};
  files::DriveMap drives;
  machine::Machine machine{front_end, front_end.Clock(), board, drives};
  core::Program program{machine};

  void Run() {
    try {
      // The script runs out while the program is still in its run display, which surfaces as this
      // exception. Catching it here leaves the screen and the settings as they last stood, ready
      // to compare.
      core::RunProgram(program);
    } catch (const frontend::headless::ScriptExhausted&) {
    }
  }
};

// Gives the first place where two screens differ, or an empty string when they agree, so a failed
// test names the cell or pixel. Modes are compared first because the rows walked are those of `a`.
// Cells count from 1, pixels from 0.
std::string FirstDifference(const screen::Screen& a, const screen::Screen& b) {
  if (a.CurrentMode() != b.CurrentMode()) return "the screen modes differ";
  for (int row = 1; row <= a.Rows(); ++row) {
    for (int column = 1; column <= screen::kColumns; ++column) {
      if (!(a.CellAt(row, column) == b.CellAt(row, column)))
        return "cell " + std::to_string(row) + "," + std::to_string(column);
    }
  }
  for (int y = 0; y < screen::kPixelHeight; ++y) {
    for (int x = 0; x < screen::kPixelWidth; ++x) {
      if (a.PixelAt(x, y) != b.PixelAt(x, y))
        return "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

TEST_F(Recording, ARecordedRunReplaysToTheSameValuesAndPixels) {
  // Four hours of run: 240 steps of 60 s, the last at 14400 s.
  constexpr int kRecords = 240;
  PastWelcome();
  Samples(2);
  Choose('r', 's');
  Operator().Advance(kRecords * 60.0 + 5);  // ends in the run display, as the replay below
  // Run() is false when the script ends before the program does; leaving through the menu's exit
  // makes it true.
  EXPECT_FALSE(Run());
  // RecordNumber names the next record, not the last one written, hence 241 after 240 records.
  ASSERT_EQ(program->settings.RecordNumber, kRecords + 1);
  const std::vector<records::DataRecord> recorded = FileRecords("920601.dat");
  ASSERT_EQ(recorded.size(), static_cast<std::size_t>(kRecords));
  EXPECT_EQ(dir.Read("920601.dat").size(), kRecords * kRecordLength);
  // The first record is taken one display interval into the run; there is none at 0 s.
  EXPECT_EQ(recorded.front().ElapsedSeconds, 60);
  EXPECT_EQ(recorded.back().ElapsedSeconds, 60 * kRecords);
  EXPECT_EQ(recorded.front().date, "06-01-1992");
  EXPECT_EQ(recorded.front().time, "08:01:00");
  EXPECT_EQ(recorded.back().GasValue, 5.0F);
  EXPECT_NE(recorded.back().counts[16], 0) << "the heater's current is measured";

  // The program replays the file as it was shown while it was recorded.
  SecondProgram replay;
  // Recording is not enabled on this program, so Start Run reads the day's file from record 1. The
  // wait is the same as above, so both programs stop 5 s after record 240 with the run display
  // still up.
  replay.front_end.SetIdleLimit(0);
  replay.front_end.Key(keys::Enter());
  replay.front_end.Key(keys::Alt('r')).Key(keys::Char('s'));
  replay.front_end.Advance(kRecords * 60.0 + 5);
  replay.Run();
  ASSERT_EQ(replay.program.settings.RecordNumber, kRecords + 1);
  EXPECT_EQ(FirstDifference(machine->Screen(), replay.machine.Screen()), "");
  for (int channel = 0; channel < 72; ++channel) {
    EXPECT_EQ(replay.program.channels.history.At(channel, 0),
              program->channels.history.At(channel, 0))
        << "channel " << channel;
  }

  // And so does the batch tool, values and picture.
  app::ReplayOptions options;
  options.data_file = (dir / "920601.dat").string();
  options.constants_file = (dir / "VTCONS.CON").string();
  options.csv_file = (dir / "out.csv").string();
  options.png_file = (dir / "out.png").string();
  options.screen_text = true;
  StringOutput screen_text;
  app::ReplayDataFile(options, screen_text);
  EXPECT_EQ(screen_text.text, screen::ScreenText(machine->Screen()));
  const std::vector<std::string> row = LastCsvRow(dir.Read("out.csv"));
  // Six leading columns, the 72 channels at indexes 6 to 77, then three more, the first of which,
  // at 78, is checked against JoulesIn.
  ASSERT_EQ(row.size(), 6U + 72U + 3U);
  EXPECT_EQ(row[0], std::to_string(kRecords));
  for (int channel = 0; channel < 72; ++channel) {
    // Compared as text in the same shortest form, so there is no tolerance: a value that differs
    // enough to print differently fails.
    EXPECT_EQ(row[6U + static_cast<std::size_t>(channel)],
              format::ShortestText(program->channels.history.At(channel, 0)))
        << "channel " << channel;
  }
  EXPECT_EQ(row[78], format::ShortestText(program->scan.JoulesIn));
  picture::WritePng(picture::RenderScreen(machine->Screen(), picture::LoadPcFonts()),
                    dir / "shown.png");
  // Whole files are compared byte for byte. EXPECT_TRUE keeps a failure from printing both PNG
  // files into the test's output.
  EXPECT_TRUE(dir.Read("shown.png") == dir.Read("out.png"))
      << "the batch's picture is the screen the recording showed";
}

TEST_F(Recording, AppendsAfterTheRecordsAFileHoldsAndTellsWhatIsSynced) {
  PastWelcome();
  FloppyOn("RUN1");
  Samples(1).DiskWrite(300);
  Choose('r', 'c');
  // Records fall at 60, 120 and so on to 420 s. The one at 300 s is the first to reach the sync
  // interval, so five are synced; the two after it wait for the next sync.
  Operator().Advance(7 * 60 + 5);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Operator().StatusText(),
            "recording RUN1.DAT  7 records written, 5 synced  constants VTCONS.CON")
      << "synced at the first record 300 s after the opening, not since";
  EXPECT_EQ(FileRecords("RUN1.DAT").size(), 7U) << "written, if not yet synced";
}

TEST_F(Recording, GoesOnAfterTheLastWholeRecordOfAnEarlierRun) {
  // Filler bytes stand for the earlier run: a whole number of records is all that is needed to
  // append, and the filler shows later whether they were touched.
  dir.Write("RUN1.DAT", std::string(3 * kRecordLength, '\x01'));
  PastWelcome();
  FloppyOn("RUN1");
  Samples(1);
  Choose('r', 'c');
  Record(2);
  Choose('r', 'e');
  EXPECT_FALSE(Run());
  const std::string bytes = dir.Read("RUN1.DAT");
  ASSERT_EQ(bytes.size(), 5 * kRecordLength);
  EXPECT_EQ(bytes.substr(0, 3 * kRecordLength), std::string(3 * kRecordLength, '\x01'));
  // Index 3 is record 4, the first new one. Its clock is 60 because the run clock starts afresh
  // with this program, whatever the file held.
  EXPECT_EQ(RecordsOf(bytes)[3].ElapsedSeconds, 60);
  EXPECT_EQ(program->settings.RecordNumber, 6) << "the replay showed records 4 and 5";
}

TEST_F(Recording, RefusesAFileThatEndsInsideARecordAndLeavesItAsItIs) {
  const std::string partial(2 * kRecordLength + 100, '\x02');
  dir.Write("RUN1.DAT", partial);
  PastWelcome();
  FloppyOn("RUN1");
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("RUN1.DAT: holds 640 bytes, not a whole number of 270-byte"),
            std::string::npos)
      << ScreenText();
  EXPECT_EQ(dir.Read("RUN1.DAT"), partial);
  EXPECT_EQ(program->settings.FloppyOn, 0);
  EXPECT_FALSE(machine->Files().IsOpen(1));
}

// Root may write any file; the recording keeps to the file's mode all the same, as for a user.
TEST_F(Recording, AFileNobodyMayWriteIsRefusedAsItIsForAUser) {
  dir.Write("RUN1.DAT", std::string(2 * kRecordLength, '\x03'));
  // Read bits for all and no write bit, so the refusal must come from the mode and not from who
  // runs the test.
  std::filesystem::permissions(dir / "RUN1.DAT", std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::others_read);
  PastWelcome();
  FloppyOn("RUN1");
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("RUN1.DAT: Permission denied"), std::string::npos) << ScreenText();
  EXPECT_EQ(dir.Read("RUN1.DAT"), std::string(2 * kRecordLength, '\x03'));
  EXPECT_FALSE(machine->Files().IsOpen(1));
}

TEST_F(Recording, ChangeDiskGoesOnRecordingIntoTheNewFileFromItsFirstRecord) {
  PastWelcome();
  FloppyOn("RUN1");
  // An interval longer than the whole run, so no sync falls due by schedule and the status line
  // can be expected to say 0 synced.
  Samples(1).DiskWrite(3000);
  Choose('r', 'c');
  Record(3);
  // Change DisK asks for the name, then for a Y, then for Enter once the disk is replaced. The run
  // stays stopped until Continue.
  Choose('r', 'd').Answer("RUN2").Answer("Y");
  Operator().Key(keys::Enter());
  Choose('r', 'c');
  Operator().Advance(4 * 60 + 5);
  EXPECT_FALSE(Run());
  const auto first = FileRecords("RUN1.DAT");
  const auto second = FileRecords("RUN2.DAT");
  ASSERT_EQ(first.size(), 3U);
  ASSERT_EQ(second.size(), 4U);
  // RUN1 took the steps at 60, 120 and 180 s, so RUN2 begins with the one at 240 s, while its
  // record numbers start again from 1.
  EXPECT_EQ(second.front().ElapsedSeconds, 4 * 60) << "the run clock goes on";
  EXPECT_EQ(program->settings.DataFileName, "A:RUN2.DAT");
  EXPECT_EQ(program->settings.RecordNumber, 5);
  // rfind with position 0 tests only how the line begins; what follows the counts is left open.
  EXPECT_EQ(Operator().StatusText().rfind("recording A:RUN2.DAT  4 records written, 0 synced", 0),
            0U)
      << Operator().StatusText();
}

}  // namespace
}  // namespace veltrane::testing
