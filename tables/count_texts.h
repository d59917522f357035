// SPDX-License-Identifier: MIT
// The CSV text of a converter channel's value by its 16-bit count. A channel 0..63 takes its value
// from the record's count and the channel's constants alone, so the text of each of the 65 536
// counts is worked out once, the first time a row needs it, and copied from then on. The tables
// hold the constants they were made with, so they cannot go stale while those stay.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "channels/channel_table.h"
#include "channels/layout/channel_layout.h"
#include "platform/format/number_text.h"
#include "records/data_record.h"
#include "tables/csv_writer.h"

namespace veltrane::tables {

class CountTexts {
 public:
  // Tables for `channels` (each below 64) with their constants from `table`. The memory of every
  // count is reserved at once (a megabyte for each set of constants, in huge pages where the system
  // has them), and only the pages of counts met are touched.
  CountTexts(const channels::ChannelTable& table, const std::vector<int>& channels);
  ~CountTexts();
  CountTexts(const CountTexts&) = delete;
  CountTexts& operator=(const CountTexts&) = delete;

  // Asks the memory for the entry ahead of Write: rows of widely varying counts read entries all
  // over the tables, and asked for together they arrive together.
  void Prefetch(int channel, std::int16_t count) const {
    __builtin_prefetch(Entry(channel, count));
  }

  // The text of the channel's value at `count` as a field of `out`. The channel must be one of the
  // table's. Safe to call from several threads at once.
  void Write(int channel, std::int16_t count, CsvWriter& out) const {
    std::uint64_t* const entry = Entry(channel, count);
    std::uint64_t tail = std::atomic_ref<std::uint64_t>(entry[1]).load(std::memory_order_acquire);
    if (tail == 0) tail = Fill(channel, count, entry);
    const std::uint64_t head =
        std::atomic_ref<std::uint64_t>(entry[0]).load(std::memory_order_relaxed);
    char* const at = out.Room(format::kShortestTextRoom);
    std::memcpy(at, &head, sizeof head);
    std::memcpy(at + sizeof head, &tail, sizeof tail);
    out.Wrote(at + (tail >> kLengthShift));
  }

 private:
  std::uint64_t* Entry(int channel, std::int16_t count) const {
    return tables_[static_cast<std::size_t>(channel)] + 2 * static_cast<std::uint16_t>(count);
  }

  static constexpr unsigned kLengthShift = 56;  // the text's length in the last byte of the entry

  // Works out the text and publishes it; threads that race here write the same bytes.
  std::uint64_t Fill(int channel, std::int16_t count, std::uint64_t* entry) const;

  std::array<channels::ChannelRecord, channels::kConverterInputCount> constants_;
  // Each channel's table: two words a count, the first 8 bytes of the text, then 7 more and the
  // length; all zero until the count is first met. Null for a channel not asked for.
  std::array<std::uint64_t*, channels::kConverterInputCount> tables_{};
  void* memory_ = nullptr;
  std::size_t memory_bytes_ = 0;
};

}  // namespace veltrane::tables
