// SPDX-License-Identifier: MIT
// The hand-over point between the program's main loop and the live view's server thread. The main
// loop publishes copies (the screen as it presents it, what each record's values tell) and marks
// that it is at work; the server reads the latest of them. Nothing is shared but these copies, so
// the program's own state is never touched from another thread, and a reader never makes the main
// loop wait for it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/screen/screen.h"

namespace veltrane::serve {

// One presented screen. The PNG is made on the server side, once, by whoever asks first.
struct Frame {
  std::uint64_t number = 0;  // 1, 2, 3 ... in the order presented
  screen::Screen screen;
};

// One record's values, as the program shows them. The main loop hands over only the makers of
// their texts (holding a copy of what they tell); each text is made on the server side, once, by
// whoever asks first, so a record nobody asks for costs the main loop no more than the copy.
class ValuesEvent {
 public:
  using MakeJson = std::function<std::string()>;
  using MakeCsv = std::function<std::string(const std::string& json)>;
  using MakeMetrics = std::function<std::string()>;

  ValuesEvent(MakeJson json, MakeCsv csv, MakeMetrics metrics = {})
      : make_json_(std::move(json)), make_csv_(std::move(csv)), make_metrics_(std::move(metrics)) {}

  std::uint64_t number = 0;  // 1, 2, 3 ... in the order published

  const std::string& Json() const;
  const std::string& Csv() const;  // a header line and the record's line
  // The record's gauges in the Prometheus exposition format (empty when it has no maker).
  const std::string& Metrics() const;

 private:
  mutable std::once_flag json_made_;
  mutable std::once_flag csv_made_;
  mutable std::once_flag metrics_made_;
  MakeJson make_json_;
  MakeCsv make_csv_;
  MakeMetrics make_metrics_;
  mutable std::string json_;
  mutable std::string csv_;
  mutable std::string metrics_;
};

class LiveFeed {
 public:
  // How many value events a reader that falls behind can still catch up on.
  static constexpr std::size_t kValuesBacklog = 64;

  LiveFeed();

  // This run of the program: 16 hexadecimal digits drawn at random when it starts, so that a
  // client can tell a new process on the same port from the one it watched.
  const std::string& Run() const { return run_; }

  // Main loop side: each call copies and returns at once.
  void PublishScreen(const screen::Screen& screen);
  void PublishValues(ValuesEvent::MakeJson json, ValuesEvent::MakeCsv csv,
                     ValuesEvent::MakeMetrics metrics = {});
  // A run is going (the replay loop runs), or not (the program is at its menu).
  void PublishRunGoing(bool going) { run_going_.store(going, std::memory_order_relaxed); }
  // The main loop is at work now; it waits for input or time from now until WaitEnds.
  void Working();
  void WaitBegins();
  void WaitEnds();

  // Server side.
  std::shared_ptr<const Frame> LatestFrame() const;
  std::shared_ptr<const ValuesEvent> LatestValues() const;
  bool RunGoing() const { return run_going_.load(std::memory_order_relaxed); }
  // The labels every series of /metrics carries (`rig="NAME"`), as the main loop last told them.
  void PublishLabels(std::string labels);
  std::string Labels() const;
  // Waits until a frame newer than `after` exists (returns it), the wait times out or the feed is
  // closed (returns null).
  std::shared_ptr<const Frame> WaitForFrame(std::uint64_t after, double timeout_seconds) const;
  // The oldest value event after `after` still kept, waiting as WaitForFrame does when there is
  // none yet. A reader that fell more than the backlog behind gets the oldest kept: its number
  // tells what was missed.
  std::shared_ptr<const ValuesEvent> WaitForValue(std::uint64_t after,
                                                  double timeout_seconds) const;
  // Waits until a frame newer than `frame_after` or a value event newer than `value_after`
  // exists, the wait times out or the feed is closed.
  void WaitForNews(std::uint64_t frame_after, std::uint64_t value_after,
                   double timeout_seconds) const;
  // Whether the main loop is waiting for input or time (and its thread is in that wait, not
  // stopped by a debugger or a signal), or was at work within `within`: a loop away longer than
  // that is stuck, and the screen shown may be stale.
  bool Responsive(std::chrono::milliseconds within) const;
  // Ends every wait now and later: the server is stopping.
  void Close();
  bool Closed() const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::shared_ptr<const Frame> frame_;
  std::deque<std::shared_ptr<const ValuesEvent>> values_;
  std::uint64_t frames_published_ = 0;
  std::uint64_t values_published_ = 0;
  bool closed_ = false;
  std::string labels_;
  const std::string run_;
  std::atomic<std::int64_t> working_at_;  // steady clock, nanoseconds
  std::atomic<bool> waiting_{false};
  std::atomic<bool> run_going_{false};
  std::atomic<int> waiting_thread_{0};  // the main loop's thread id, as the system knows it
};

}  // namespace veltrane::serve
