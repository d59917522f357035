// SPDX-License-Identifier: MIT
#include "platform/format/text_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/format/number_text.h"

namespace veltrane::format {
namespace {

// Collects lines; the last one is the line being written.
class StringSink : public TextSink {
 public:
  // Puts the starting text straight into the first line, so a test can place the cursor without
  // going through Write.
  explicit StringSink(std::string start = {}) { lines_.back() = std::move(start); }
  void Write(std::string_view text) override { lines_.back() += text; }
  void EndLine() override { lines_.emplace_back(); }
  // Columns count from 1: an empty line stands at column 1, and after "ab" the cursor is at 3.
  int Column() const override { return static_cast<int>(lines_.back().size()) + 1; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  // Makes one empty line, as 1 cannot be a string and is taken as the count. There must always be
  // a line, because back() on an empty vector is undefined.
  std::vector<std::string> lines_{1};
};

TEST(TabTo, WritesBlanksUpToTheColumnOrStartsANewLine) {
  struct Case {
    const char* written;
    int column;
    std::vector<std::string> lines;
  };
  // After "ab" the cursor is at column 3, so column 5 takes two blanks. Column 1 is already behind
  // it: a new line starts, with 1 - 1 = 0 blanks.
  const Case cases[] = {
      {"", 5, {"    "}},
      {"ab", 5, {"ab  "}},
      {"abcd", 5, {"abcd"}},            // already there: nothing written
      {"abcde", 5, {"abcde", "    "}},  // passed: new line, n - 1 blanks
      {"", 1, {""}},
      {"ab", 0, {"ab", ""}},  // 0 and below act as column 1
      {"ab", -3, {"ab", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.written) + " to " + std::to_string(c.column));
    StringSink sink(c.written);
    TabTo(sink, c.column);
    EXPECT_EQ(sink.Lines(), c.lines);
  }
}

TEST(NextPrintZone, MovesToTheNextFourteenColumnZone) {
  struct Case {
    int column;  // where the cursor stands before
    int lines;
    int column_after;
  };
  // Zones start at columns 1, 15, 29, 43, 57 and 71. A cursor that already stands on a start still
  // moves on, as 15 to 29 shows, and from 71 onwards it goes to a new line.
  const Case cases[] = {
      {1, 1, 15},  {7, 1, 15},  {14, 1, 15}, {15, 1, 29},
      {16, 1, 29}, {70, 1, 71}, {71, 2, 1},  {80, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // A cursor at column n has n - 1 characters before it.
    StringSink sink(std::string(static_cast<std::size_t>(c.column - 1), 'x'));
    NextPrintZone(sink);
    EXPECT_EQ(sink.Lines().size(), static_cast<std::size_t>(c.lines));
    EXPECT_EQ(sink.Column(), c.column_after);
  }
}

TEST(NextPrintZone, SeparatesTheItemsOfAPrintedList) {
  StringSink sink;
  // " 3700 " is six characters long and leaves the cursor at column 7, so eight blanks lead to
  // column 15.
  sink.Write(StandardNumeric(std::int32_t{3700}));
  NextPrintZone(sink);
  sink.Write(StandardNumeric(350.0F));
  // The second item starts in column 15.
  EXPECT_EQ(sink.Lines(), std::vector<std::string>{" 3700 " + std::string(8, ' ') + " 350 "});
}

}  // namespace
}  // namespace veltrane::format
