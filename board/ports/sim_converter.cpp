// SPDX-License-Identifier: MIT
// The simulated converter's registers.
#include "board/ports/sim_converter.h"

#include <cstddef>

#include "board/ports/registers.h"

namespace veltrane::board::ports {

void SimConverter::WriteSelect(std::uint8_t select) {
  // Every bit above the input number takes part in the comparison, so a byte with two bank bits
  // matches no bank and the -1 set next stays.
  const auto bank_bits = static_cast<std::uint8_t>(select & ~kAdcInputMask);
  selected_channel_ = -1;
  for (std::size_t bank = 0; bank < kAdcBankBits.size(); ++bank) {
    if (bank_bits == kAdcBankBits[bank]) {
      // With sixteen inputs to a bank, bank index 2 and input 5 give channel 2 * 16 + 5 = 37.
      selected_channel_ = static_cast<int>(bank) * kAdcInputsPerBank + (select & kAdcInputMask);
    }
  }
}

void SimConverter::WriteStart(std::int16_t count) {
  // The subtraction runs in int, so a negative count still fits the unsigned word: -100 gives
  // 32868.
  word_ = static_cast<std::uint16_t>(kAdcWordOffset - count);
  busy_reads_left_ = behaviour_.busy_status_reads;
  second_byte_next_ = false;
}

std::uint8_t SimConverter::ReadStatus() {
  bool busy = behaviour_.busy_bit == BusyBit::NeverClears;
  // With busy_status_reads at 3, three reads after a start show busy and the fourth clears, unless
  // the bit never clears.
  if (busy_reads_left_ > 0) {
    busy = true;
    --busy_reads_left_;
  }
  std::uint8_t status = busy ? kAdcStatusBusy : 0;
  if (behaviour_.byte_order == ByteOrder::HighByteFirst) status |= kAdcStatusHighByteFirst;
  return status;
}

std::uint8_t SimConverter::ReadData() {
  const bool high_first = behaviour_.byte_order == ByteOrder::HighByteFirst;
  // The comparison acts as an exclusive or: low byte first gives low, then high, and the other
  // order gives the reverse.
  const bool high = high_first != second_byte_next_;
  second_byte_next_ = !second_byte_next_;
  return static_cast<std::uint8_t>(high ? word_ >> 8 : word_ & 0xFF);
}

}  // namespace veltrane::board::ports
