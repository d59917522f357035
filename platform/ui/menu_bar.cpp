// SPDX-License-Identifier: MIT
// Titles on row 1, pull-downs below them, and the keys and clicks that move through them.
#include "platform/ui/menu_bar.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/runtime_error.h"

namespace veltrane::ui {

namespace {

using frontend::Event;
namespace key = frontend::scan;

// Keeps a table of menus and runs the bar and its pull-downs as a state machine fed one event at a
// time. Entries are defined first, Layout then gives the shown titles their columns, and Paint
// draws them; a title without a column can be neither clicked nor reached by key. Key sends each
// event to KeyOnBar or KeyInMenu, depending on whether open_ holds a pull-down. Choose records the
// selection and closes the pull-down, and the caller then collects it through Choice.
constexpr int kBarRow = 1;
constexpr int kFirstTitleColumn = 2;
constexpr int kFirstItemRow = 3;

char Upper(char letter) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

// Guards the table for the public calls that take positions from outside; Get indexes without a
// check because its callers use loop bounds or numbers already in the table.
void CheckPosition(int menu, int item) {
  if (menu >= 0 && menu <= kLastMenu && item >= 0 && item <= kLastItem) return;
  throw runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0,
                              "Menu " + std::to_string(menu) + " item " + std::to_string(item) +
                                  " is outside the menu table");
}

}  // namespace

char MenuBar::Slot::AccessLetter() const {
  // The 0 returned for a position outside the label matches no key, since the searches are made
  // only with nonzero letters.
  if (access < 1 || access > static_cast<int>(label.size())) return 0;
  return Upper(label[static_cast<std::size_t>(access - 1)]);
}

MenuBar::MenuBar(screen::Screen& screen, EventSource& events) : screen_(screen), events_(events) {}

void MenuBar::Reset() {
  // Closing comes first because Close needs the title's column and label to draw it unlit again;
  // with the table already cleared, the lit title would stay on the screen.
  Close();
  entries_ = {};
  title_columns_ = {};
  pending_ = false;
  chosen_menu_ = 0;
  chosen_item_ = 0;
}

MenuBar::Slot& MenuBar::At(int menu, int item) {
  CheckPosition(menu, item);
  return entries_[static_cast<std::size_t>(menu)][static_cast<std::size_t>(item)];
}

void MenuBar::Entry(int menu, int item, MenuState state, std::string label, int access) {
  // The limit depends on the item, and std::min keeps resize from lengthening a short label.
  label.resize(std::min(label.size(), item == 0 ? kTitleLength : kItemLabelLength));
  At(menu, item) = {state, std::move(label), access};
}

void MenuBar::EntryState(int menu, int item, MenuState state) { At(menu, item).state = state; }

void MenuBar::Layout() {
  title_columns_ = {};
  int column = kFirstTitleColumn;
  for (int menu = 0; menu <= kLastMenu; ++menu) {
    const Slot& title = Get(menu, 0);
    // Empty titles take no room and keep column 0. Disabled ones do get a place, though they
    // cannot be opened.
    if (!title.Shown()) continue;
    // One blank on each side belongs to the title: a 4-letter label at column 2 fills columns 2 to
    // 7, and the next title starts at 8.
    const int width = static_cast<int>(title.label.size()) + 2;
    if (column + width - 1 > screen::kColumns) {
      throw runtime::RuntimeError(runtime::ErrorCode::Refused, {}, 0,
                                  "Menu titles do not fit on one line");
    }
    title_columns_[static_cast<std::size_t>(menu)] = column;
    column += width;
  }
}

void MenuBar::Paint() {
  // The whole row is blanked first so that nothing remains of titles that moved or vanished since
  // the last Paint.
  screen_.PutText(kBarRow, 1, std::string(screen::kColumns, ' '), colours_.normal_foreground,
                  colours_.normal_background);
  for (int menu = 0; menu <= kLastMenu; ++menu) {
    if (title_columns_[static_cast<std::size_t>(menu)] != 0) {
      DrawTitle(menu, open_ && open_->menu == menu);
    }
  }
}

std::string MenuBar::Key() {
  // Set on every call, since the previous event may have opened or closed a pull-down.
  events_.SetPlace(open_ ? KeyPlace::PullDown : KeyPlace::MenuBar);
  const auto event = events_.Poll();
  if (!event) return "";
  return open_ ? KeyInMenu(*event) : KeyOnBar(*event);
}

int MenuBar::Choice(int what) {
  switch (what) {
    case 0:
      // Reading the menu acknowledges the choice, so a caller that tests for a pending one must
      // ask for 2 before 0. Both chosen numbers stay readable afterwards.
      pending_ = false;
      return chosen_menu_;
    case 1:
      return chosen_item_;
    case 2:
      return pending_ ? -1 : 0;
    default:
      return 0;
  }
}

