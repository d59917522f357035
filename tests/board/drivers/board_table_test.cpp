// SPDX-License-Identifier: MIT
// The board table: each board listed once, and what choosing one gives.
#include "board/drivers/board_table.h"

#include <gtest/gtest.h>

#include <set>

#include "board/ports/simulated_board.h"
#include "platform/files/drive_map.h"
#include "platform/frontend/headless/headless_front_end.h"

namespace veltrane::board::drivers {
namespace {

// Checks the table of boards against its own listing and lookup, then follows one choice through
// to the hardware level. ChooseBoard yields the registers, a machine is built on them, and the
// driver made for that machine must reach the same simulated board.
TEST(BoardTableTest, EveryBoardIsListedOnceWithItsUsage) {
  std::set<std::string_view> names;
  const std::string list = BoardListText();
  for (const BoardKind& kind : BoardKinds()) {
    EXPECT_TRUE(names.insert(kind.name).second) << kind.name;
    // The line break before and the blank after keep a usage text from matching inside a longer
    // one.
    EXPECT_NE(list.find("\n  " + BoardUsage(kind) + " "), std::string::npos) << list;
    // Lookup goes by the name before the colon, and comparing addresses proves it returns the
    // table's own entry.
    EXPECT_EQ(FindBoardKind(std::string(kind.name) + ":x"), &kind);
  }
  EXPECT_EQ(FindBoardKind("pci"), nullptr);
}

TEST(BoardTableTest, TheSimulatedBoardIsTheRegisterFileDrivenByTheRegisterProtocol) {
  frontend::headless::HeadlessFrontEnd front_end;
  const auto chosen = ChooseBoard("sim", std::nullopt);
  io::PortIo* registers = chosen->Registers(front_end.Clock());
  ASSERT_NE(dynamic_cast<ports::SimulatedBoard*>(registers), nullptr);
  const files::DriveMap drives;
  machine::Machine machine(front_end, front_end.Clock(), *registers, drives);
  BoardState state;
  const auto driver = chosen->Driver(machine, state);
  EXPECT_EQ(BoardLine(*driver).rfind("board sim (simulated): the simulated board and rig", 0), 0U)
      << BoardLine(*driver);
  driver->LoadOutput(3, 1234);
  EXPECT_EQ(dynamic_cast<ports::SimulatedBoard*>(registers)->OutputLatches()[3], 1234);
}

}  // namespace
}  // namespace veltrane::board::drivers
