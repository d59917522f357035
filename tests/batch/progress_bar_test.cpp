// SPDX-License-Identifier: MIT
// The progress bar: drawn at each per cent on the terminal it is given, erased at the end.
#include "batch/progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace veltrane::batch {
namespace {

std::string Drawn(std::int64_t total, std::int64_t updates) {
  std::FILE* terminal = std::tmpfile();
  {
    ProgressBar bar(total, terminal);
    for (std::int64_t done = 1; done <= updates; ++done) bar.Update(done);
  }
  std::string text(static_cast<std::size_t>(std::ftell(terminal)), '\0');
  std::rewind(terminal);
  text.resize(std::fread(text.data(), 1, text.size(), terminal));
  std::fclose(terminal);
  return text;
}

TEST(ProgressBar, RedrawsAtEachPerCentAndErasesItself) {
  const std::string text = Drawn(20000, 20000);
  std::size_t lines = 0;
  for (const char c : text) lines += c == '\r' ? 1 : 0;
  EXPECT_EQ(lines, 101U + 2U);  // 0% to 100%, then the erasing line's CR at each end
  EXPECT_NE(text.find("\r[####################....................]  50%  10000 of 20000 records"),
            std::string::npos);
  EXPECT_NE(text.find("100%  20000 of 20000 records"), std::string::npos);
  // The last bar, then blanks over all of it.
  const std::size_t last_start = text.rfind("\r[");
  const std::size_t last_end = text.find('\r', last_start + 1);
  EXPECT_EQ(text.substr(last_end), "\r" + std::string(last_end - last_start, ' ') + "\r");
}

}  // namespace
}  // namespace veltrane::batch
