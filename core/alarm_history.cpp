// SPDX-License-Identifier: MIT
#include "core/alarm_history.h"

#include <algorithm>

namespace veltrane::core {

// Keeps the session's alarms in one vector that grows at the back, so every newest-first answer
// walks or counts it from the end, and what callers get are copies that later changes do not
// reach.
void AlarmHistory::Entered(int channel, std::string text, std::string at) {
  entries_.push_back({channel, std::move(text), std::move(at), {}, false});
}

void AlarmHistory::Cleared(int channel, std::string at) {
  // Searches from the newest back for the channel's open entry; when none is open, nothing
  // changes.
  const auto open = std::find_if(
      entries_.rbegin(), entries_.rend(),
      [channel](const AlarmEntry& entry) { return entry.channel == channel && entry.Active(); });
  if (open != entries_.rend()) open->cleared = std::move(at);
}

bool AlarmHistory::Acknowledge(std::size_t newest_first) {
  if (newest_first >= entries_.size()) return false;
  // With three entries, 0 gives index 2, the last one added.
  entries_[entries_.size() - 1 - newest_first].acknowledged = true;
  return true;
}

std::vector<AlarmEntry> AlarmHistory::NewestFirst() const {
  return {entries_.rbegin(), entries_.rend()};
}

std::vector<AlarmEntry> AlarmHistory::Unacknowledged() const {
  std::vector<AlarmEntry> waiting;
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (entry->Active() && !entry->acknowledged) waiting.push_back(*entry);
  }
  return waiting;
}

}  // namespace veltrane::core
