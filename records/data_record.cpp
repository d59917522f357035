// SPDX-License-Identifier: MIT
#include "records/data_record.h"

#include <bit>
#include <cstring>

namespace veltrane::records {

namespace {

// Translates between the 270 raw bytes of a record and a DataRecord. The offsets lay the fields
// end to end: the 32 reserved bytes from 110 end at 142, where 64 two-byte counts fill the
// remaining 128. Decoding and encoding walk the same offsets in the same order, so a change to one
// side needs its mirror in the other.
constexpr std::size_t kDateOffset = 0;
constexpr std::size_t kTimeOffset = 10;
constexpr std::size_t kCommentOffset = 18;
constexpr std::size_t kElapsedOffset = 98;
constexpr std::size_t kGasOffset = 102;
constexpr std::size_t kChannel33Offset = 106;
constexpr std::size_t kReservedOffset = 110;
constexpr std::size_t kCountsOffset = 142;

using Bytes = std::span<const std::uint8_t, kDataRecordLength>;

// Built by shifts, so the result doesn't depend on the host's byte order: 10 0E 00 00 (hex) gives
// 3600. Each byte is widened to unsigned first, which keeps a high top byte out of an int's sign
// bit.
std::uint32_t ReadU32(Bytes bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8U |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16U |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24U;
}

std::int16_t ReadI16(Bytes bytes, std::size_t at) {
  // The 16-bit pattern is formed unsigned and then reinterpreted as signed: FE FF (hex) becomes
  // 0xFFFE, which is -2.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8U));
}

// Into the string's own buffer, which keeps its room from record to record.
void ReadText(Bytes bytes, std::size_t at, std::size_t length, std::string& text) {
  text.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
}

void WriteU32(DataRecordBytes& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void WriteI16(DataRecordBytes& bytes, std::size_t at, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  bytes[at] = static_cast<std::uint8_t>(bits);
  bytes[at + 1] = static_cast<std::uint8_t>(bits >> 8U);
}

void WriteText(DataRecordBytes& bytes, std::size_t at, std::size_t length,
               const std::string& text) {
  for (std::size_t i = 0; i < length; ++i) {
    // Blanks stand in past the end of the text, and characters beyond the field's width are never
    // reached, so a long text can't spill into the next field.
    bytes[at + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
  }
}

}  // namespace

DataRecord DecodeDataRecord(std::span<const std::uint8_t, kDataRecordLength> bytes) {
  DataRecord record;
  DecodeDataRecord(bytes, record);
  return record;
}

void DecodeDataRecord(std::span<const std::uint8_t, kDataRecordLength> bytes, DataRecord& record) {
  // Every field is overwritten, so nothing of the previous record survives in a reused one.
  ReadText(bytes, kDateOffset, kDateLength, record.date);
  ReadText(bytes, kTimeOffset, kTimeLength, record.time);
  ReadText(bytes, kCommentOffset, kCommentLength, record.comment);
  record.ElapsedSeconds = static_cast<std::int32_t>(ReadU32(bytes, kElapsedOffset));
  // The four bytes are the float's bit pattern, not a number to convert.
  record.GasValue = std::bit_cast<float>(ReadU32(bytes, kGasOffset));
  record.channel33_value = std::bit_cast<float>(ReadU32(bytes, kChannel33Offset));
  std::memcpy(record.reserved.data(), bytes.data() + kReservedOffset, kReservedLength);
  for (std::size_t n = 0; n < channels::kConverterInputCount; ++n) {
    record.counts[n] = ReadI16(bytes, kCountsOffset + 2 * n);
  }
}

DataRecordBytes EncodeDataRecord(const DataRecord& record) {
  DataRecordBytes bytes{};
  WriteText(bytes, kDateOffset, kDateLength, record.date);
  WriteText(bytes, kTimeOffset, kTimeLength, record.time);
  WriteText(bytes, kCommentOffset, kCommentLength, record.comment);
  WriteU32(bytes, kElapsedOffset, static_cast<std::uint32_t>(record.ElapsedSeconds));
  WriteU32(bytes, kGasOffset, std::bit_cast<std::uint32_t>(record.GasValue));
  WriteU32(bytes, kChannel33Offset, std::bit_cast<std::uint32_t>(record.channel33_value));
  // Carried through uninterpreted, so a decoded record encodes these bytes unchanged.
  std::memcpy(bytes.data() + kReservedOffset, record.reserved.data(), kReservedLength);
  for (std::size_t n = 0; n < channels::kConverterInputCount; ++n) {
    WriteI16(bytes, kCountsOffset + 2 * n, record.counts[n]);
  }
  return bytes;
}

}  // namespace veltrane::records
