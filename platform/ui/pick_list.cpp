// SPDX-License-Identifier: MIT
// The list chooser's window, its marked line and scrolling, and its key and click handling.
#include "platform/ui/pick_list.h"

#include <algorithm>
#include <optional>

#include "platform/ui/button.h"
#include "platform/ui/drawing.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/window.h"

namespace veltrane::ui {

namespace {

using frontend::Event;
namespace key = frontend::scan;

// Window coordinates: the list's box on rows 1-14, columns 2-18 (lines on rows 2-13 from column 3),
// the rule on row 15, the buttons on row 16 ("OK" at column 2, "Cancel" at 9).
constexpr int kInteriorRows = 16;
constexpr int kInteriorColumns = 19;
constexpr int kBoxLeft = 2;
// The lines' width plus one puts the right border directly after the text; the top and bottom
// borders likewise lie just outside the line rows.
constexpr int kBoxRight = kBoxLeft + kPickLineWidth + 1;
constexpr int kFirstLineRow = 2;
constexpr int kLastLineRow = kFirstLineRow + kPickVisibleLines - 1;
constexpr int kRuleRow = kLastLineRow + 2;
constexpr int kButtonRow = kRuleRow + 1;
constexpr int kOk = 1;
constexpr int kCancel = 2;

Rect CentredInterior(const screen::Screen& screen) {
  // On 25 rows the interior starts at row 5 and ends at row 20; on short screens the top stops at
  // row 2. Across 80 columns it spans 31 to 49.
  const int top = std::max(2, (screen.Rows() - (kInteriorRows + 3)) / 2 + 2);
  const int left = (screen::kColumns - (kInteriorColumns + 2)) / 2 + 2;
  return {top, left, top + kInteriorRows - 1, left + kInteriorColumns - 1};
}

// Holds the window, the marked line and the scroll position for one run of the chooser. Act
// changes that state or yields a result, and Draw shows it; the focus lives outside, in the ring
// that PickList passes in.
class PickListView {
 public:
  PickListView(screen::Screen& screen, ColourScheme scheme, const std::vector<std::string>& entries)
      : scheme_(scheme),
        entries_(entries),
        window_(screen, CentredInterior(screen), OwnWindowColours(scheme),
                ColourOf(Role::Shadow, scheme)) {
    // The box and the rule are drawn once here; Draw repaints only what can change inside them.
    window_.InnerBox(kFirstLineRow - 1, kBoxLeft, kLastLineRow + 1, kBoxRight);
    window_.Rule(kRuleRow);
  }

  void Draw(Focus focus) const;
  // The result the event gives, or nothing while the chooser stays open.
  std::optional<int> Act(const Event& event, FocusRing& ring);

 private:
  int Count() const { return static_cast<int>(entries_.size()); }
  // Results count from 1, which leaves 0 free to mean cancelled.
  int Picked() const { return cursor_ + 1; }
  void Move(int delta);
  void MoveTo(int index);
  std::optional<int> ActOnKey(const Event& event, FocusRing& ring);
  std::optional<int> ActOnClick(const Event& click);

