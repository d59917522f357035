// SPDX-License-Identifier: MIT
#include "tables/ordered_blocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <stdexcept>
#include <string>

#include "platform/runtime/runtime_error.h"
#include "support/string_output.h"

namespace veltrane::tables {
namespace {

// Checks that OrderedBlocks prints items on worker threads yet writes their text in the order they
// were filled, and that an error on the way reaches the filling thread. That thread stores each
// item through Next and calls Finish once at the end. PrintNumbers is the formatting function
// handed to the workers, and Numbers builds the text that plain sequential printing would give.
void PrintNumbers(std::span<const int> numbers, CsvWriter& text) {
  for (const int number : numbers) {
    text.Integer(number);
    text.EndRow();
  }
}

std::string Numbers(int count) {
  std::string text;
  for (int n = 0; n < count; ++n) text += std::to_string(n) + "\r\n";
  return text;
}

TEST(OrderedBlocks, WritesTheBlocksInTheOrderTheyWereFilled) {
  const struct {
    int workers;
    int items;
  } cases[] = {{1, 0}, {1, 5}, {3, 1000}, {8, 999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.workers << " workers, " << c.items << " items");
    testing::StringOutput out;
    OrderedBlocks<int> blocks(c.workers, 7, PrintNumbers, out);
    for (int n = 0; n < c.items; ++n) blocks.Next() = n;
    blocks.Finish();
    EXPECT_EQ(out.text, Numbers(c.items));
    EXPECT_FALSE(out.finished);  // the output is its owner's to finish
  }
}

// Takes a few writes, then fails as a full disk does.
class FillingOutput final : public batch::CommandOutput {
 public:
  void Write(std::string_view) override {
    // Counts before it compares, so three writes succeed and the fourth and later ones throw.
    if (++writes_ > 3) throw runtime::RuntimeError(runtime::ErrorCode::DiskFull, "OUT.CSV");
  }
  void Finish() override {}

 private:
  int writes_ = 0;
};

TEST(OrderedBlocks, AFailedWriteReachesTheFillingThread) {
  FillingOutput out;
  OrderedBlocks<int> blocks(4, 7, PrintNumbers, out);
  EXPECT_THROW(
      {
        for (int n = 0; n < 1000000; ++n) blocks.Next() = n;
        blocks.Finish();
      },
      runtime::RuntimeError);
}

TEST(OrderedBlocks, AFailedFormatReachesFinish) {
  testing::StringOutput out;
  OrderedBlocks<int> blocks(
      2, 7, [](std::span<const int>, CsvWriter&) { throw std::runtime_error("no memory"); }, out);
  blocks.Next() = 1;
  EXPECT_THROW(blocks.Finish(), std::runtime_error);
  EXPECT_EQ(out.text, "");
}

TEST(OrderedBlocks, LeftUnfinishedItStopsItsThreads) {
  // Left on a thread of its own, so that threads still waiting for more work fail the test
  // instead of hanging it; that thread keeps what it uses.
  auto stopped = std::make_shared<std::promise<void>>();
  std::future<void> left = stopped->get_future();
  // The promise is captured as a shared pointer by value, so it outlives the test if this thread
  // has to be detached.
  std::thread leaving([stopped] {
    testing::StringOutput out;
    {
      // The inner scope destroys the blocks without Finish while their output still exists. The
      // promise is set only after that destructor has returned.
      OrderedBlocks<int> blocks(3, 7, PrintNumbers, out);
      for (int n = 0; n < 100; ++n) blocks.Next() = n;
    }
    stopped->set_value();
  });
  const bool in_time = left.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  EXPECT_TRUE(in_time) << "the threads of an unfinished OrderedBlocks did not stop";
  if (in_time) {
    leaving.join();
  } else {
    // Destroying a std::thread that is neither joined nor detached ends the program, and joining
    // here could wait forever.
    leaving.detach();
  }
}

}  // namespace
}  // namespace veltrane::tables
