// SPDX-License-Identifier: MIT
// The program's whole state, made once in main and passed by reference: the settings, the channel
// configuration, what the board parts and the scan computation keep, and the machine it all runs
// on.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "board/board_state.h"
#include "board/register_board.h"
#include "channels/constants_file.h"
#include "channels/limits/channel_alarms.h"
#include "core/alarm_history.h"
#include "core/live_task_state.h"
#include "core/printer_log.h"
#include "platform/machine/machine.h"
#include "recording/run_recording.h"
#include "records/data_record.h"
#include "records/scan_computations.h"
#include "settings/run_settings.h"

namespace veltrane::core {

struct Program;

// Told of every record the run display shows, after it is shown (the live view's values come from
// here), and of each run going and stopping (back at the menu). It reads; it changes nothing.
class RecordObserver {
 public:
  virtual ~RecordObserver() = default;
  virtual void RecordShown(const Program& program, const records::DataRecord& record) = 0;
  virtual void RunGoing(const Program& program, bool going) = 0;
};

struct Program {
  explicit Program(machine::Machine& on) : machine(on) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The board every command reads and drives: the register protocol on the machine's ports until
  // another driver is plugged in (before the program runs; it must outlive the program).
  board::Board& Board() { return *board_driver_; }
  const board::Board& Board() const { return *board_driver_; }
  void PlugBoard(board::Board& driver) { board_driver_ = &driver; }

  machine::Machine& machine;
  settings::RunSettings settings;
  channels::ChannelConfiguration channels;
  board::BoardState board;
  records::ScanState scan;
  RecordObserver* record_observer = nullptr;
  // With --record the data file a run opens is appended to (the rig is live).
  recording::RunRecording recording;
  LiveTaskState live;
  RecordingPace pace;
  PrinterLog printer_log;
  // The replay has told that it ran past the open data file's last record.
  bool past_end_noticed = false;
  // The date and time of the record the run display shows last, for the status.
  std::string shown_record_date;
  std::string shown_record_time;
  // Said with the first notice at start (where the live view listens); empty for nothing.
  std::string start_notice;
  // What a run log's session-start names the program by (set by main).
  std::string program_version;
  // The counts the output converters were last loaded with (72 to 79): all zero until a command
  // loads them, as the board's latches are at power-on.
  std::array<std::int16_t, 8> output_counts{};
  // Which displayed channels were outside their limits at the last record shown.
  channels::limits::ChannelAlarms alarms;
  // Every alarm of the session, for the alarm window and the notice line.
  AlarmHistory alarm_history;

 private:
  board::RegisterBoard register_board_{board, machine};
  board::Board* board_driver_ = &register_board_;
};

}  // namespace veltrane::core
