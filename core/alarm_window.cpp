// SPDX-License-Identifier: MIT
#include "core/alarm_window.h"

#include <algorithm>
#include <optional>

#include "core/run_notices.h"
#include "platform/frontend/event.h"
#include "platform/text/code_page_437.h"
#include "platform/ui/colours.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"

namespace veltrane::core {

namespace {

// Draws the alarm window and handles its keys. Opening it copies the session's alarms into a view,
// which sizes a window to them and draws it; each key then moves the mark or acknowledges an
// alarm, and the whole content is drawn again. An acknowledgement goes both to the program's
// history and to the view's copy. When the window is closed, the screen saved before opening is
// put back.
constexpr int kLeft = 4;
constexpr int kRight = 77;
constexpr std::size_t kWidth = kRight - kLeft + 1 - 2;  // a blank on either side
constexpr std::size_t kNowLines = 5;                    // channels in alarm now, at most

// UTF-8 as the screen's code page 437 bytes, cut or filled to the window's width.
std::string LineOf(const std::string& utf8) {
  // One byte stands for one screen column, so the resize counts columns. A character outside the
  // code page becomes a question mark, and text that does not decode as UTF-8 gives a blank line.
  std::string text;
  if (const auto points = text::CodePointsOfUtf8(utf8)) {
    for (const char32_t point : *points) {
      const auto byte = text::Cp437Of(point);
      text += byte ? static_cast<char>(*byte) : '?';
    }
  }
  text.resize(kWidth, ' ');
  return text;
}

// "08:12:00", with the date in front when it is not today's.
std::string MomentText(const std::string& moment, const std::string& today) {
  // With today "06-01-1992", "06-01-1992 08:12:00" loses ten characters and the blank after them,
  // leaving "08:12:00".
  return moment.rfind(today, 0) == 0 ? moment.substr(today.size() + 1) : moment;
}

// The view works on a snapshot. now_ points into entries_, so entries_ must not grow, shrink or be
// reordered while the view lives, and the view must not be copied.
class AlarmWindowView {
 public:
  AlarmWindowView(Program& program, std::vector<AlarmEntry> entries)
      : program_(program),
        entries_(std::move(entries)),
        today_(program.machine.Clock().DateText()) {
    for (const AlarmEntry& entry : entries_) {
      if (entry.Active()) now_.push_back(&entry);
    }
    const int rows = program.machine.Screen().Rows();
    // The five are two headings, two blank lines and the key line; one to five channel lines come
    // on top. With no channel in alarm the message takes the first heading's place and one row
    // stays spare.
    const int fixed =
        5 + static_cast<int>(std::max<std::size_t>(std::min(now_.size(), kNowLines), 1));
    // On 25 rows with seven channels in alarm, fixed is 10, so twenty alarms get 11 list rows, the
    // height is 21 and the window covers rows 2 to 22.
    list_rows_ = std::max(1, std::min(static_cast<int>(entries_.size()), rows - 4 - fixed));
    const int height = fixed + list_rows_;
    const int top = std::max(2, (rows - height) / 2);
    window_.emplace(program.machine.Screen(), ui::Rect{top, kLeft, top + height - 1, kRight},
                    ui::OwnWindowColours(program.machine.Ui().Scheme()),
                    ui::ColourOf(ui::Role::Shadow, program.machine.Ui().Scheme()));
    Draw();
  }

  // With no alarms last is -1: the mark stays at 0 and Enter does nothing.
  void Take(const frontend::Event& event) {
    const int last = static_cast<int>(entries_.size()) - 1;
    if (event.IsExtended(frontend::scan::kUp)) marked_ = std::max(0, marked_ - 1);
    if (event.IsExtended(frontend::scan::kDown)) marked_ = std::min(std::max(last, 0), marked_ + 1);
    if (event.IsExtended(frontend::scan::kHome)) marked_ = 0;
    if (event.IsExtended(frontend::scan::kEnd)) marked_ = std::max(last, 0);
    if (event.IsChar(frontend::kEnter) && marked_ <= last) {
      // The marked row serves as the history's newest-first index, so the snapshot and the history
      // must hold the same alarms in the same order.
      program_.alarm_history.Acknowledge(static_cast<std::size_t>(marked_));
      // The copy is what Draw reads, so it needs the flag as well.
      entries_[static_cast<std::size_t>(marked_)].acknowledged = true;
      ShowRunStatusWhenShown();
    }
    // Scrolls just far enough to keep the mark in view: with 11 rows and first_ at 0, moving the
    // mark to 11 raises first_ to 1. list_rows_ is at least 1, so the lower bound never passes the
    // upper one.
    first_ = std::clamp(first_, std::max(0, marked_ - list_rows_ + 1), marked_);
    Draw();
  }

