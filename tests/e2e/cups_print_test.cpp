// SPDX-License-Identifier: MIT
// Jobs/PrintMuxLabels through the whole program to a real CUPS scheduler (a private one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "frontend_keys.h"
#include "program_fixture.h"
#include "support/private_cups.h"

namespace veltrane::testing {
namespace {

constexpr char kQueue[] = "veltrane-test";

class CupsPrint : public ProgramTest {
 protected:
  void SetUp() override {
    if (const auto reason = PrivateCups::Unavailable()) GTEST_SKIP() << *reason;
    cups_ = std::make_unique<PrivateCups>(kQueue);
  }

  std::unique_ptr<PrivateCups> cups_;
};

std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

// The list as it reaches the printer for the plain table: the number with its blanks, the short
// name from column 5, the long name from column 15; numbers of three digits fill columns 1 to 5,
// so their names go to the next line.
std::string ExpectedList(const std::string& long_name_1) {
  std::string list;
  for (int entry = 0; entry < 128; ++entry) {
    const std::string number = " " + std::to_string(entry) + " ";
    const std::string long_name = entry == 1 ? long_name_1 : "Channel " + std::to_string(entry);
    const std::string names = Padded("N" + std::to_string(entry), 10) + long_name + "\r\n";
    list += number.size() < 5 ? Padded(number, 4) : number + "\r\n    ";
    list += names;
  }
  return list;
}

TEST_F(CupsPrint, TheWholeListReachesANamedQueueWithItsTitle) {
  channels::ChannelTable table = PlainTable();
  table[1].LongSymbolName =
      "Cell \xF8"
      "C";  // the code page's degree sign
  WriteConstants("VTCONS.CON", table);
  machine->SetPrinterDestination(std::string("cups:") + kQueue);
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  const auto job = cups_->Job(1, std::chrono::seconds(20));
  ASSERT_TRUE(job.has_value()) << "no job arrived\n" << cups_->Log() << ScreenText();
  EXPECT_EQ(*job, ExpectedList("Cell \u00B0C"));
  EXPECT_EQ(cups_->Title(1), "veltrane VTCONS.CON");
  EXPECT_EQ(front_end.Notices().back(), "printed 128 names to the CUPS queue veltrane-test");
}

// CUPS types a job by its content unless told: control bytes would make the list a binary file
// that a printer of text refuses. The code page's pictures below 0x20 arrive as their glyphs.
class CupsTextPrint : public ProgramTest {
 protected:
  void SetUp() override {
    if (const auto reason = PrivateCups::Unavailable()) GTEST_SKIP() << *reason;
    cups_ = std::make_unique<PrivateCups>("veltrane-text", PrivateCups::Queue::Text);
  }

  std::unique_ptr<PrivateCups> cups_;
};

TEST_F(CupsTextPrint, TheListReachesAPrinterOfTextWithEveryGlyph) {
  channels::ChannelTable table = PlainTable();
  table[1].LongSymbolName = "Smile \x01 love \x03 tune \x0E";
  WriteConstants("VTCONS.CON", table);
  machine->SetPrinterDestination("cups:veltrane-text");
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  const auto job = cups_->Job(1, std::chrono::seconds(20));
  ASSERT_TRUE(job.has_value()) << "no job arrived\n" << cups_->Log() << ScreenText();
  EXPECT_EQ(*job, "text/plain\n" + ExpectedList("Smile \u263A love \u2665 tune \u266B"));
  EXPECT_EQ(front_end.Notices().back(), "printed 128 names to the CUPS queue veltrane-text");
}

TEST_F(CupsPrint, AQueueThatDoesNotExistIsNamedWithTheWayToListThem) {
  machine->SetPrinterDestination("cups:no-such-queue");
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  const std::string shown = ScreenText();
  EXPECT_NE(shown.find("The printer or class does not exist."), std::string::npos) << shown;
  EXPECT_NE(shown.find("CUPS has no queue of that name: lpstat -p lists the queues"),
            std::string::npos)
      << shown;
}

TEST_F(CupsPrint, WithNoDefaultQueueTheAlertSaysHowToChooseOne) {
  machine->SetPrinterDestination("cups");
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  const std::string shown = ScreenText();
  EXPECT_NE(shown.find("lp: Error - No default destination."), std::string::npos) << shown;
  EXPECT_NE(shown.find("No default printer is set: choose one with lpoptions -d QUEUE"),
            std::string::npos)
      << shown;
  EXPECT_FALSE(cups_->Job(1, std::chrono::seconds(0)).has_value());
}

// lp answers as for a missing queue when nothing answers at all: the alert says what is wrong.
class CupsStopped : public ProgramTest {
 protected:
  void SetUp() override {
    if (const char* server = std::getenv("CUPS_SERVER")) saved_ = server;
    ::setenv("CUPS_SERVER", (nowhere_ / "cups.sock").c_str(), 1);
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("CUPS_SERVER", saved_->c_str(), 1);
    } else {
      ::unsetenv("CUPS_SERVER");
    }
  }

  TempDirectory nowhere_;
  std::optional<std::string> saved_;
};

TEST_F(CupsStopped, WithNoSchedulerTheAlertSaysItIsNotRunning) {
  machine->SetPrinterDestination("cups:desk");
  PastWelcome();
  Choose('j', 'p');
  EXPECT_FALSE(Run());
  const std::string shown = ScreenText();
  EXPECT_NE(shown.find("The CUPS scheduler is not running"), std::string::npos) << shown;
}

}  // namespace
}  // namespace veltrane::testing
