// SPDX-License-Identifier: MIT
// The acquisition board's register map at I/O base 0x300: every address, value and bit the program
// uses, named once. Several addresses mean one thing when read and another when written.
#pragma once

#include <array>
#include <cstdint>

namespace veltrane::board::ports {

inline constexpr std::uint16_t kBoardBase = 0x300;
inline constexpr std::uint16_t kBoardPortCount = 16;  // 0x300-0x30F, the span the board decodes

// Digital output register, write only: the gas stepper's lines.
inline constexpr std::uint16_t kDigitalOutLowPort = kBoardBase + 0x00;   // lines 0-7
inline constexpr std::uint16_t kDigitalOutHighPort = kBoardBase + 0x01;  // lines 8-15
inline constexpr std::uint8_t kDigitalOutHighValue = 0;  // written right after every low byte

// Gas stepper values on the low byte: a pulse takes bit 1 (down) or bit 0 (up) low; the idle
// value has bits 0-3 high and ends every pulse.
inline constexpr std::uint8_t kGasPulseDown = 13;  // 1101
inline constexpr std::uint8_t kGasPulseUp = 14;    // 1110
inline constexpr std::uint8_t kGasIdle = 15;       // 1111

// Output converters, write only.
inline constexpr std::uint16_t kDacSelectPort = kBoardBase + 0x08;   // one bit per converter
inline constexpr std::uint16_t kDacControlPort = kBoardBase + 0x09;  // which byte comes next
inline constexpr std::uint16_t kDacDataPort = kBoardBase + 0x0A;     // high byte, then low byte
inline constexpr std::uint8_t kDacSelectNone = 0;
inline constexpr std::uint8_t kDacControlHighByte = 1;  // before the high byte
inline constexpr std::uint8_t kDacControlLowByte = 6;   // before the low byte
inline constexpr std::uint8_t kDacControlDone = 0;      // the count is complete
// Bit n of the select byte is output converter n.

// Analogue converter. 0x30D: write = channel select, read = the data word, one byte per read.
// 0x30E: write = start a conversion, read = status.
inline constexpr std::uint16_t kAdcSelectPort = kBoardBase + 0x0D;
inline constexpr std::uint16_t kAdcDataPort = kAdcSelectPort;
inline constexpr std::uint16_t kAdcStartPort = kBoardBase + 0x0E;
inline constexpr std::uint16_t kAdcStatusPort = kAdcStartPort;
inline constexpr std::uint8_t kAdcStartValue = 0;

// Status bits.
inline constexpr std::uint8_t kAdcStatusBusy = 0x40;  // set while converting
inline constexpr std::uint8_t kAdcStatusHighByteFirst =
    0x04;  // the data word comes high byte first

// Select byte: the multiplexer input in bits 0-3 plus one bank bit in bits 4-7.
inline constexpr int kAdcInputsPerBank = 16;
inline constexpr std::uint8_t kAdcInputMask = 0x0F;
inline constexpr std::array<std::uint8_t, 4> kAdcBankBits = {0x10, 0x20, 0x40, 0x80};
// Written to the select register between the busy poll and the data reads.
inline constexpr std::uint8_t kAdcSelectBeforeData = 0x10;

// The data word is read as a count of 32768 minus the word.
inline constexpr std::int32_t kAdcWordOffset = 32768;

}  // namespace veltrane::board::ports
