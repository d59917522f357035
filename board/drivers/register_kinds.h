// SPDX-License-Identifier: MIT
// The table's boards reached register by register: the simulated register file and the real
// ports, both driven by the register protocol.
#pragma once

#include "board/drivers/board_table.h"

namespace veltrane::board::drivers {

std::unique_ptr<ChosenBoard> ChooseSimulatedBoard(const std::string& option,
                                                  std::string_view argument,
                                                  const std::optional<std::filesystem::path>& map);
std::unique_ptr<ChosenBoard> ChooseRealPorts(const std::string& option, std::string_view argument,
                                             const std::optional<std::filesystem::path>& map);

}  // namespace veltrane::board::drivers
