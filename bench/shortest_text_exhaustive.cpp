// SPDX-License-Identifier: MIT
// A measured run, not a Google Benchmark: WriteShortestText against the standard library's shortest
// std::to_chars for every one of the 2^32 bit patterns of a single, on every core it may use.
// Prints the mismatches (the first few in full) and the time taken.
#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/format/number_text.h"
#include "usage.h"

namespace {

using veltrane::format::kShortestTextRoom;
using veltrane::format::WriteShortestText;

// The count is held in 64 bits because 2^32 itself does not fit in 32. It divides evenly into 4096
// chunks, so the last chunk ends exactly at the last pattern.
constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
constexpr int kShownMismatches = 10;
constexpr std::string_view kUsage =
    "usage: shortest_text_exhaustive [THREADS]\n"
    "The shortest text of every single against std::to_chars on THREADS threads (default: one a\n"
    "core); prints the mismatches and the time taken, and exits 1 when there is one.\n";

// The returned view points into the caller's buffer, except for a NaN: each NaN pattern, whatever
// its sign and payload, is expected as plain "nan", since to_chars may spell the sign or kind out.
std::string_view Expected(float value, char (&text)[kShortestTextRoom]) {
  if (std::isnan(value)) return "nan";
  return {text, std::to_chars(text, text + kShortestTextRoom, value).ptr};
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answer = veltrane::bench::UsageAnswer(argc, argv, kUsage)) return *answer;
  // Text that is not a number gives 0 from atoi and is raised to one thread, as is a
  // hardware_concurrency of 0, which means unknown.
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::max(1, std::atoi(argv[1])))
                                    : std::max(1U, std::thread::hardware_concurrency());
  std::atomic<std::uint64_t> next_chunk{0};
  std::atomic<std::uint64_t> mismatches{0};
  std::mutex report;
  const auto start = std::chrono::steady_clock::now();
  auto check = [&] {
    // The atomic add hands each chunk to one worker only: the first gets 0, the next 1048576. A
    // worker stops once its start reaches 2^32; the counter runs past that by one chunk a worker,
    // which 64 bits hold without wrapping.
    for (std::uint64_t first; (first = next_chunk.fetch_add(kChunk)) < kPatterns;) {
      for (std::uint64_t pattern = first; pattern < first + kChunk; ++pattern) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
        char expected_text[kShortestTextRoom];
        char text[kShortestTextRoom];
        const std::string_view expected = Expected(value, expected_text);
        const std::string_view written(text, WriteShortestText(value, text));
        if (written == expected) continue;
        // fetch_add returns the count before this one, so 0 to 9 are printed and later mismatches
        // are only counted.
        if (mismatches.fetch_add(1) < kShownMismatches) {
          const std::lock_guard lock(report);
          std::printf("0x%08llx: wrote %.*s, expected %.*s\n",
                      static_cast<unsigned long long>(pattern), static_cast<int>(written.size()),
                      written.data(), static_cast<int>(expected.size()), expected.data());
        }
      }
    }
  };
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back(check);
  // The workers use main's locals by reference, so all must end before the totals are read.
  for (std::thread& worker : workers) worker.join();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%llu bit patterns on %u threads in %.1f s: %llu mismatches\n",
              static_cast<unsigned long long>(kPatterns), threads, took.count(),
              static_cast<unsigned long long>(mismatches.load()));
  return mismatches.load() == 0 ? 0 : 1;
}
