// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include <string>

#include "core/run_control.h"
#include "core/run_notices.h"
#include "frontend_keys.h"
#include "program_fixture.h"
#include "records/data_record.h"

namespace veltrane::testing {
namespace {

// Fixture for replays: recording is not enabled, so a run reads its data file. Tests write the
// file, queue the operator's keys, call Run() and then look at the settings, the channels and the
// screen.
class RunControl : public ProgramTest {
 protected:
  // A script that ends inside the replay ends the test there, not a day of records later.
  RunControl() { Operator().SetIdleLimit(0); }

  // A data file of records whose count 16 is the record's number and whose run clock is `clock`
  // plus `step` a record.
  void WriteDataFile(const std::string& name, int records, std::int32_t clock = 60,
                     std::int32_t step = 60) {
    // Builds the file in memory with the program's own encoder, so that its layout cannot drift
    // from what the replay decodes.
    std::string bytes;
    for (int n = 1; n <= records; ++n) {
      records::DataRecord record;
      record.date = "06-01-1992";
      record.time = "08:00:00";
      record.comment = "record " + std::to_string(n);
      // By default records 1, 2 and 3 carry 60, 120 and 180 s. A file of one record never adds the
      // step, which is what lets a test start at INT32_MAX; a second record there would overflow
      // this sum.
      record.ElapsedSeconds = clock + step * (n - 1);
      record.GasValue = 5.0F;
      // The stored count is a hundred times the number, so a reading of 200 means record 2 was
      // shown. It fits 16 bits up to record 327.
      record.counts[16] = static_cast<std::int16_t>(n * 100);
      const auto encoded = records::EncodeDataRecord(record);
      bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    }
    dir.Write(name, bytes);
  }
  // Output/Floppy On/Off answered with a file specification.
  void FloppyOn(const std::string& spec) {
    Choose('o', 'f');
    Answer(spec);
  }
  // Waits `seconds` of the replay, then leaves it with Escape.
  void Replay(double seconds) { Operator().Advance(seconds).Key(keys::Escape()); }

