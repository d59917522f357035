// SPDX-License-Identifier: MIT
// The pull-down menu bar on screen row 1: titles (item 0 of each menu) and their items, each with a
// state and an access letter. It never waits: every Key call takes at most one event, so an open
// pull-down is a state that lasts across calls while the program's loop keeps running.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontend/event.h"
#include "platform/screen/screen.h"
#include "platform/ui/colours.h"
#include "platform/ui/drawing.h"
#include "platform/ui/event_source.h"

namespace veltrane::ui {

inline constexpr int kLastMenu = 10;
inline constexpr int kLastItem = 20;
inline constexpr std::size_t kItemLabelLength = 30;
inline constexpr std::size_t kTitleLength = 15;

enum class MenuState { Empty = -1, Disabled = 0, Enabled = 1, Checked = 2 };

struct MenuColours {
  int normal_foreground = 0;
  int normal_background = 7;
  int highlight = 4;  // the access letter
  int disabled_foreground = 8;
  int cursor_foreground = 15;
  int cursor_background = 0;
  int cursor_highlight = 12;  // the access letter under the cursor
};

class MenuBar {
 public:
  MenuBar(screen::Screen& screen, EventSource& events);

  // Forgets every entry and any pending choice; an open pull-down closes.
  void Reset();
  // Defines an entry; the label is cut to 30 characters (15 for a title, item 0). `access` is the
  // 1-based position of the access letter in the label (none when outside it).
  void Entry(int menu, int item, MenuState state, std::string label, int access);
  void EntryState(int menu, int item, MenuState state);
  void SetColours(const MenuColours& colours) { colours_ = colours; }
  void SetShadow(Colour shadow) { shadow_ = shadow; }
  // Places the titles on the row; throws RuntimeError when they do not fit in 80 columns.
  void Layout();
  // Draws the bar row (the open pull-down, if any, stays).
  void Paint();
  // Takes one event if one waits: "" for none or one the menu used, "menu" when an item has just
  // been chosen, otherwise the key's text (one character, or "\0" and the scan code).
  std::string Key();
  // 0: the chosen menu, clearing the pending choice; 1: the chosen item; 2: -1 while a choice is
  // pending, else 0.
  int Choice(int what);

 private:
  struct Slot {
    MenuState state = MenuState::Empty;
    std::string label;
    int access = 0;
    bool Shown() const { return state != MenuState::Empty; }
    bool Selectable() const { return state == MenuState::Enabled || state == MenuState::Checked; }
    char AccessLetter() const;
  };
  struct OpenMenu {
    int menu;
    std::vector<int> items;  // defined item numbers, ascending
    int cursor;              // index into items, -1 when none is selectable
    Rect box;
    SavedArea under;
  };

  struct Look {
    Colour text;
    Colour letter;
  };

  Slot& At(int menu, int item);  // checks the position
  const Slot& Get(int menu, int item) const {
    return entries_[static_cast<std::size_t>(menu)][static_cast<std::size_t>(item)];
  }
  bool OnBar(int menu) const;  // laid out and selectable
  Look LookOf(bool under_cursor, bool selectable) const;
  std::string KeyOnBar(const frontend::Event& event);
  std::string KeyInMenu(const frontend::Event& event);
  std::string ClickInMenu(const frontend::Event& click);
  int TitleWithLetter(char letter) const;
  int TitleAt(int column) const;
  int NeighbourTitle(int menu, int step) const;
  int FirstTitle() const;
  int ItemWithLetter(char letter) const;
  std::vector<int> DefinedItems(int menu) const;
  Rect BoxFor(int menu, const std::vector<int>& items) const;
  void Open(int menu);
  void Close();
  std::string Choose(int index);
  void MoveCursor(int step);
  void DrawTitle(int menu, bool under_cursor);
  void DrawItems();

  screen::Screen& screen_;
  EventSource& events_;
  std::array<std::array<Slot, kLastItem + 1>, kLastMenu + 1> entries_{};
  std::array<int, kLastMenu + 1> title_columns_{};  // 0: not on the bar
  MenuColours colours_;
  Colour shadow_{8, 0};
  std::optional<OpenMenu> open_;
  int chosen_menu_ = 0;
  int chosen_item_ = 0;
  bool pending_ = false;
};

}  // namespace veltrane::ui
