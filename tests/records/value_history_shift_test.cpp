// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

#include "channels/layout/channel_layout.h"
#include "channels/value_history.h"

namespace veltrane::records {
namespace {

using channels::kDisplayedChannelCount;
using channels::kHistorySlots;
using channels::ValueHistory;

// The history as a plain table shifted slot by slot: what the ring must read like.
using PlainTable = std::vector<std::vector<float>>;

// Checks a history that shifts as a ring against a plain table whose values really move. The same
// writes and shifts go to both, and then every slot is compared. Two kinds of shift take turns,
// one that keeps slot 0 of all channels and one that keeps it for the derived channels alone. The
// remaining tests look at the two ends of the history, and at equality and clearing after the ring
// has moved.
float& Cell(PlainTable& table, int channel, int slot) {
  return table[static_cast<std::size_t>(channel)][static_cast<std::size_t>(slot)];
}

void ShiftPlain(PlainTable& table) {
  for (auto& slots : table) {
    // Goes from the oldest slot down, so a value is copied before it is overwritten. Going up
    // would spread slot 0 over the whole row. Slot 0 itself stays.
    for (std::size_t slot = slots.size() - 1; slot >= 1; --slot) slots[slot] = slots[slot - 1];
  }
}

void ExpectSameSlots(const ValueHistory& history, PlainTable& table) {
  for (int channel = 0; channel < kDisplayedChannelCount; ++channel) {
    for (int slot = 0; slot < kHistorySlots; ++slot) {
      if (history.At(channel, slot) != Cell(table, channel, slot)) {
        // FAIL leaves this function alone, so the caller has to ask whether a failure occurred.
        FAIL() << "channel " << channel << " slot " << slot << ": " << history.At(channel, slot)
               << " instead of " << Cell(table, channel, slot);
      }
    }
  }
}

// Writes the same values into both, as a computation writes slot 0 and a restore writes anywhere.
void WriteBoth(ValueHistory& history, PlainTable& table, std::mt19937& random) {
  std::uniform_int_distribution<int> channel_of(0, kDisplayedChannelCount - 1);
  std::uniform_int_distribution<int> slot_of(0, kHistorySlots - 1);
  std::uniform_real_distribution<float> value_of(-100.0F, 100.0F);
  for (int channel = 0; channel < kDisplayedChannelCount; channel += 3) {
    const float value = value_of(random);
    history.At(channel, 0) = value;
    Cell(table, channel, 0) = value;
  }
  const int channel = channel_of(random);
  const int slot = slot_of(random);
  const float value = value_of(random);
  history.At(channel, slot) = value;
  Cell(table, channel, slot) = value;
}

// Every other shift keeps only the derived channels' slot 0, whose converter channels are then
// written at once, as the scan computation does.
TEST(ValueHistoryShift, ReadsLikeTheShiftedTableThroughManyTurnsOfTheRing) {
  ValueHistory history;
  PlainTable table(kDisplayedChannelCount, std::vector<float>(kHistorySlots, 0.0F));
  // A fixed seed, so that a failure comes back at the same shift on the next run.
  std::mt19937 random(1992);
  // With 221 slots, 600 shifts push every starting value out and go round the ring more than
  // twice.
  for (int shift = 1; shift <= 600; ++shift) {
    WriteBoth(history, table, random);
    ShiftPlain(table);
    if (shift % 2 == 0) {
      history.Shift();
    } else {
      // The plain table has kept slot 0 of all channels, so the converter channels match again
      // only after both sides are written below.
      history.ShiftKeeping(channels::kConverterInputCount);
      for (int channel = 0; channel < channels::kConverterInputCount; ++channel) {
        history.At(channel, 0) = static_cast<float>(shift + channel);
        Cell(table, channel, 0) = static_cast<float>(shift + channel);
      }
    }
    SCOPED_TRACE(shift);
    ExpectSameSlots(history, table);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(ValueHistoryShift, SlotZeroKeepsItsValueAndTheOldestIsLost) {
  ValueHistory history;
  history.At(5, 0) = 1.5F;
  history.At(5, kHistorySlots - 1) = 9.0F;
  history.Shift();
  EXPECT_EQ(history.At(5, 0), 1.5F);
  EXPECT_EQ(history.At(5, 1), 1.5F);
  // The last slot now has what the slot before it held, a 0, and the 9 is gone.
  EXPECT_EQ(history.At(5, kHistorySlots - 1), 0.0F);
}

TEST(ValueHistoryShift, EqualityAndClearLookAtSlotsNotAtWhereTheRingStarts) {
  ValueHistory shifted;
  shifted.At(0, 0) = 2.0F;
  for (int shift = 0; shift < 7; ++shift) shifted.Shift();
  ValueHistory written;
  // Seven shifts spread the 2 from slot 0 to slots 0 through 7, written here directly without any
  // shift.
  for (int slot = 0; slot <= 7; ++slot) written.At(0, slot) = 2.0F;
  EXPECT_TRUE(shifted == written);
  written.At(0, 8) = 2.0F;
  EXPECT_FALSE(shifted == written);
  shifted.Clear();
  EXPECT_TRUE(shifted == ValueHistory{});
}

}  // namespace
}  // namespace veltrane::records