  // The number of the record to be read next: 1 before a run, 4 after three records.
  std::int64_t RecordNumber() const { return program->settings.RecordNumber; }
  // The reading of the record shown last, which tells which one it was.
  float Count16() const { return program->channels.table[16].CurrentReading; }
};

// The wait of 305 s covers five display steps. Three find a record and two find none, yet all five
// count, which leaves the number at 6.
TEST_F(RunControl, AFileOfThreeRecordsReplaysPastItsEndAsZeroRecords) {
  WriteDataFile("RUN1.DAT", 3);
  PastWelcome();
  FloppyOn("RUN1");
  Choose('r', 'c');
  Replay(5 * 60 + 5);
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.DataFileName, "RUN1.DAT");
  EXPECT_EQ(RecordNumber(), 6);
  EXPECT_EQ(Count16(), 0.0F) << "records 4 and 5 read as zero bytes";
  EXPECT_EQ(program->settings.ElapsedSeconds % 10, 0);
}

TEST_F(RunControl, EachDueDisplayReadsTheNextRecordAndShowsIt) {
  WriteDataFile("RUN1.DAT", 3);
  PastWelcome();
  FloppyOn("RUN1");
  Choose('r', 'c');
  // Steps fall at 60 and 120 s, so record 2 is on the screen when the keys run out. Without an
  // Escape the run display stays up for the checks below.
  Operator().Advance(125);  // two display steps, then the script ends inside the replay
  EXPECT_FALSE(Run());
  EXPECT_EQ(RecordNumber(), 3);
  EXPECT_EQ(Count16(), 200.0F);
  // The trailing blank is part of the check: the comment field is padded, and "record 2 " cannot
  // match a record 20.
  EXPECT_EQ(program->settings.CommentText.substr(0, 9), "record 2 ");
  EXPECT_EQ(machine->Screen().CurrentMode(), screen::Mode::GraphicsColor);
  EXPECT_EQ(Row(17).substr(0, 9), "16 N16   ");
}

TEST_F(RunControl, StartRunAfterEndRunGoesOnFromTheNextRecord) {
  // Start Run opens the file named for the day, and the simulated clock stands at 1 June 1992.
  // That is why no Floppy On/Off is needed here.
  WriteDataFile("920601.dat", 5);
  PastWelcome();
  Choose('r', 's');
  Replay(65);
  Choose('r', 'e');
  // End Run closes the file but keeps the record number. The second run therefore shows record 2,
  // count 200, and not record 1 again.
  Choose('r', 's');
  Replay(60);
  EXPECT_FALSE(Run());
  EXPECT_EQ(RecordNumber(), 3);
  EXPECT_EQ(Count16(), 200.0F);
}

TEST_F(RunControl, ARunClockOffTheTenSecondGridStopsTheReplay) {
  // The replay takes its clock from the record, so after record 1 it stands at 63 s and no longer
  // on a multiple of ten. Ten minutes would otherwise show ten records, since those past the end
  // count too.
  WriteDataFile("RUN1.DAT", 3, 63);
  PastWelcome();
  FloppyOn("RUN1");
  Choose('r', 'c');
  Replay(10 * 60);
  EXPECT_FALSE(Run());
  EXPECT_EQ(RecordNumber(), 2) << "after the first record the clock is off the grid";
}

TEST_F(RunControl, WithTheDisplaySwitchedOffNothingIsRead) {
  WriteDataFile("RUN1.DAT", 3);
  PastWelcome();
  FloppyOn("RUN1");
  // Records are read for the display step, so with the display off ten minutes of replay leave the
  // number at 1.
  Choose('o', 'd');
  Choose('r', 'c');
  Replay(10 * 60);
  EXPECT_FALSE(Run());
  EXPECT_EQ(RecordNumber(), 1);
}

TEST_F(RunControl, OnlyEscapeAndF9LeaveTheReplay) {
  WriteDataFile("RUN1.DAT", 3);
  PastWelcome();
  FloppyOn("RUN1");
  Choose('r', 'c');
  // The three keys come at 5 s and the wait then goes on to 65 s. Record 1 is read at 60 s only if
  // none of them ended the replay.
  Operator().Advance(5).Key(keys::Char('x')).Key(keys::Enter()).Key(keys::Alt('r')).Advance(60);
  EXPECT_FALSE(Run());
  EXPECT_EQ(machine->Screen().CurrentMode(), screen::Mode::GraphicsColor) << "still replaying";
  EXPECT_EQ(RecordNumber(), 2);
}

TEST_F(RunControl, F9LeavesTheReplayForTheMenu) {
  WriteDataFile("RUN1.DAT", 3);
  PastWelcome();
  FloppyOn("RUN1");
  Choose('r', 'c');
  // F9 comes before the first step at 60 s, so this stop does not depend on a record having been
  // read.
  Operator().Advance(5).Key(keys::F9()).Advance(1);
  EXPECT_FALSE(Run());
  EXPECT_EQ(machine->Screen().CurrentMode(), screen::Mode::Text25);
  EXPECT_EQ(program->settings.StopRequested, 1);
}

TEST_F(RunControl, StartRunWhileTheFloppyFileIsOpenShowsFileAlreadyOpen) {
  WriteDataFile("RUN1.DAT", 3);
  PastWelcome();
  FloppyOn("RUN1");
  // Start Run wants to open the day's file while RUN1.DAT still holds the one data file number, so
  // it ends in an alert on the text screen instead of a run.
  Choose('r', 's');
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("File already open"), std::string::npos);
  EXPECT_EQ(machine->Screen().CurrentMode(), screen::Mode::Text25);
}