std::string MenuBar::KeyOnBar(const Event& event) {
  if (!event.IsKey()) {
    // Clicks below the bar row are used up without effect while no pull-down is open.
    const int menu = event.row == kBarRow ? TitleAt(event.column) : -1;
    if (menu >= 0) Open(menu);
    return "";
  }
  if (event.IsExtended(key::kF10)) {
    if (FirstTitle() >= 0) Open(FirstTitle());
    return "";
  }
  // Only keys without a character can be Alt combinations, so ordinary typing skips the title
  // search and goes back to the caller as text.
  const char letter = event.character == 0 ? key::LetterOfAlt(event.scan) : '\0';
  const int menu = letter != 0 ? TitleWithLetter(letter) : -1;
  if (menu < 0) return event.KeyText();
  Open(menu);
  return "";
}

std::string MenuBar::KeyInMenu(const Event& event) {
  if (!event.IsKey()) return ClickInMenu(event);
  // While a pull-down is open no key text reaches the caller: a key acts on the menu or is
  // swallowed.
  if (event.IsChar(frontend::kEscape) || event.IsExtended(key::kF10)) {
    Close();
    return "";
  }
  // Without a cursor the index is -1, which Choose ignores, leaving the pull-down open.
  if (event.IsChar(frontend::kEnter)) return Choose(open_->cursor);
  if (event.character != 0) return Choose(ItemWithLetter(static_cast<char>(event.character)));
  switch (event.scan) {
    case key::kLeft:
      // When no other title can be opened, this reopens the same menu with its cursor back on the
      // first selectable item.
      Open(NeighbourTitle(open_->menu, -1));
      break;
    case key::kRight:
      Open(NeighbourTitle(open_->menu, 1));
      break;
    case key::kUp:
      MoveCursor(-1);
      break;
    case key::kDown:
      MoveCursor(1);
      break;
    // From no cursor (or the first item), one step round lands on the first (or last) one.
    case key::kHome:
      open_->cursor = -1;
      MoveCursor(1);
      break;
    case key::kEnd:
      open_->cursor = 0;
      MoveCursor(-1);
      break;
    default: {
      const char letter = key::LetterOfAlt(event.scan);
      const int menu = letter != 0 ? TitleWithLetter(letter) : -1;
      if (menu >= 0) Open(menu);
    }
  }
  return "";
}

std::string MenuBar::ClickInMenu(const Event& click) {
  if (click.row == kBarRow) {
    const int menu = TitleAt(click.column);
    // A second click on the open title closes it, as does a click on a blank or disabled part of
    // the bar.
    if (menu < 0 || menu == open_->menu) {
      Close();
    } else {
      Open(menu);
    }
    return "";
  }
  const Rect& box = open_->box;
  if (!box.Contains(click.row, click.column)) {
    Close();
    return "";
  }
  const int index = click.row - kFirstItemRow;
  // The box's border columns do not count as part of an item. Clicks on the border or on a
  // disabled item leave the pull-down open.
  const bool on_item = index >= 0 && index < static_cast<int>(open_->items.size()) &&
                       click.column > box.left && click.column < box.right;
  if (!on_item || !Get(open_->menu, open_->items[static_cast<std::size_t>(index)]).Selectable()) {
    return "";
  }
  return Choose(index);
}

bool MenuBar::OnBar(int menu) const {
  return title_columns_[static_cast<std::size_t>(menu)] != 0 && Get(menu, 0).Selectable();
}

int MenuBar::TitleWithLetter(char letter) const {
  for (int menu = 0; menu <= kLastMenu; ++menu) {
    if (OnBar(menu) && Get(menu, 0).AccessLetter() == Upper(letter)) return menu;
  }
  return -1;
}

int MenuBar::TitleAt(int column) const {
  for (int menu = 0; menu <= kLastMenu; ++menu) {
    const int left = title_columns_[static_cast<std::size_t>(menu)];
    // The two surrounding blanks are clickable too, matching the width that Layout reserved.
    const int right = left + static_cast<int>(Get(menu, 0).label.size()) + 1;
    if (OnBar(menu) && column >= left && column <= right) return menu;
  }
  return -1;
}

int MenuBar::NeighbourTitle(int menu, int step) const {
  constexpr int kMenus = kLastMenu + 1;
  for (int count = 1; count < kMenus; ++count) {
    // The second addition is needed because a C++ remainder can be negative: from menu 0 a step of
    // -1 gives -1, which becomes 10, the last menu.
    const int other = ((menu + step * count) % kMenus + kMenus) % kMenus;
    if (OnBar(other)) return other;
  }
  return menu;
}

int MenuBar::FirstTitle() const {
  for (int menu = 0; menu <= kLastMenu; ++menu) {
    if (OnBar(menu)) return menu;
  }
  return -1;
}

int MenuBar::ItemWithLetter(char letter) const {
  const auto& items = open_->items;
  for (std::size_t index = 0; index < items.size(); ++index) {
    const Slot& item = Get(open_->menu, items[index]);
    // The result is a position in the open list, not the item number, as Choose expects. If two
    // items share a letter, the first one wins.
    if (item.Selectable() && item.AccessLetter() == Upper(letter)) return static_cast<int>(index);
  }
  return -1;
}

std::vector<int> MenuBar::DefinedItems(int menu) const {
  std::vector<int> items;
  for (int item = 1; item <= kLastItem; ++item) {
    if (Get(menu, item).Shown()) items.push_back(item);
  }
  return items;
}

