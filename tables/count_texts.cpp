// SPDX-License-Identifier: MIT
#include "tables/count_texts.h"

#include <sys/mman.h>

#include <bit>
#include <new>

#include "records/scan_computations.h"

namespace veltrane::tables {

namespace {

constexpr std::size_t kCounts = std::size_t{1} << 16U;
constexpr std::size_t kTableBytes = 2 * kCounts * sizeof(std::uint64_t);
// Rows of widely varying counts reach all over the tables: in small pages nearly every look-up
// would miss the address cache.
constexpr std::size_t kHugePage = std::size_t{2} << 20U;
// The entries hold their text in the order the output takes it.
static_assert(std::endian::native == std::endian::little);

// The constants a channel's value depends on, compared as bits: 0 and -0 give different texts.
bool SameConstants(const channels::ChannelRecord& a, const channels::ChannelRecord& b) {
  return std::bit_cast<std::uint32_t>(a.ScaleFactor) ==
             std::bit_cast<std::uint32_t>(b.ScaleFactor) &&
         std::bit_cast<std::uint32_t>(a.OffsetVolts) == std::bit_cast<std::uint32_t>(b.OffsetVolts);
}

}  // namespace

CountTexts::CountTexts(const channels::ChannelTable& table, const std::vector<int>& channels) {
  // Channels whose scale factor and offset are the same bits have the same texts, and share a
  // table: rigs often give most channels the same constants, and one table stays in the caches
  // where sixty-four would not.
  std::vector<int> owner(channels.size());
  std::size_t tables = 0;
  for (std::size_t n = 0; n < channels.size(); ++n) {
    const channels::ChannelRecord& row = table[channels[n]];
    owner[n] = channels[n];
    for (std::size_t earlier = 0; earlier < n; ++earlier) {
      if (SameConstants(row, table[channels[earlier]])) {
        owner[n] = owner[earlier];
        break;
      }
    }
    if (owner[n] == channels[n]) ++tables;
  }
  memory_bytes_ = tables * kTableBytes + kHugePage;
  // Fresh anonymous memory reads as zero and costs nothing until touched.
  memory_ =
      mmap(nullptr, memory_bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory_ == MAP_FAILED) throw std::bad_alloc();
  const auto start = (reinterpret_cast<std::uintptr_t>(memory_) + kHugePage - 1) & ~(kHugePage - 1);
  madvise(reinterpret_cast<void*>(start), tables * kTableBytes, MADV_HUGEPAGE);
  auto* next = reinterpret_cast<std::uint64_t*>(start);
  for (std::size_t n = 0; n < channels.size(); ++n) {
    const auto index = static_cast<std::size_t>(channels[n]);
    constants_[index] = table[channels[n]];
    if (owner[n] == channels[n]) {
      tables_[index] = next;
      next += 2 * kCounts;
    } else {
      tables_[index] = tables_[static_cast<std::size_t>(owner[n])];
    }
  }
}

CountTexts::~CountTexts() { munmap(memory_, memory_bytes_); }

std::uint64_t CountTexts::Fill(int channel, std::int16_t count, std::uint64_t* entry) const {
  const float value = records::EngineeringValue(static_cast<float>(count),
                                                constants_[static_cast<std::size_t>(channel)]);
  char text[2 * sizeof(std::uint64_t)] = {};
  static_assert(format::kShortestTextRoom < sizeof text);  // the last byte holds the length
  const auto length = static_cast<std::uint64_t>(format::WriteShortestText(value, text) - text);
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  std::memcpy(&head, text, sizeof head);
  std::memcpy(&tail, text + sizeof head, sizeof tail - 1);
  tail |= length << kLengthShift;
  std::atomic_ref<std::uint64_t>(entry[0]).store(head, std::memory_order_relaxed);
  std::atomic_ref<std::uint64_t>(entry[1]).store(tail, std::memory_order_release);
  return tail;
}

}  // namespace veltrane::tables
