// SPDX-License-Identifier: MIT
#include "tables/csv_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/string_output.h"

namespace veltrane::tables {
namespace {

// Checks the text CsvWriter makes of strings, integers and singles, and how it passes rows on to
// an output. A writer made without an output keeps its text, which OneRow reads through Buffered
// after ending the row. A writer made with one hands over text as it goes, and WriteLog keeps
// those writes apart so that their borders can be checked.
std::string OneRow(const std::function<void(CsvWriter&)>& fields) {
  CsvWriter row;
  fields(row);
  row.EndRow();
  return std::string(row.Buffered());
}

TEST(CsvWriter, QuotesOnlyWhatMustBeQuoted) {
  // A comma, a quote, a line feed or a carriage return anywhere calls for quotes, and so does a
  // blank at either end or a leading tab. A blank between words does not, and bytes above 127 pass
  // through unchanged.
  const struct {
    std::string text;
    std::string field;
  } cases[] = {
      {"TCELL", "TCELL"},
      {"", ""},
      {"two words", "two words"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line\nbreak", "\"line\nbreak\""},
      {"cr\r", "\"cr\r\""},
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"\tTab", "\"\tTab\""},
      {"\xE6V\xF8", "\xE6V\xF8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(OneRow([&](CsvWriter& row) { row.Text(c.text); }), c.field + "\r\n");
  }
}

TEST(CsvRow, JoinsQuotedFieldsAndEndsWithCrLf) {
  EXPECT_EQ(CsvRow({"1", "a,b", "", " x"}), "1,\"a,b\",,\" x\"\r\n");
  // A row without fields is still a line end.
  EXPECT_EQ(CsvRow({}), "\r\n");
}

std::string ToChars(std::int64_t value) {
  char text[24];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

TEST(CsvWriter, PrintsIntegersAsToCharsDoes) {
  std::vector<std::int64_t> values = {std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int64_t>::max()};
  // The number of digits changes around each power of ten, for example at 99, 100 and 101, so both
  // signs of the neighbours are tried.
  for (std::int64_t power = 1; power <= 1000000000000000000; power *= 10) {
    for (const std::int64_t near : {power - 1, power, power + 1}) {
      values.push_back(near);
      values.push_back(-near);
    }
    // Leaves before the loop multiplies once more: ten times this power is beyond the largest
    // 64-bit integer, about 9.22e18, and signed overflow is undefined.
    if (power == 1000000000000000000) break;
  }
  for (int count = -32768; count <= 32767; ++count) values.push_back(count);
  for (const std::int64_t value : values) {
    ASSERT_EQ(OneRow([&](CsvWriter& row) { row.Integer(value); }), ToChars(value) + "\r\n")
        << value;
  }
}

TEST(CsvWriter, PrintsSinglesAsTheirShortestDecimal) {
  EXPECT_EQ(OneRow([](CsvWriter& row) {
              // The shortest decimal is the one with the fewest digits that still reads back as
              // the same float: 0.1F prints as 0.1, not as 0.100000001.
              for (const float value : {0.1F, -2.5e-8F, 1e7F, -1.00001035e-36F, 3.4028235e38F}) {
                row.Single(value);
              }
            }),
            "0.1,-2.5e-08,1e+07,-1.00001035e-36,3.4028235e+38\r\n");
}

TEST(CsvWriter, AFieldLongerThanTheBufferIsKeptWhole) {
  const std::string long_text(100000, 'x');
  EXPECT_EQ(OneRow([&](CsvWriter& row) {
              row.Integer(1);
              // The added comma forces quoting, so both quotes must land correctly around the
              // oversized text.
              row.Text(long_text + ",");
            }),
            "1,\"" + long_text + ",\"\r\n");
}

// Records what it is handed, write by write.
class WriteLog final : public batch::CommandOutput {
 public:
  // Copies the bytes, because the view need not stay valid after the call.
  void Write(std::string_view bytes) override { writes.emplace_back(bytes); }
  void Finish() override { finished = true; }
  std::vector<std::string> writes;
  bool finished = false;
};

TEST(CsvWriter, HandsOnWholeRowsInLargeWritesAndTheRestOnFinish) {
  WriteLog out;
  CsvWriter rows(out);
  std::string expected;
  for (int n = 0; n < 20000; ++n) {
    rows.Integer(n);
    rows.Text(std::string(100, 'a'));
    rows.EndRow();
    expected += std::to_string(n) + "," + std::string(100, 'a') + "\r\n";
  }
  ASSERT_FALSE(out.writes.empty());  // two megabytes do not wait for the end
  EXPECT_FALSE(out.finished);
  rows.Finish();
  EXPECT_TRUE(out.finished);
  std::string written;
  for (const std::string& bytes : out.writes) {
    // A write may hold many rows but must stop at a row's end, so that what has been written at
    // any moment has no torn last row.
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    written += bytes;
  }
  EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace veltrane::tables