// The box holds a column for the check mark, the labels and a blank; it hangs below the title,
// moved left when it would pass the last column.
Rect MenuBar::BoxFor(int menu, const std::vector<int>& items) const {
  std::size_t widest = 0;
  for (const int item : items) widest = std::max(widest, Get(menu, item).label.size());
  // Two borders, the check column and the trailing blank add 4. A widest label of 10 gives width
  // 14, so under a title at column 70 the box moves left to 67 and ends at column 80.
  const int width = static_cast<int>(widest) + 4;
  const int left =
      std::min(title_columns_[static_cast<std::size_t>(menu)], screen::kColumns - width + 1);
  return {kBarRow + 1, left, kFirstItemRow + static_cast<int>(items.size()), left + width - 1};
}

void MenuBar::Open(int menu) {
  // Closing first restores the screen beneath the old pull-down, so the new one does not save a
  // copy of it.
  Close();
  DrawTitle(menu, true);
  std::vector<int> items = DefinedItems(menu);
  // A menu without items still opens as a lit title with an empty area, so the arrow keys can move
  // on from it.
  if (items.empty()) {
    constexpr Rect kNothing{1, 1, 0, 0};
    open_.emplace(OpenMenu{menu, {}, -1, kNothing, SavedArea(screen_, kNothing)});
    return;
  }
  const Rect box = BoxFor(menu, items);
  // The area is saved before anything is drawn and includes the shadow; saving later would make
  // Close restore the box itself.
  open_.emplace(OpenMenu{menu, std::move(items), -1, box, SavedArea(screen_, ShadowBounds(box))});
  DrawShadow(screen_, box, shadow_);
  DrawBox(screen_, box, {colours_.normal_foreground, colours_.normal_background});
  MoveCursor(1);  // from no cursor, one step lands on the first selectable item
}

void MenuBar::Close() {
  if (!open_) return;
  open_->under.Restore(screen_);
  // Copied out because the reset destroys the open menu, and the title must be redrawn after that.
  const int menu = open_->menu;
  open_.reset();
  if (title_columns_[static_cast<std::size_t>(menu)] != 0) DrawTitle(menu, false);
}

std::string MenuBar::Choose(int index) {
  if (index < 0) return "";
  // The selection is read out before Close, which discards the item list. A newer choice replaces
  // one not yet collected.
  chosen_menu_ = open_->menu;
  chosen_item_ = open_->items[static_cast<std::size_t>(index)];
  pending_ = true;
  Close();
  return "menu";
}

// Steps round the items to the next selectable one, from the last item when there is no cursor
// yet; with none selectable the cursor stays off.
void MenuBar::MoveCursor(int step) {
  const auto& items = open_->items;
  const int count = static_cast<int>(items.size());
  int index = open_->cursor < 0 ? count - 1 : open_->cursor;
  open_->cursor = -1;
  // At most one full round, so a lone selectable item finds itself again. An empty list never
  // enters the loop, which also avoids a remainder by zero.
  for (int tries = 0; tries < count; ++tries) {
    index = ((index + step) % count + count) % count;
    if (Get(open_->menu, items[static_cast<std::size_t>(index)]).Selectable()) {
      open_->cursor = index;
      break;
    }
  }
  DrawItems();
}

MenuBar::Look MenuBar::LookOf(bool under_cursor, bool selectable) const {
  const MenuColours& c = colours_;
  if (under_cursor) {
    return {{c.cursor_foreground, c.cursor_background}, {c.cursor_highlight, c.cursor_background}};
  }
  if (!selectable) {
    const Colour disabled{c.disabled_foreground, c.normal_background};
    // The access letter gets the same colour as the text, so a disabled entry does not advertise a
    // key.
    return {disabled, disabled};
  }
  return {{c.normal_foreground, c.normal_background}, {c.highlight, c.normal_background}};
}

void MenuBar::DrawTitle(int menu, bool under_cursor) {
  const Slot& title = Get(menu, 0);
  const Look look = LookOf(under_cursor, title.Selectable());
  // The leading blank puts the access letter at its own position in the drawn text.
  PutMarkedText(screen_, kBarRow, title_columns_[static_cast<std::size_t>(menu)],
                " " + title.label + " ", look.text, title.access, look.letter);
}

void MenuBar::DrawItems() {
  const Rect& box = open_->box;
  for (std::size_t index = 0; index < open_->items.size(); ++index) {
    const Slot& item = Get(open_->menu, open_->items[index]);
    const Look look = LookOf(static_cast<int>(index) == open_->cursor, item.Selectable());
    // The check column shifts the label by one, as the leading blank does in a title, so the
    // access position can be passed on unchanged.
    std::string text(1,
                     item.state == MenuState::Checked ? static_cast<char>(glyph::kCheckMark) : ' ');
    text += item.label;
    text.resize(static_cast<std::size_t>(box.Width() - 2), ' ');
    PutMarkedText(screen_, kFirstItemRow + static_cast<int>(index), box.left + 1, text, look.text,
                  item.access, look.letter);
  }
}

}  // namespace veltrane::ui
