// SPDX-License-Identifier: MIT
#include "platform/format/item_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/runtime/runtime_error.h"

namespace veltrane::format {
namespace {

using runtime::ErrorCode;
using runtime::RuntimeError;

// Reads items one after another from a content string held by an ItemReader and checks values,
// ends, line numbers and errors. ReadNumber and ReadText share one cursor, so the calls in a test
// must follow the order of the items in its content. AtEnd tells whether an item is left, and Line
// tells which line the cursor has reached. A read past the end, or of a number too large, throws a
// RuntimeError that names the file and line. The last test mixes both reads over random bytes.
TEST(ItemReader, ReadsNumberItemsInEveryWrittenShape) {
  ItemReader reader("  .5\r\n-.25\r\n5.\r\n1E+07\r\n1.5E-08\r\n+3\r\n&H1F\r\n", "VTCONS.CON");
  // The comparison is exact, so 1.5E-08 must give the very single that the compiler makes of
  // 1.5e-8F. &H1F is 1 × 16 + 15 = 31.
  for (const float expected : {0.5F, -0.25F, 5.0F, 1e7F, 1.5e-8F, 3.0F, 31.0F}) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(reader.ReadNumber(), expected);
  }
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.Line(), 8);
}

TEST(ItemReader, SplitsItemsAtBlanksCommasAndLineEnds) {
  struct Case {
    const char* content;
    std::vector<float> numbers;
  };
  // A comma closes an item even when nothing stands before it: ",\r\n" holds one empty item before
  // the comma and one between it and the line end. ReadNumber takes the whole item, so the V of
  // "2.5V" is dropped and does not spoil the next read, and "abc" has no digits and gives 0.
  const Case cases[] = {
      {"1 2,3\r\n", {1, 2, 3}},  {"5   ,6", {5, 6}},  // blanks then a comma close one item
      {"5 \r\n6", {5, 6}},       {"1\n2\n", {1, 2}},  // lone LF
      {"1\r2\r", {1, 2}},                             // lone CR
      {",\r\n", {0, 0}},                              // empty items read as 0
      {"1\r\n\r\n2", {1, 0, 2}},                      // so does an empty line
      {"2.5V,abc", {2.5F, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    ItemReader reader(c.content, "LEV.DAT");
    for (const float expected : c.numbers) EXPECT_EQ(reader.ReadNumber(), expected);
    // The list must name every item: a line end after the last number closes it and does not open
    // another, so "1\n2\n" holds two items and not three.
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(ItemReader, ReadsQuotedAndUnquotedText) {
  struct Case {
    const char* content;
    std::vector<std::string> texts;
  };
  // A comma inside quotes is text, while the blanks and comma after the closing quote belong to
  // the end of the item: "A, B"  ,"C" gives two texts. A quote that is never closed ends with its
  // line, so the following line is still read as an item of its own.
  const Case cases[] = {
      {"\"RIG\"\r\n\"\"\r\n", {"RIG", ""}},
      {"\"A, B\"  ,\"C\"\r\n", {"A, B", "C"}},
      {"\"AB\"CD\r\n", {"AB", "CD"}},  // the rest begins the next item
      {"\"never closed\r\nnext\r\n", {"never closed", "next"}},
      {"  name   \r\n", {"name"}},  // unquoted: trailing blanks go
      {"RIG,Long name here\r\n", {"RIG", "Long name here"}},
      {",\r\n", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    ItemReader reader(c.content, "VTCONS.CON");
    for (const std::string& expected : c.texts) EXPECT_EQ(reader.ReadText(), expected);
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(ItemReader, AHandEditedNameLineLeavesTheNumberOnTheNextLine) {
  ItemReader reader("RIG,Long name here\r\n1.5\r\n", "VTCONS.CON");
  EXPECT_EQ(reader.ReadText(), "RIG");
  EXPECT_EQ(reader.ReadText(), "Long name here");
  EXPECT_EQ(reader.Line(), 2);
  EXPECT_EQ(reader.ReadNumber(), 1.5F);
}

TEST(ItemReader, EndOfFileByteEndsTheContent) {
  // The literal is split because a hex escape takes all hex digits that follow: in one piece,
  // \x1a2 would be a single escape.
  ItemReader reader(
      "1\r\n\x1a"
      "2\r\n",
      "LEV.DAT");
  EXPECT_EQ(reader.ReadNumber(), 1.0F);
  EXPECT_TRUE(reader.AtEnd());
  try {
    reader.ReadNumber();
    // Without this line the test would pass when the read returns normally, since the checks below
    // run only in the handler.
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), ErrorCode::InputPastEnd);
    EXPECT_EQ(error.Located(), "LEV.DAT:2: Input past end of file");
  }
}

TEST(ItemReader, AtEndOnlyWhenNoItemIsLeft) {
  struct Case {
    const char* rest;
    bool at_end;
  };
  const Case cases[] = {
      {"", true}, {"   ", true}, {"\x1a junk", true}, {"\r\n", false}, {" ,", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    EXPECT_EQ(ItemReader(c.rest, "X").AtEnd(), c.at_end);
  }
}

TEST(ItemReader, ErrorsCarryTheFileAndTheLineOfTheItem) {
  ItemReader reader("\"A\"\r\n   \r\n1\r\n  1E39\r\n", "VTCONS.CON");
  EXPECT_EQ(reader.ReadText(), "A");
  EXPECT_EQ(reader.ReadText(), "");
  EXPECT_EQ(reader.ReadNumber(), 1.0F);
  try {
    reader.ReadNumber();
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), ErrorCode::Overflow);
    EXPECT_EQ(error.Located(), "VTCONS.CON:4: Overflow");
  }
  // The read that overflowed has still consumed its item: this one finds the end of the content
  // instead of getting "1E39" as text.
  EXPECT_THROW(reader.ReadText(), RuntimeError);
  try {
    reader.ReadText();
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), ErrorCode::InputPastEnd);
    EXPECT_EQ(error.Line(), 5);
  }
}

// Garbage must end in an error or at the end, never in a crash or an endless loop: every read
// takes at least one character or raises.
TEST(ItemReader, SurvivesRandomBytes) {
  constexpr char kAlphabet[] = "\"\",, \r\n\x1a.+-0123456789eEdD&HhOo9Zz\t";
  // A fixed seed gives the same contents in each run, so a failure can be repeated.
  std::mt19937 random(1992);
  for (int round = 0; round < 3000; ++round) {
    std::string content(random() % 200, '\0');
    for (char& c : content) {
      // About one character in four is an arbitrary byte. The others come from the alphabet, where
      // quote and comma stand twice to be drawn more often; the - 1 leaves out the literal's
      // closing NUL.
      c = random() % 4 == 0 ? static_cast<char>(random())
                            : kAlphabet[random() % (sizeof kAlphabet - 1)];
    }
    ItemReader reader(content, "FUZZ.DAT");
    std::size_t reads = 0;
    int line = reader.Line();
    try {
      // The loop has no end condition: it is left by the exception at the end of the content or by
      // a failed ASSERT, which returns from the test.
      for (;; ++reads) {
        ASSERT_LE(reads, content.size());
        if (random() % 2 == 0) {
          reader.ReadText();
        } else {
          reader.ReadNumber();
        }
        ASSERT_GE(reader.Line(), line);
        line = reader.Line();
      }
    } catch (const RuntimeError& error) {
      EXPECT_TRUE(error.Code() == ErrorCode::InputPastEnd || error.Code() == ErrorCode::Overflow);
    }
  }
}

}  // namespace
}  // namespace veltrane::format