 private:
  std::string EntryText(const AlarmEntry& entry) const {
    std::string text = MomentText(entry.began, today_) + "  " + entry.text + "  ";
    text += entry.Active() ? "in alarm" : "cleared " + MomentText(entry.cleared, today_);
    if (entry.acknowledged) text += ", acknowledged";
    return text;
  }

  // The notice line says which alarms wait: one acknowledged drops out of it at once (elsewhere
  // with the next status).
  void ShowRunStatusWhenShown() {
    if (program_.machine.Place() == ui::KeyPlace::Run) ShowRunStatus(program_);
    if (program_.machine.Place() == ui::KeyPlace::MenuBar) ShowKeyHint(program_);
  }

  void Put(int row, const std::string& utf8, bool marked = false) {
    const ui::Colour colour =
        marked ? ui::ColourOf(ui::Role::ListCursor, program_.machine.Ui().Scheme())
               : window_->Colours().text;
    // LineOf pads to the full width, so each line wipes what the previous drawing left there.
    program_.machine.Screen().PutText(window_->ScreenRow(row), window_->ScreenColumn(2),
                                      LineOf(utf8), colour.foreground, colour.background);
  }

  void Draw() {
    int row = 1;
    if (now_.empty()) {
      Put(row++, "No channel is in alarm now.");
    } else {
      Put(row++, "In alarm now:");
      for (std::size_t i = 0; i < now_.size() && i < kNowLines; ++i) {
        std::string line = "  " + now_[i]->text + "  since " + MomentText(now_[i]->began, today_);
        // The last line gives way to a count that includes the channel it would have shown: with
        // seven in alarm, four are listed and then "and 3 more".
        if (i + 1 == kNowLines && now_.size() > kNowLines)
          line = "  and " + std::to_string(now_.size() - kNowLines + 1) + " more";
        Put(row++, line);
      }
    }
    Put(row++, "");
    Put(row++, entries_.empty() ? "No alarm this session."
                                : "This session's alarms, newest first (Enter acknowledges):");
    for (int line = 0; line < list_rows_; ++line) {
      const int index = first_ + line;
      // False only when the session has no alarm, since the list still keeps one row then.
      const bool shown = index < static_cast<int>(entries_.size());
      Put(row++, shown ? EntryText(entries_[static_cast<std::size_t>(index)]) : "",
          shown && index == marked_);
    }
    Put(row++, "");
    Put(row, "Up, Down: choose   Enter: acknowledge   Escape closes this window");
  }

  Program& program_;
  std::vector<AlarmEntry> entries_;
  std::string today_;
  std::vector<const AlarmEntry*> now_;
  int list_rows_ = 1;
  int first_ = 0;
  int marked_ = 0;
  std::optional<ui::Window> window_;
};

}  // namespace

void SetUpAlarmWindow(Program& program) {
  // The handler holds a reference, so the program must outlive the key's binding.
  program.machine.SetWindowKey(frontend::scan::kF2, [&program] { ShowAlarmWindow(program); });
}

void ShowAlarmWindow(Program& program) {
  machine::Machine& machine = program.machine;
  // Copied before the view exists, because its constructor already draws on the screen.
  const screen::Screen before = machine.Screen();
  {
    AlarmWindowView view(program, program.alarm_history.NewestFirst());
    machine.HoldWindow(frontend::scan::kF2, before,
                       [&view](const frontend::Event& event) { view.Take(event); });
  }
  machine.Screen().Restore(before);  // the window put back what was under it as it went
}

}  // namespace veltrane::core
