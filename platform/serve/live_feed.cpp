// SPDX-License-Identifier: MIT
#include "platform/serve/live_feed.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>

namespace veltrane::serve {

namespace {

std::chrono::duration<double> Seconds(double seconds) {
  return std::chrono::duration<double>(seconds);
}

// Joins two draws into 64 bits, the first as the high half; %016llx pads with zeros, so 0x2a gives
// 000000000000002a. The buffer holds those 16 digits and the terminating null.
std::string RandomRun() {
  std::random_device random;
  const std::uint64_t bits = (std::uint64_t{random()} << 32) | random();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
  return text;
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Whether a thread of this process is stopped (by a debugger, or a stop signal) rather than
// running or asleep in a wait.
bool ThreadStopped(int thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The state follows the command's name in parentheses, which may itself hold any character.
  const std::size_t name_end = text.rfind(')');
  // A stat file that can't be read leaves the text empty, so no parenthesis is found and the
  // thread counts as not stopped. In "12 (a) b) S 1" the last parenthesis ends the name, and the
  // state S stands two characters on.
  if (name_end == std::string::npos || name_end + 2 >= text.size()) return false;
  const char state = text[name_end + 2];
  return state == 't' || state == 'T';
}

}  // namespace

// Starting the mark at the present moment lets Responsive measure from construction until the loop
// first reports.
LiveFeed::LiveFeed() : run_(RandomRun()), working_at_(Now()) {}

void LiveFeed::Working() { working_at_.store(Now(), std::memory_order_relaxed); }

// Has to be called on the thread that is about to wait, since the caller's own id is what
// Responsive looks up later.
void LiveFeed::WaitBegins() {
  Working();
  waiting_thread_.store(static_cast<int>(gettid()), std::memory_order_relaxed);
  waiting_.store(true, std::memory_order_relaxed);
}

void LiveFeed::WaitEnds() {
  waiting_.store(false, std::memory_order_relaxed);
  // A fresh mark, so that the time spent waiting doesn't count as time away.
  Working();
}

// During a wait the age of the mark is ignored, however long it lasts. Otherwise, with `within` at
// 2000 ms, a mark 1500 ms old passes and one 2500 ms old fails.
bool LiveFeed::Responsive(std::chrono::milliseconds within) const {
  if (waiting_.load(std::memory_order_relaxed)) {
    return !ThreadStopped(waiting_thread_.load(std::memory_order_relaxed));
  }
  return Now() - working_at_.load(std::memory_order_relaxed) <=
         std::chrono::duration_cast<std::chrono::nanoseconds>(within).count();
}

void LiveFeed::PublishScreen(const screen::Screen& screen) {
  // The copy is made before the lock is taken, so a reader holding it never delays the copy.
  auto frame = std::make_shared<Frame>(Frame{0, screen});
  {
    std::lock_guard lock(mutex_);
    // Numbered under the lock, and before readers can reach it, so that the number and the frame
    // they see always agree.
    frame->number = ++frames_published_;
    frame_ = std::move(frame);
  }
  changed_.notify_all();
}

const std::string& ValuesEvent::Json() const {
  // Callers that arrive while the text is being made wait for it; the reference returned lasts as
  // long as the event does.
  std::call_once(json_made_, [this] { json_ = make_json_(); });
  return json_;
}

const std::string& ValuesEvent::Csv() const {
  // Makes the JSON first if nobody has asked for it yet; each text has its own flag, so the nested
  // call can't block on this one.
  std::call_once(csv_made_, [this] { csv_ = make_csv_(Json()); });
  return csv_;
}

const std::string& ValuesEvent::Metrics() const {
  std::call_once(metrics_made_, [this] {
    // Calling an empty std::function would throw.
    if (make_metrics_) metrics_ = make_metrics_();
  });
  return metrics_;
}

void LiveFeed::PublishValues(ValuesEvent::MakeJson json, ValuesEvent::MakeCsv csv,
                             ValuesEvent::MakeMetrics metrics) {
  auto event = std::make_shared<ValuesEvent>(std::move(json), std::move(csv), std::move(metrics));
  {
    std::lock_guard lock(mutex_);
    event->number = ++values_published_;
    values_.push_back(std::move(event));
    // The 65th event pushes out number 1, leaving 2 to 65. A reader still holding a dropped event
    // keeps it alive through its shared pointer.
    if (values_.size() > kValuesBacklog) values_.pop_front();
  }
  changed_.notify_all();
}

void LiveFeed::PublishLabels(std::string labels) {
  std::lock_guard lock(mutex_);
  labels_ = std::move(labels);
}

std::string LiveFeed::Labels() const {
  std::lock_guard lock(mutex_);
  return labels_;
}

std::shared_ptr<const Frame> LiveFeed::LatestFrame() const {
  std::lock_guard lock(mutex_);
  return frame_;
}

std::shared_ptr<const ValuesEvent> LiveFeed::LatestValues() const {
  std::lock_guard lock(mutex_);
  return values_.empty() ? nullptr : values_.back();
}

std::shared_ptr<const Frame> LiveFeed::WaitForFrame(std::uint64_t after,
                                                    double timeout_seconds) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, Seconds(timeout_seconds),
                    [&] { return closed_ || frames_published_ > after; });
  // Frames in between are skipped: with `after` 3 and frames 4 to 6 published, the reader gets 6.
  if (closed_ || frames_published_ <= after) return nullptr;
  return frame_;
}

std::shared_ptr<const ValuesEvent> LiveFeed::WaitForValue(std::uint64_t after,
                                                          double timeout_seconds) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, Seconds(timeout_seconds),
                    [&] { return closed_ || values_published_ > after; });
  if (closed_) return nullptr;
  // Events are kept in ascending order, so the first match is the oldest. With 70 to 133 kept and
  // `after` 10, it returns 70.
  for (const auto& event : values_) {
    if (event->number > after) return event;
  }
  return nullptr;
}

void LiveFeed::WaitForNews(std::uint64_t frame_after, std::uint64_t value_after,
                           double timeout_seconds) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, Seconds(timeout_seconds), [&] {
    return closed_ || frames_published_ > frame_after || values_published_ > value_after;
  });
}

void LiveFeed::Close() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so that a waiter between its check and its sleep can't miss the
    // notification.
    closed_ = true;
  }
  changed_.notify_all();
}

bool LiveFeed::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace veltrane::serve
