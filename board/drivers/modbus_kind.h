// SPDX-License-Identifier: MIT
// The table's Modbus TCP module: "modbus:HOST[:PORT]" and its --board-map.
#pragma once

#include "board/drivers/board_table.h"

namespace veltrane::board::drivers {

std::unique_ptr<ChosenBoard> ChooseModbusBoard(const std::string& option, std::string_view argument,
                                               const std::optional<std::filesystem::path>& map);

}  // namespace veltrane::board::drivers
