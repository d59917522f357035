// SPDX-License-Identifier: MIT
// The alarms of the program's session: each time a channel went into alarm, with when, when it
// cleared, and whether the operator has acknowledged it. An acknowledged alarm stays quiet until
// its channel clears and comes back, which is a new alarm.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace veltrane::core {

struct AlarmEntry {
  int channel = 0;
  std::string text;     // "ch13 TCELL = 1.72 K (high 1.7)", as the notice said it
  std::string began;    // the clock's date and time: "06-01-1992 08:12:00"
  std::string cleared;  // empty while the channel is in alarm
  bool acknowledged = false;

  bool Active() const { return cleared.empty(); }
};

class AlarmHistory {
 public:
  void Entered(int channel, std::string text, std::string at);
  void Cleared(int channel, std::string at);
  // Acknowledges the alarm at `newest_first` (0 the newest); false when there is none there.
  bool Acknowledge(std::size_t newest_first);

  // Every alarm of the session, the newest first.
  std::vector<AlarmEntry> NewestFirst() const;
  // The alarms still on and not yet acknowledged, the newest first.
  std::vector<AlarmEntry> Unacknowledged() const;
  bool Empty() const { return entries_.empty(); }

 private:
  std::vector<AlarmEntry> entries_;  // oldest first
};

}  // namespace veltrane::core
