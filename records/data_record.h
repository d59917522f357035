// SPDX-License-Identifier: MIT
// One 270-byte record of a data file: one scan of the rig, little-endian, no header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "channels/layout/channel_layout.h"

namespace veltrane::records {

inline constexpr std::size_t kDataRecordLength = 270;
inline constexpr std::size_t kDateLength = 10;      // mm-dd-yyyy
inline constexpr std::size_t kTimeLength = 8;       // hh:mm:ss
inline constexpr std::size_t kCommentLength = 80;   // padded with blanks
inline constexpr std::size_t kReservedLength = 32;  // six 4-byte and four 2-byte fields, not read

using DataRecordBytes = std::array<std::uint8_t, kDataRecordLength>;

struct DataRecord {
  std::string date;     // exactly kDateLength bytes after decoding
  std::string time;     // exactly kTimeLength bytes
  std::string comment;  // exactly kCommentLength bytes
  std::int32_t ElapsedSeconds = 0;
  float GasValue = 0.0F;
  float channel33_value = 0.0F;
  std::array<std::uint8_t, kReservedLength> reserved{};
  std::array<std::int16_t, channels::kConverterInputCount> counts{};

  bool operator==(const DataRecord&) const = default;
};

DataRecord DecodeDataRecord(std::span<const std::uint8_t, kDataRecordLength> bytes);
// The same into a record kept from one call to the next: its texts reuse their room, so a stream of
// records decodes without allocating.
void DecodeDataRecord(std::span<const std::uint8_t, kDataRecordLength> bytes, DataRecord& record);

// Text fields shorter than their width are padded with blanks, longer ones cut.
DataRecordBytes EncodeDataRecord(const DataRecord& record);

}  // namespace veltrane::records
