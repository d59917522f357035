// SPDX-License-Identifier: MIT
#include "display/channel_labels.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/format/number_text.h"
#include "platform/printer/printer.h"

namespace veltrane::display {
namespace {

// The printed bytes from the line that starts with `entry`'s number to the one that starts with the
// number after `last_entry` (or the end of the list).
std::string Excerpt(const std::string& job, int entry, int last_entry) {
  // The search includes the line break in front, so a number inside a name is not taken for the
  // start of a line; adding 2 steps over that break. The last entry has no line after it, so its
  // end is the end of the job.
  const auto line_of = [&job](int k) {
    if (k == channels::kChannelCount) return job.size();
    const std::size_t found = job.find("\r\n" + format::StandardNumeric(k));
    return found == std::string::npos ? job.size() : found + 2;
  };
  // Entry 0 opens the job with no line break before it, so the search would miss it.
  const std::size_t begin = entry == 0 ? 0 : line_of(entry);
  return job.substr(begin, line_of(last_entry + 1) - begin);
}

class ChannelLabels : public ::testing::Test {
 protected:
  // The names must be in the table before the list is printed. The two test lengths sit on either
  // side of a limit: ten characters from column 5 end at column 14 and leave column 15 free,
  // eleven fill it and push the long name to a new line.
  ChannelLabels() {
    Name(7, "TCELL", "Cell temperature");
    Name(8, "ELEVENCHARS", "Long name on its own line");
    Name(41, "TENCHARSXX", "Right after");
    Name(42, "P", "Pressure");
    Name(100, "SPARE", "A row past 99");
    PrintChannelLabels(printer_, table_);  // every other entry, 127 among them, has empty names
  }
  void Name(int entry, const char* short_name, const char* long_name) {
    table_[entry].ShortSymbolName = short_name;
    table_[entry].LongSymbolName = long_name;
  }

  channels::ChannelTable table_;
  printer::Printer printer_{"|cat"};
};

TEST_F(ChannelLabels, PrintsEachEntryWithItsNamesAtColumnsFiveAndFifteen) {
  // Entries without names still get blanks up to column 14, so the expected lines end in blanks.
  EXPECT_EQ(Excerpt(printer_.Job(), 6, 9),
            " 6            \r\n"
            " 7  TCELL     Cell temperature\r\n"
            " 8  ELEVENCHARS\r\n"
            "              Long name on its own line\r\n"
            " 9            \r\n");
  EXPECT_EQ(Excerpt(printer_.Job(), 41, 42),
            " 41 TENCHARSXXRight after\r\n"
            " 42 P         Pressure\r\n");
}

TEST_F(ChannelLabels, EntriesFromOneHundredTakeTwoLines) {
  // " 99 " takes four columns and leaves the short name its column 5. " 100 " takes five, so
  // column 5 is already passed and the names go to the next line.
  EXPECT_EQ(Excerpt(printer_.Job(), 99, 101),
            " 99           \r\n"
            " 100 \r\n"
            "    SPARE     A row past 99\r\n"
            " 101 \r\n"
            "              \r\n");
  // The last entry, whose excerpt runs to the end of the job.
  EXPECT_EQ(Excerpt(printer_.Job(), 127, 127),
            " 127 \r\n"
            "              \r\n");
}

TEST_F(ChannelLabels, TheListIsAllOneHundredTwentyEightEntriesAndNothingElse) {
  const std::string& job = printer_.Job();
  std::size_t lines = 0;
  for (std::size_t at = job.find('\n'); at != std::string::npos; at = job.find('\n', at + 1)) {
    // Each line feed must follow a carriage return, as a printer needs both.
    ASSERT_EQ(job[at - 1], '\r') << "at byte " << at;
    ++lines;
  }
  // Entries 0 to 99 take one line and the 28 from 100 to 127 take two, which with the extra line
  // makes 157.
  EXPECT_EQ(lines, 100U + 2U * 28U + 1U);  // one more for entry 8's long name
  // The job starts right at entry 0, with no heading or control bytes before it.
  EXPECT_EQ(job.substr(0, 16), " 0            \r\n");
  EXPECT_EQ(job.substr(job.size() - 2), "\r\n");
}

}  // namespace
}  // namespace veltrane::display