TEST_F(RunControl, AReplayWithNoDataFileOpenShowsItsErrorAndGoesOn) {
  PastWelcome();
  Choose('r', 'c');
  // Continue starts without a file and the error comes with the first read, at 60 s, so the wait
  // has to pass that step.
  Operator().Advance(65);
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("Bad file name or number"), std::string::npos);
  // A second Run() carries on from where the first script ended. Enter dismisses the alert, and
  // the menu choice after it needs a program that is still taking keys.
  Operator().Key(keys::Enter());
  Choose('w', 'l');
  Answer("400");
  EXPECT_FALSE(Run());
}

TEST_F(RunControl, SwitchingTheFloppyOffEmptiesTheFileName) {
  WriteDataFile("RUN1.DAT", 1);
  PastWelcome();
  FloppyOn("RUN1");
  // With the floppy on, the same command switches it off and asks for no name. Alt+O then opens
  // the menu again, since the label read below is on the screen only while it is down.
  Choose('o', 'f');
  Operator().Key(keys::Alt('o'));
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.FloppyOn, 0);
  EXPECT_EQ(program->settings.DataFileName, "");
  const std::string text = ScreenText();
  const auto label = text.find("Floppy On/Off = ");
  ASSERT_NE(label, std::string::npos);
  // The label is 16 characters long. The text taken runs from its end to the menu's right border,
  // and must be blank.
  const std::string after = text.substr(label + 16, text.find("\u2502", label) - label - 16);
  EXPECT_EQ(after.find_first_not_of(' '), std::string::npos)
      << "no file name after the label: " << after;
}

TEST_F(RunControl, ChangeDiskOpensTheNewFileOnDriveAAfterY) {
  WriteDataFile("RUN7.DAT", 2);
  PastWelcome();
  Choose('r', 'd');
  Answer("RUN7");
  // "n" refuses the name and brings the name question back; cancelling that with Escape keeps the
  // name typed before, and the next "y" accepts it.
  Answer("n");
  Operator().Key(keys::Escape());  // the name question cancelled: the name stays A:RUN7.DAT
  Answer("y");
  Operator().Type("\n");
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.DataFileName, "A:RUN7.DAT");
  // Number 1 is the data file's throughout these tests.
  EXPECT_TRUE(machine->Files().IsOpen(1));
  EXPECT_EQ(RecordNumber(), 1);
}

// The alert says why nothing is open and how to open a file; the menu shows no name, and the
// Continue that follows says the same.
TEST_F(RunControl, ARefusedChangeDiskLeavesNoFileOpenAndSaysHowToOpenOne) {
  // A directory by the data file's name cannot be opened for writing by any user, root included,
  // so the refusal does not depend on who runs the test.
  std::filesystem::create_directory(dir / "PART.DAT");
  PastWelcome();
  Choose('r', 'd');
  Answer("PART");
  Answer("y");
  Operator().Type("\n");
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("PART.DAT: is a directory; no data file is open:"), std::string::npos)
      << ScreenText();
  EXPECT_EQ(program->settings.FloppyOn, 0);
  EXPECT_EQ(program->settings.DataFileName, "");
  EXPECT_FALSE(machine->Files().IsOpen(1));
  Operator().Key(keys::Enter());
  Choose('r', 'c');
  // The missing file is noticed at the first display step, 60 s into the run, and not when
  // Continue is chosen.
  Operator().Advance(65);
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("Bad file name or number: no data file is open:"), std::string::npos)
      << ScreenText();
  EXPECT_NE(ScreenText().find("Output/Floppy On/Off or Run/Start Run opens one"), std::string::npos)
      << ScreenText();
}

TEST_F(RunControl, AMissingDiskIsReportedAndTheFloppyStaysOff) {
  // The drive letter is mapped to a directory that does not exist, which is how an empty drive
  // looks to the program.
  drives.Map('Q', dir / "no-such-drive");
  PastWelcome();
  FloppyOn("Q:RUN1");
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("Disk not ready"), std::string::npos);
  EXPECT_EQ(program->settings.FloppyOn, 0);
  EXPECT_FALSE(machine->Files().IsOpen(1));
}

