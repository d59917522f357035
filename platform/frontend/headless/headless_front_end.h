// SPDX-License-Identifier: MIT
// The front-end for tests: input from a script of keys, clicks and clock steps, time from a virtual
// clock that moves only when the program waits, and everything the program showed or sounded kept
// for inspection.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend/front_end.h"
#include "platform/frontend/notice_line.h"
#include "platform/time/clock.h"

namespace veltrane::frontend::headless {

// The program waited for input after the script's end: a whole-program test ends here.
class ScriptExhausted : public frontend::InputEnded {
 public:
  using frontend::InputEnded::InputEnded;
};

struct ToneRecord {
  int frequency_hz = 0;
  double ticks = 0;
  bool operator==(const ToneRecord&) const = default;
};

class HeadlessFrontEnd final : public frontend::FrontEnd {
 public:
  HeadlessFrontEnd();  // on a virtual clock of its own
  explicit HeadlessFrontEnd(time::VirtualClock& clock);
  time::VirtualClock& Clock() { return clock_; }

  // The script, in order. An event falls due when the script reaches it; Advance makes the steps
  // after it fall due that many seconds later. Steps added later continue from the script's end
  // or from now, whichever is later.
  HeadlessFrontEnd& Key(const frontend::Event& key);
  // Each character as a key typed in a terminal: "\n" and "\r" are Enter, "\t" Tab, others their
  // code page 437 byte. Throws std::invalid_argument for text that cannot be typed so.
  HeadlessFrontEnd& Type(std::string_view utf8);
  HeadlessFrontEnd& Click(int row, int column);
  HeadlessFrontEnd& Advance(double seconds);
  // Whether every scripted event has been delivered and the clock has reached the script's end.
  bool ScriptDone() const;
  // Once the script is done, waits with a deadline go on moving the clock (the tick keeps
  // running) up to this long past the script's end; a later one counts as exhausted too, so a
  // program that never stops waiting cannot hang a test. A day unless set.
  void SetIdleLimit(double seconds) { idle_limit_ = seconds; }

  // Takes the screen's damage and keeps the text it shows.
  void Present(screen::Screen& screen) override;
  std::optional<frontend::Event> Poll() override;
  // With an event due: returns at once. Otherwise moves the clock to the deadline or to the next
  // scripted step, whichever comes first; throws ScriptExhausted when the script is done and there
  // is no deadline (or it lies past the idle limit).
  void WaitUntil(double deadline) override;
  void SleepUntil(double deadline) override { clock_.SleepUntil(deadline); }
  void Bell() override { ++bells_; }
  // A long run (a replay sounds two tones a record and shows each record in the status) keeps the
  // latest tones and statuses only, so that the record of them does not grow without end.
  void Tone(int frequency_hz, double ticks) override {
    KeepLatest(tones_);
    tones_.push_back({frequency_hz, ticks});
  }
  void Notice(const std::string& text) override {
    notices_.push_back(text);
    line_.Notice(text);
  }
  // Kept as the line shows it with no notice standing.
  void Status(const std::string& text) override {
    line_.Status(text);
    const std::string shown = frontend::ShownStatus(text);
    if (!statuses_.empty() && statuses_.back() == shown) return;
    KeepLatest(statuses_);
    statuses_.push_back(shown);
  }

  int Presents() const { return presents_; }
  // The screen as last presented, every row a line (screen::ScreenText); empty before the first.
  const std::string& ShownText() const { return shown_text_; }
  int Bells() const { return bells_; }
  // The tones in order: all of them, or after many at least the latest kKept.
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  static constexpr std::ptrdiff_t kKept = 4096;
  const std::vector<std::string>& Notices() const { return notices_; }
  // Every status the program set, a repeat of the last one not counted (after many, at least the
  // latest kKept); the one standing now.
  const std::vector<std::string>& Statuses() const { return statuses_; }
  std::string StatusText() const { return statuses_.empty() ? std::string() : statuses_.back(); }
  // What the notice line shows now, as the terminal and the window show it: a notice stands until
  // the next key is taken.
  const std::string& LineText() const { return line_.Text(); }

 private:
  struct Step {
    double due = 0;
    frontend::Event event;
  };
  void Append(const frontend::Event& event);
  // Drops the oldest kKept entries once there are twice as many.
  template <typename Entry>
  static void KeepLatest(std::vector<Entry>& entries) {
    if (std::ssize(entries) >= 2 * kKept) entries.erase(entries.begin(), entries.begin() + kKept);
  }

  std::unique_ptr<time::VirtualClock> own_clock_;
  time::VirtualClock& clock_;
  std::deque<Step> script_;
  double script_end_ = 0;
  double idle_limit_ = 86400.0;
  int presents_ = 0;
  std::string shown_text_;
  int bells_ = 0;
  std::vector<ToneRecord> tones_;
  std::vector<std::string> notices_;
  std::vector<std::string> statuses_;
  frontend::NoticeLine line_;
};

}  // namespace veltrane::frontend::headless