  ColourScheme scheme_;
  // A reference, not a copy: the caller's list must outlive the view and keep its size while the
  // chooser runs.
  const std::vector<std::string>& entries_;
  Window window_;
  Button ok_{kButtonRow, 2, "OK", ButtonState::Default};
  Button cancel_{kButtonRow, 9, "Cancel", ButtonState::Normal};
  int cursor_ = 0;  // index of the marked line
  int first_ = 0;   // index of the top visible line
};

void PickListView::Draw(Focus focus) const {
  screen::Screen& screen = window_.Target();
  const Colour text = window_.Colours().text;
  const Colour marked = ColourOf(Role::ListCursor, scheme_);
  for (int line = 0; line < kPickVisibleLines; ++line) {
    const int index = first_ + line;
    std::string shown = index < Count() ? entries_[static_cast<std::size_t>(index)] : "";
    // Cuts long entries and pads short ones, so each row is fully overwritten when the list
    // scrolls. Rows past the last entry become blank.
    shown.resize(kPickLineWidth, ' ');
    const Colour colour = index == cursor_ ? marked : text;
    screen.PutText(window_.ScreenRow(kFirstLineRow + line), window_.ScreenColumn(kBoxLeft + 1),
                   shown, colour.foreground, colour.background);
  }
  const Colour frame = window_.Colours().frame;
  const auto mark = [&](int row, bool more, std::uint8_t arrow) {
    // Without more entries in that direction the border character is put back, erasing an arrow
    // from an earlier draw.
    const std::uint8_t character = more ? arrow : glyph::kVertical;
    screen.PutCell(window_.ScreenRow(row), window_.ScreenColumn(kBoxRight),
                   {character, static_cast<std::uint8_t>(frame.foreground),
                    static_cast<std::uint8_t>(frame.background)});
  };
  mark(kFirstLineRow, first_ > 0, glyph::kArrowUp);
  mark(kLastLineRow, first_ + kPickVisibleLines < Count(), glyph::kArrowDown);
  const Colour focus_colour = ColourOf(Role::Focus, scheme_);
  ok_.Draw(window_, focus.IsButton(kOk), focus_colour);
  cancel_.Draw(window_, focus.IsButton(kCancel), focus_colour);
}

void PickListView::Move(int delta) { MoveTo(cursor_ + delta); }

void PickListView::MoveTo(int index) {
  // Steps past either end stop there instead of wrapping. The clamp needs at least one entry,
  // which PickList ensures by returning early on an empty list.
  cursor_ = std::clamp(index, 0, Count() - 1);
  // Scrolls just far enough to keep the mark visible. With 12 visible lines, moving to index 12
  // from a top of 0 makes the top 1; moving to index 3 from a top of 5 makes it 3.
  first_ = std::clamp(first_, cursor_ - kPickVisibleLines + 1, cursor_);
}

std::optional<int> PickListView::Act(const Event& event, FocusRing& ring) {
  return event.IsKey() ? ActOnKey(event, ring) : ActOnClick(event);
}

std::optional<int> PickListView::ActOnKey(const Event& event, FocusRing& ring) {
  const Focus focus = ring.Current();
  // Enter takes the marked line from the list as well as from OK; only focus on Cancel changes its
  // meaning. Space, by contrast, does nothing while the list has the focus.
  if (event.IsChar(frontend::kEnter)) return focus.IsButton(kCancel) ? 0 : Picked();
  if (event.IsChar(frontend::kSpace) && focus.IsButton(kOk)) return Picked();
  if (event.IsChar(frontend::kSpace) && focus.IsButton(kCancel)) return 0;
  if (event.IsChar(frontend::kEscape)) return 0;
  if (event.IsChar(frontend::kTab)) ring.Next();
  if (event.IsExtended(key::kShiftTab)) ring.Previous();
  // The movement keys work whichever control has the focus, so the mark can be moved while a
  // button is selected.
  if (event.IsExtended(key::kUp)) Move(-1);
  if (event.IsExtended(key::kDown)) Move(1);
  if (event.IsExtended(key::kPageUp)) Move(-kPickVisibleLines);
  if (event.IsExtended(key::kPageDown)) Move(kPickVisibleLines);
  if (event.IsExtended(key::kHome)) MoveTo(0);
  if (event.IsExtended(key::kEnd)) MoveTo(Count() - 1);
  return std::nullopt;
}

std::optional<int> PickListView::ActOnClick(const Event& click) {
  if (ok_.Contains(window_, click.row, click.column)) return Picked();
  if (cancel_.Contains(window_, click.row, click.column)) return 0;
  // Clicks arrive in screen coordinates. Here row 0 is the first visible line and column 0 the
  // box's left border, so text starts at column 1.
  const int row = click.row - window_.ScreenRow(kFirstLineRow);
  const int column = click.column - window_.ScreenColumn(kBoxLeft);
  if (row < 0 || row >= kPickVisibleLines) return std::nullopt;
  if (column == kBoxRight - kBoxLeft) {  // the arrows on the box's right side scroll
    // The arrow moves the mark, not the view, so the list scrolls only once the mark would leave
    // the visible lines.
    if (row == 0) Move(-1);
    if (row == kPickVisibleLines - 1) Move(1);
    return std::nullopt;
  }
  const int index = first_ + row;
  if (column < 1 || column > kPickLineWidth || index >= Count()) return std::nullopt;
  // A click on an entry picks it at once, without marking it first. Blank rows below the last
  // entry were ruled out above.
  return index + 1;
}

}  // namespace

int PickList(screen::Screen& screen, EventSource& events, ColourScheme scheme,
             const std::vector<std::string>& entries) {
  // Nothing to choose counts as cancelled, and the screen is left untouched.
  if (entries.empty()) return 0;
  screen.ShowCursor(false);
  PickListView view(screen, scheme, entries);
  FocusRing ring({Focus::OnList(), Focus::OnButton(kOk), Focus::OnButton(kCancel)},
                 Focus::OnList());
  const InPlace place(events, KeyPlace::PickList);
  for (;;) {
    // Redrawn before every wait, so the effect of the last event is visible before the next one is
    // taken.
    view.Draw(ring.Current());
    if (const auto result = view.Act(events.Wait(), ring)) return *result;
  }
}

}  // namespace veltrane::ui