// A named pipe would hold the open until a writer came, and Escape could not end the wait.
TEST_F(RunControl, AFloppyFileThatIsAPipeIsRefusedAtOnce) {
  // ASSERT, since without the pipe the name would be a new ordinary file and the test would check
  // nothing.
  ASSERT_EQ(::mkfifo((dir / "FIFO.DAT").c_str(), 0600), 0);
  PastWelcome();
  FloppyOn("FIFO");
  EXPECT_FALSE(Run());
  EXPECT_NE(Row(10).find("FIFO.DAT: not an ordinary file but a named pipe"), std::string::npos)
      << ScreenText();
  EXPECT_EQ(program->settings.FloppyOn, 0);
  EXPECT_FALSE(machine->Files().IsOpen(1));
}

// The names typed for the data file stay on their drive, and lose the blanks DOS never kept.
TEST_F(RunControl, TypedDataFileNamesStayOnTheirDrive) {
  // The drive lies two directories down, so a name that climbed two levels would land in the
  // test's own directory, where the listing below would show it.
  std::filesystem::create_directories(dir / "up" / "floppy");
  drives.Map('A', dir / "up" / "floppy");
  PastWelcome();
  Choose('r', 'd');
  Answer("..\\..\\ESCAPED");
  Answer("y");
  Operator().Type("\n");
  FloppyOn(" RUN9");
  EXPECT_FALSE(Run());
  // A set, because the directory walk gives its entries in no fixed order. Comparing the whole
  // listing also catches a file made anywhere else under the test's directory.
  std::set<std::filesystem::path> made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
    made.insert(std::filesystem::relative(entry.path(), dir.Path()));
  EXPECT_EQ(made, (std::set<std::filesystem::path>{"VTCONS.CON", "RUN9.DAT", "up", "up/floppy",
                                                   "up/floppy/ESCAPED.DAT"}));
}

// The runtime's 32-bit run clock overflows instead of wrapping: the replay stops with the alert,
// and the record and the clock stay as they were.
TEST_F(RunControl, ARunClockAtItsTopStopsTheReplayWithOverflow) {
  // Record 1 is read and shown and sets the clock to 2147483647, so the next addition to it cannot
  // be held in 32 bits.
  WriteDataFile("RUN1.DAT", 1, INT32_MAX);
  PastWelcome();
  FloppyOn("RUN1");
  Choose('r', 'c');
  Operator().Advance(120);
  EXPECT_FALSE(Run());
  EXPECT_NE(Row(10).find("Overflow"), std::string::npos) << ScreenText();
  EXPECT_EQ(machine->Screen().CurrentMode(), screen::Mode::Text25);
  EXPECT_EQ(program->settings.StopRequested, 1);
  EXPECT_EQ(program->settings.ElapsedSeconds, INT32_MAX);
  // The overflow comes after record 1 was taken: the number already points to 2 and the reading is
  // still that record's 100.
  EXPECT_EQ(RecordNumber(), 2);
  EXPECT_EQ(Count16(), 100.0F);
  // Reported once: the menu goes on without another alert until the run is continued.
  Operator().Key(keys::Enter()).Advance(120);
  // The second Run() goes on from the alert. Two more minutes at the menu would bring it back if
  // the clock were still being advanced there.
  EXPECT_FALSE(Run());
  EXPECT_EQ(ScreenText().find("Overflow"), std::string::npos) << ScreenText();
}

// A hand-edited colour too large for a colour number: the alert says where it is.
TEST_F(RunControl, APlotColourTooLargeIsAnOverflowNamingTheFileAndTheChannel) {
  // The table must be on disk before Run(), because the program loads VTCONS.CON as it starts.
  // Channel 13 alone is given the colour, so the alert has one channel to name.
  channels::ChannelTable table = PlainTable();
  table[13].PlotColor = 1e9F;
  WriteConstants("VTCONS.CON", table);
  WriteDataFile("RUN1.DAT", 2);
  PastWelcome();
  FloppyOn("RUN1");
  Choose('r', 'c');
  Operator().Advance(120);
  EXPECT_FALSE(Run());
  EXPECT_NE(ScreenText().find("VTCONS.CON: channel 13: plot colour 1E+09:"), std::string::npos)
      << ScreenText();
}

