// SPDX-License-Identifier: MIT
// The simulated analogue converter: channel select, start, status and the data word, with a busy
// bit and a byte order chosen by named behaviours.
#pragma once

#include <cstdint>

namespace veltrane::board::ports {

enum class BusyBit {
  ClearsAfterReads,  // set for a number of status reads after each start
  NeverClears,       // a converter that hangs: every status read shows busy
};

enum class ByteOrder { LowByteFirst, HighByteFirst };

struct ConverterBehaviour {
  BusyBit busy_bit = BusyBit::ClearsAfterReads;
  int busy_status_reads = 3;  // with ClearsAfterReads: reads after a start that still show busy
  ByteOrder byte_order = ByteOrder::LowByteFirst;
};

class SimConverter {
 public:
  explicit SimConverter(ConverterBehaviour behaviour) : behaviour_(behaviour) {}

  // Select register: input in bits 0-3, one bank bit in bits 4-7. A byte with no single bank bit
  // leaves the multiplexer on no input.
  void WriteSelect(std::uint8_t select);
  // Start: latches the data word of `count`, the selected input's count at this moment (the word
  // is 32768 - count), and raises the busy bit. The byte sequence starts again.
  void WriteStart(std::int16_t count);
  // Status: the busy bit as the behaviour says, the byte-order bit always. Counts busy reads.
  std::uint8_t ReadStatus();
  // Data: alternately the first and the second byte of the latched word, in the behaviour's order.
  std::uint8_t ReadData();

  // 0-63, or -1 when the select byte named no bank.
  int SelectedChannel() const { return selected_channel_; }

 private:
  ConverterBehaviour behaviour_;
  int selected_channel_ = -1;
  std::uint16_t word_ = 0x8000;  // 0 V until the first conversion
  int busy_reads_left_ = 0;
  bool second_byte_next_ = false;
};

}  // namespace veltrane::board::ports
