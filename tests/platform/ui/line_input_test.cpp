// SPDX-License-Identifier: MIT
// Line input at the text cursor: what each reply gives, "Redo from start" for one that does not
// fit, and the simple editing of the typed line.
#include "platform/ui/line_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "golden.h"
#include "platform/screen/screen_text.h"
#include "queued_events.h"

namespace veltrane::ui {
namespace {

using namespace testing;  // NOLINT: the test's key shorthands

class LineInputTest : public ::testing::Test {
 protected:
  // Queues each reply followed by Enter; the input starts at row 10, column 1.
  void Reply(const std::vector<std::string>& replies) {
    screen_ = screen::Screen();
    screen_.Locate(10, 1);
    for (const std::string& reply : replies) events_.Type(reply).Add(kEnter);
  }
  int Redos() const {
    int count = 0;
    for (int row = 1; row <= screen_.Rows(); ++row)
      count += screen_.RowText(row).starts_with("Redo from start");
    return count;
  }

  screen::Screen screen_;
  QueuedEvents events_;
  LineInput input_{screen_, events_};
};

template <typename Value>
struct InputCase {
  std::vector<std::string> replies;
  Value value;
  int redos;
};

TEST_F(LineInputTest, OneNumber) {
  const std::vector<InputCase<float>> cases = {
      {{"2.5"}, 2.5F, 0},
      {{""}, 0.0F, 0},
      {{" -0.5 "}, -0.5F, 0},
      {{"1 000"}, 1000.0F, 0},  // blanks inside a number are ignored
      {{"&H10"}, 16.0F, 0},
      {{"abc", "3"}, 3.0F, 1},
      {{"5x", ""}, 0.0F, 1},
      {{"1,2", "7"}, 7.0F, 1},
      {{"1E39", "-", "1"}, 1.0F, 2},  // beyond the single range; a sign without digits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replies.front());
    Reply(c.replies);
    EXPECT_EQ(input_.InputNumber("Enter ADC Scale Factor "), c.value);
    EXPECT_EQ(Redos(), c.redos);
    EXPECT_EQ(events_.Left(), 0U);
  }
}

TEST_F(LineInputTest, OneText) {
  const std::vector<InputCase<std::string>> cases = {
      {{"  hello world  "}, "hello world", 0},
      {{""}, "", 0},
      {{"\"quoted, with comma \""}, "quoted, with comma ", 0},
      {{"\"unterminated"}, "unterminated", 0},
      {{"a,b", "c"}, "c", 1},
      {{"\"x\" y", "z"}, "z", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replies.front());
    Reply(c.replies);
    EXPECT_EQ(input_.InputText(""), c.value);
    EXPECT_EQ(Redos(), c.redos);
  }
}

TEST_F(LineInputTest, ListOfIntegers) {
  using Values = std::vector<std::int16_t>;
  const std::vector<InputCase<Values>> cases = {
      {{"1,2,3"}, {1, 2, 3}, 0},
      {{""}, {0, 0, 0}, 0},
      {{"1,,3"}, {1, 0, 3}, 0},
      {{"2.5, 3.5, -2.5"}, {2, 4, -2}, 0},  // halves to the even neighbour
      {{"1,2", "4,5,6"}, {4, 5, 6}, 1},
      {{"1,2,3,4", "a,1,1", "40000,1,1", "7,8,9"}, {7, 8, 9}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replies.front());
    Reply(c.replies);
    EXPECT_EQ(input_.InputIntegers("Enter Three Variables to Track", 3), c.value);
    EXPECT_EQ(Redos(), c.redos);
  }
}

TEST_F(LineInputTest, PromptQuestionAndRedoOnTheNextLines) {
  Reply({"abc", "3"});
  input_.InputNumber("Enter Gas Value  ");
  EXPECT_EQ(screen::ScreenText(screen_), ScreenRows(10, {
                                                            "Enter Gas Value  ? abc",
                                                            "Redo from start",
                                                            "Enter Gas Value  ? 3",
                                                        }));
  EXPECT_EQ(screen_.CursorRow(), 13);
  EXPECT_EQ(screen_.CursorColumn(), 1);
}

TEST_F(LineInputTest, BackspaceEditsTheLineAcrossAWrap) {
  Reply({});
  screen_.Locate(10, 75);
  events_.Inspect([&] { EXPECT_TRUE(screen_.CursorVisible()); });
  events_.Type("abcdef").Add({kBackspace, kBackspace, kBackspace}).Type("X").Add(kEnter);
  EXPECT_EQ(input_.InputText(""), "abcX");
  EXPECT_EQ(screen_.RowText(10).substr(74), "? abcX");
  EXPECT_EQ(screen_.RowText(11), std::string(80, ' '));
  EXPECT_FALSE(screen_.CursorVisible());  // as it was before the input
  Reply({});
  events_.Add({kBackspace, Key('7'), kEnter});  // nothing to erase before the reply
  EXPECT_EQ(input_.InputNumber("N"), 7.0F);
  EXPECT_EQ(screen_.RowText(10).substr(0, 4), "N? 7");
}

}  // namespace
}  // namespace veltrane::ui
