// SPDX-License-Identifier: MIT
// The notice of a terminal too small for the screen, and its wrapping to the terminal's width.
#include "platform/frontend/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrane::frontend::terminal {
namespace {

TEST(SizeNotice, NamesTheSizeNeededAndTheSizeThereIs) {
  // The needed columns and rows come first, then those of the terminal.
  EXPECT_EQ(SizeNotice(80, 43, 80, 24),
            "veltrane needs a terminal of at least 80 x 43; this one is 80 x 24 \u2014 please "
            "enlarge it");
}

// Width is in characters: "a — b" fills 5 columns although its dash takes three bytes in UTF-8.
TEST(SizeNotice, WrapsAtBlanksCountingCharactersNotBytes) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> expected;
  };
  // A word longer than the width is cut, so "three" at width 3 gives "thr" and "ee". Runs of
  // blanks shrink to one, blanks at the ends go, and empty text gives no lines. Width 0 acts as 1,
  // so wrapping always moves forward.
  const Case cases[] = {
      {"one two three", 80, {"one two three"}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 3, {"one", "two", "thr", "ee"}},
      {"a \u2014 b \u2014 c", 5, {"a \u2014 b", "\u2014 c"}},
      {"\u00B7\u00B7\u00B7\u00B7", 3, {"\u00B7\u00B7\u00B7", "\u00B7"}},
      {"  spaced   out  ", 20, {"spaced out"}},
      {"", 10, {}},
      {"ab", 0, {"a", "b"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.text) + " in " + std::to_string(test.width));
    EXPECT_EQ(WrapText(test.text, test.width), test.expected);
  }
}

}  // namespace
}  // namespace veltrane::frontend::terminal