TEST_F(RunControl, RecordNumbersCountPast32767) {
  WriteDataFile("RUN1.DAT", 1);
  PastWelcome();
  FloppyOn("RUN1");
  // This Run() only brings the program up and opens the file; its script ends at the menu. The
  // test then sets the state by hand, as a replay up to this record would take 32767 minutes.
  Operator().Advance(1);
  EXPECT_FALSE(Run());
  program->settings.RecordNumber = 32767;
  // Marks a display as due, so that a single ScanStep reads one record. A 16-bit number would turn
  // 32767 + 1 into -32768.
  program->settings.DisplayDue = 1;
  core::ScanStep(*program);
  EXPECT_EQ(RecordNumber(), 32768);
}

// One typed name with the file name and the on/off state it should leave behind.
struct FloppyCase {
  const char* reply;
  const char* data_file;
  int floppy_on;
};

// Takes the replay fixture's helpers and adds the parameter, so each case runs on a program of its
// own.
class FloppyReplies : public RunControl, public ::testing::WithParamInterface<FloppyCase> {};

TEST_P(FloppyReplies, KeepOnlyTheBaseNameOrAreRefused) {
  PastWelcome();
  FloppyOn(GetParam().reply);
  Operator().Key(keys::Enter());  // dismisses the refusal alert when there is one
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.DataFileName, GetParam().data_file);
  EXPECT_EQ(program->settings.FloppyOn, GetParam().floppy_on);
  // The file is open exactly when the setting says so: a refused name must not leave one open
  // behind a floppy shown as off.
  EXPECT_EQ(machine->Files().IsOpen(1), GetParam().floppy_on == 1);
}

// The drive and the letters' case are kept, while a typed extension gives way to .DAT. DATAFILE1
// has nine characters, one more than a DOS base name may have, and is refused.
INSTANTIATE_TEST_SUITE_P(Replies, FloppyReplies,
                         ::testing::Values(FloppyCase{"A:RUN1.XYZ", "A:RUN1.DAT", 1},
                                           FloppyCase{"run2", "run2.DAT", 1},
                                           FloppyCase{"DATAFILE1", "", 0}, FloppyCase{"", "", 0}));

}  // namespace
}  // namespace veltrane::testing

namespace veltrane::testing {
namespace {

using Notices = std::vector<std::string>;

// Checks what the operator is told: notices, collected in order, and the status line, which is
// replaced as the run goes on.
class NoticeLine : public RunControl {
 protected:
  const Notices& Told() const { return front_end.Notices(); }
  // Counts exact matches, so a test can tell a notice given once from one repeated at every
  // record.
  std::size_t Count(const std::string& notice) const {
    return static_cast<std::size_t>(std::count(Told().begin(), Told().end(), notice));
  }
};

TEST_F(NoticeLine, TellsTheLoadAtStartAndHintsAtTheKeys) {
  PastWelcome();
  EXPECT_FALSE(Run());
  EXPECT_EQ(Told(), Notices{"loaded VTCONS.CON"});
  EXPECT_EQ(front_end.StatusText(), "VTCONS.CON   " + std::string(core::kKeyHint));
}

TEST_F(NoticeLine, ARunShowsItsFileRecordAndConstantsAndTellsOnceOfThePastTheEnd) {
  WriteDataFile("RUN1.DAT", 3);
  PastWelcome();
  FloppyOn("RUN1");
  Choose('r', 'c');
  // Six steps, at 60 to 360 s: three records of the file and three past its end. The notice of the
  // end must come once, not for each of records 4, 5 and 6.
  Replay(6 * 60 + 5);
  EXPECT_FALSE(Run());
  // Every status line shown is kept here, which allows a look at the one for record 2 after later
  // ones have replaced it.
  const Notices& shown = front_end.Statuses();
  EXPECT_NE(
      std::find(shown.begin(), shown.end(),
                "RUN1.DAT  record 2 of 3  06-01-1992 08:00:00  record 2  constants VTCONS.CON"),
      shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "RUN1.DAT  past its last record (3): the values are zeros  constants "
                      "VTCONS.CON"),
            shown.end());
  EXPECT_EQ(Count("RUN1.DAT: past its last record (3); values read as zero"), 1U) << "once";
  EXPECT_EQ(front_end.StatusText(), "VTCONS.CON   " + std::string(core::kKeyHint))
      << "the run display has gone";
  EXPECT_EQ(Told().back(), "run stopped at record 6 of 3; Continue goes on with the next");
}

TEST_F(NoticeLine, TellsOfAnEmptyFileMadeForANameThatWasNotThere) {
  PastWelcome();
  FloppyOn("RUN9");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Count("RUN9.DAT did not exist; an empty file was made"), 1U);
  EXPECT_TRUE(std::filesystem::exists(dir / "RUN9.DAT"));
}

