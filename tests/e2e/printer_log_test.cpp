// SPDX-License-Identifier: MIT
// The printer log of Output/Lpt On/Off during a replay: an entry every printer interval, the
// listing every tenth, in the background; a failing printer switches the log off.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/printer_log.h"
#include "frontend_keys.h"
#include "program_fixture.h"

namespace veltrane::testing {
namespace {

class PrinterLog : public ProgramTest {
 public:
  PrinterLog() {
    Operator().SetIdleLimit(0);
    for (const char* name : {"VTCONS.CON", "920601.dat"}) {
      std::filesystem::copy_file(std::filesystem::path(VELTRANE_EXAMPLES) / name, dir / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    PastWelcome();
    Choose('W', 'l').Answer("60");
    Choose('o', 'l');
  }
};

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST_F(PrinterLog, PrintsTheLatestValuesEveryIntervalAndTheListingEveryTenth) {
  machine->SetPrinterDestination((dir / "lpt.txt").string());
  Choose('r', 's');
  Operator().Advance(10 * 60 + 5);
  EXPECT_FALSE(Run());
  program->printer_log.Drain();
  const std::string log = dir.Read("lpt.txt");
  EXPECT_EQ(Occurrences(log, "06-01-1992 "), 10U);
  EXPECT_EQ(log.substr(0, log.find("\r\n")), "06-01-1992 08:01:00  record 1");
  EXPECT_EQ(log.substr(log.find("\r\n 70 "), 23), "\r\n 70  0              .");
  EXPECT_EQ(Occurrences(log, "constants VTCONS.CON"), 1U);
  EXPECT_NE(log.find("06-01-1992 08:10:00  record 10  constants VTCONS.CON\r\n  0 TREF     "
                     "Reference junction temperature"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\r\nJoulesIn "), std::string::npos);
  for (std::size_t at = 0, end = 0; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2)
    EXPECT_LE(end - at, 80U) << log.substr(at, end - at);
}

TEST_F(PrinterLog, AFailingPrinterSwitchesTheLogOffWithItsAnswer) {
  machine->SetPrinterDestination("|echo out of paper >&2; exit 1");
  Choose('r', 's');
  Operator().Advance(2 * 60 + 5);
  EXPECT_FALSE(Run());
  program->printer_log.WaitForJob();
  core::RunPrinterLog(*program);
  EXPECT_EQ(program->settings.LptOn, 0);
  ASSERT_FALSE(Operator().Notices().empty());
  EXPECT_EQ(Operator().Notices().back().rfind("Lpt switched off; the printer (command echo out of "
                                              "paper >&2; exit 1) answered: out of paper",
                                              0),
            0U)
      << Operator().Notices().back();
}

// The job before fails while the next entry is added: its answer is still said, and the entry
// is dropped with it.
TEST(PrinterLogJobs, AFailureThatEndsAsTheNextEntryComesIsStillSaid) {
  const std::string failing = "|echo out of paper >&2; exit 1";
  core::PrinterLog log;
  log.Print(failing, "entry 1\r\n");
  EXPECT_EQ(log.Pump(), std::nullopt);
  log.WaitForJob();
  log.Print(failing, "entry 2\r\n");
  EXPECT_EQ(log.Pump(),
            "the printer (command echo out of paper >&2; exit 1) answered: out of paper");
  log.WaitForJob();
  EXPECT_EQ(log.Pump(), std::nullopt);
}

TEST_F(PrinterLog, ASlowPrinterNeverHoldsTheRun) {
  machine->SetPrinterDestination("|sleep 2; cat >> " + (dir / "lpt.txt").string());
  Choose('r', 's');
  Operator().Advance(6 * 60 + 5);
  EXPECT_FALSE(Run());
  EXPECT_EQ(program->settings.RecordNumber, 7) << "every record shown while the first job waits";
  program->printer_log.Drain();
  EXPECT_EQ(Occurrences(dir.Read("lpt.txt"), "  record "), 6U)
      << "the entries due meanwhile follow the first";
}

// The entries that waited behind a slow job follow it as soon as it ends, though the program is
// at the menu by then and nothing else happens.
TEST_F(PrinterLog, TheEntriesBehindASlowJobAreSentAtTheMenuToo) {
  machine->SetPrinterDestination("|sleep 1; cat >> " + (dir / "lpt.txt").string());
  Choose('r', 's');
  Operator().Advance(3 * 60 + 5).Key(keys::Escape());
  EXPECT_FALSE(Run());
  ASSERT_EQ(machine->Screen().CurrentMode(), screen::Mode::Text25) << "at the menu";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Occurrences(dir.Read("lpt.txt"), "  record ") < 3 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Occurrences(dir.Read("lpt.txt"), "  record "), 3U);
}

}  // namespace
}  // namespace veltrane::testing
