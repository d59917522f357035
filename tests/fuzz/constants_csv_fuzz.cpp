// SPDX-License-Identifier: MIT
// Any bytes as a constants CSV to import: refused with the runtime's error, or a table whose own
// CSV imports to the same table.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/runtime/runtime_error.h"
#include "tables/constants_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrane;
  channels::ChannelTable table;
  try {
    table = tables::TableFromCsv(fuzz::TextOf(data, size), "fuzz.csv");
  } catch (const runtime::RuntimeError&) {
    return 0;
  }
  const channels::ChannelTable again =
      tables::TableFromCsv(tables::ConstantsCsv(table), "fuzz.csv");
  fuzz::Require(again == table, "an exported table imports as it was");
  return 0;
}