TEST_F(NoticeLine, SaysItOpenedAFileThatWasThereAndClosedIt) {
  WriteDataFile("RUN2.DAT", 1);
  PastWelcome();
  FloppyOn("RUN2");
  Choose('r', 'c');
  Replay(65);
  Choose('r', 'e');
  EXPECT_FALSE(Run());
  // The whole list is compared, so an extra notice or another order fails as well. With a single
  // record the text says "1 record".
  EXPECT_EQ(Told(), (Notices{"loaded VTCONS.CON", "opened RUN2.DAT (1 record)",
                             "run stopped at record 1 of 1; Continue goes on with the next",
                             "run ended; RUN2.DAT closed at record 1"}));
}

// Its energies are reckoned with the display interval, not with the file's own step.
TEST_F(NoticeLine, SaysWhenTheFilesRecordsAreNotADisplayIntervalApart) {
  // The records lie at 10, 20 and 30 s, so their step of 10 s differs from the display interval of
  // 60 s.
  WriteDataFile("RUN2.DAT", 3, 10, 10);
  PastWelcome();
  FloppyOn("RUN2");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Count("opened RUN2.DAT (3 records, 10 s apart; the display interval is 60 s)"), 1U);
}

// A text file copied to a .DAT name is no data file; its size says so.
TEST_F(NoticeLine, WarnsOfAFileThatIsNotAWholeNumberOfRecords) {
  // 2 * 270 + 100 = 640 bytes. A replay opens such a file and counts the part left over as a third
  // record; a program that is recording refuses it instead.
  dir.Write("README.DAT", std::string(2 * records::kDataRecordLength + 100, 'x'));
  PastWelcome();
  FloppyOn("README");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Count("opened README.DAT (3 records; 640 bytes is not a whole number of 270-byte "
                  "records; the last record is read with zeros)"),
            1U);
}

TEST_F(NoticeLine, TellsOfSavesAndLoads) {
  PastWelcome();
  Choose('c', 's');
  Answer("MYRIG");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Told().back(), "saved MYRIG.CON");
}

TEST_F(RunControl, ChangeDiskAsksForTheReplacedDiskOnRow42) {
  PastWelcome();
  Choose('r', 'd');
  Answer("RUN3");
  Answer("Y");
  EXPECT_FALSE(Run());  // waiting for Enter after the disk was replaced
  EXPECT_EQ(Row(42), "Hit enter after replacing disk?") << ScreenText();
  EXPECT_EQ(machine->Screen().CursorRow(), 42);
  // The question is 31 characters long, so the cursor waits one blank after it, in column 33.
  EXPECT_EQ(machine->Screen().CursorColumn(), 33);
}

}  // namespace
}  // namespace veltrane::testing
