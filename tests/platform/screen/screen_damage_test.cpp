// SPDX-License-Identifier: MIT
// Damage tracking: which rows a front-end must redraw after each kind of change.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "platform/screen/screen.h"

namespace veltrane::screen {
namespace {

// Checks the damage a screen reports after a change, by rows and by single cells, together with
// the version counter. The table tests share one pattern: set up a screen, take the damage so that
// the setup does not count, apply one change, then compare what the next take returns. Taking the
// damage also resets it, so the order of these calls decides what a case measures. Rows and
// columns count from 1, while pixels count from 0.
struct DamageCase {
  const char* name;
  std::function<void(Screen&)> change;
  std::vector<int> rows;
};

std::vector<int> AllRows(int count) {
  std::vector<int> rows;
  for (int row = 1; row <= count; ++row) rows.push_back(row);
  return rows;
}

TEST(ScreenDamage, RowsOfEachChange) {
  // A pixel's row is y / 8 + 1, so y 20 gives row 3 and a fill from y 10 to 30 gives rows 2 to 4.
  // By that rule y 346 would be row 44; it is reported as row 43, the last one.
  const std::vector<DamageCase> cases = {
      {"a write",
       [](Screen& s) {
         s.Locate(5, 3);
         s.Write("ab");
       },
       {5}},
      {"a write that wraps",
       [](Screen& s) {
         s.Locate(5, 80);
         s.Write("ab");
       },
       {5, 6}},
      {"put text", [](Screen& s) { s.PutText(12, 1, "x", 7, 0); }, {12}},
      {"a pixel", [](Screen& s) { s.SetPixel(0, 20, 1); }, {3}},
      {"a pixel below the last cell row", [](Screen& s) { s.SetPixel(0, 346, 1); }, {43}},
      {"a fill over three rows", [](Screen& s) { s.FillRect(0, 10, 5, 30, 1); }, {2, 3, 4}},
      {"a scroll",
       [](Screen& s) {
         // The line end must come on the last row to scroll; elsewhere it moves just the cursor
         // and damages no row, as the last case shows.
         s.Locate(43, 1);
         s.EndLine();
       },
       AllRows(43)},
      {"a clear", [](Screen& s) { s.Clear(); }, AllRows(43)},
      {"cursor and colours only",
       [](Screen& s) {
         s.Locate(9, 9);
         s.SetColors(1, 2);
       },
       {}},
      {"a line end inside the screen", [](Screen& s) { s.EndLine(); }, {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Screen screen;
    screen.SetMode(Mode::GraphicsColor);
    // Discards the damage of the new screen and its mode change, which would otherwise mark all 43
    // rows and set mode_changed.
    screen.TakeDamage();
    test.change(screen);
    const Screen::Damage damage = screen.TakeDamage();
    EXPECT_FALSE(damage.mode_changed);
    EXPECT_EQ(damage.rows, test.rows);
  }
}

struct Position {
  int row;
  int column;
  bool operator==(const Position&) const = default;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print readable
// positions when a comparison fails.
void PrintTo(const Position& position, std::ostream* out) {
  *out << position.row << "," << position.column;
}

// Lists the damaged cells row by row from left to right, so expected lists must be in that order.
std::vector<Position> DamagedCells(const Screen::Damage& damage) {
  std::vector<Position> cells;
  for (int row = 1; row <= 43; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (damage.Cell(row, column)) cells.push_back({row, column});
    }
  }
  return cells;
}

TEST(ScreenDamage, CellsOfEachChange) {
  struct CellCase {
    const char* name;
    std::function<void(Screen&)> change;
    std::vector<Position> cells;
  };
  // Each case starts with "ok" already drawn at row 9, column 9 and its damage taken. Drawing
  // identical cells again is therefore expected to damage nothing.
  const std::vector<CellCase> cases = {
      {"a write", [](Screen& s) { s.PutText(5, 3, "ab", 7, 0); }, {{5, 3}, {5, 4}}},
      {"the same text again", [](Screen& s) { s.PutText(9, 9, "ok", 7, 0); }, {}},
      {"the same text in another colour",
       [](Screen& s) { s.PutText(9, 9, "ok", 2, 0); },
       {{9, 9}, {9, 10}}},
      {"the same text over a pixel",
       [](Screen& s) {
         // Pixel (64, 64) is the top left corner of cell (9, 9), since 64 / 8 + 1 = 9. Redrawing
         // "ok" then damages that cell because its pixel goes, while the "k" beside it is
         // unchanged.
         s.SetPixel(64, 64, 3);
         s.TakeDamage();
         s.PutText(9, 9, "ok", 7, 0);
       },
       {{9, 9}}},
      {"a pixel", [](Screen& s) { s.SetPixel(17, 20, 1); }, {{3, 3}}},
      {"a pixel below the last cell row", [](Screen& s) { s.SetPixel(9, 346, 1); }, {{43, 2}}},
      {"a fill over two cells", [](Screen& s) { s.FillRect(8, 8, 23, 15, 1); }, {{2, 2}, {2, 3}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    Screen screen;
    screen.SetMode(Mode::GraphicsColor);
    screen.PutText(9, 9, "ok", 7, 0);
    screen.TakeDamage();
    test.change(screen);
    EXPECT_EQ(DamagedCells(screen.TakeDamage()), test.cells);
  }
}

TEST(ScreenDamage, ANewScreenAndAModeChangeDamageEverything) {
  Screen screen;
  Screen::Damage first = screen.TakeDamage();
  EXPECT_TRUE(first.mode_changed);
  EXPECT_EQ(first.rows, AllRows(25));
  screen.SetMode(Mode::Text43);
  const Screen::Damage changed = screen.TakeDamage();
  EXPECT_TRUE(changed.mode_changed);
  EXPECT_EQ(changed.rows, AllRows(43));
}

TEST(ScreenDamage, TakingTheDamageClearsIt) {
  Screen screen;
  screen.Write("x");
  screen.TakeDamage();
  const Screen::Damage again = screen.TakeDamage();
  EXPECT_FALSE(again.mode_changed);
  EXPECT_TRUE(again.rows.empty());
}

TEST(ScreenDamage, VersionMovesOnVisibleChangesOnly) {
  Screen screen;
  // Runs one change and tells whether the version differs afterwards. The calls below share one
  // screen, so each starts from the state the previous one left.
  const auto moved = [&screen](const std::function<void()>& change) {
    const std::uint64_t before = screen.Version();
    change();
    return screen.Version() != before;
  };
  EXPECT_TRUE(moved([&] { screen.Write("a"); }));
  EXPECT_TRUE(moved([&] { screen.Locate(3, 3); }));
  EXPECT_TRUE(moved([&] { screen.ShowCursor(true); }));
  EXPECT_FALSE(moved([&] { screen.SetColors(1, 2); }));
  EXPECT_FALSE(moved([&] { screen.TakeDamage(); }));
  EXPECT_FALSE(moved([&] { screen.SetPixel(1, 1, 1); }));  // a text mode has no pixels
}

}  // namespace
}  // namespace veltrane::screen
