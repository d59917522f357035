// SPDX-License-Identifier: MIT
// --where: the rows a command keeps, chosen by an expression over their values, as
// "ch13 > 1.7 and (PIN < 3 or gas >= 5)". The expression goes through muparser (comparisons, and
// / && , or / ||, not as !, arithmetic and its functions); this file only names the values.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "batch/replay_row.h"
#include "channels/channel_table.h"
#include "records/data_record.h"

namespace mu {
class Parser;
}

namespace veltrane::batch {

class RowFilter {
 public:
  // Raises RuntimeError carrying "--where" when the expression cannot be read or names a value
  // the rows do not have.
  RowFilter(const RowFilter&) = delete;
  RowFilter& operator=(const RowFilter&) = delete;
  ~RowFilter();

  // The replay's rows: chN for each display channel (0..71) and ch80, a channel also by its
  // short name (as the constants file spells it, or in lower case), record, elapsed_seconds,
  // gas, joules_in and joules_out.
  static std::unique_ptr<RowFilter> OfReplayRows(const std::string& expression,
                                                 const channels::ChannelTable& table);
  // The data file's records as dump writes them: countN (0..63), record, elapsed_seconds, gas.
  static std::unique_ptr<RowFilter> OfRecords(const std::string& expression);

  bool Keeps(const ReplayRow& row);
  bool Keeps(std::int64_t number, const records::DataRecord& record);

 private:
  RowFilter();
  void Define(const std::string& name, double& value);
  void Compile(const std::string& expression);
  bool Holds();

  std::unique_ptr<mu::Parser> parser_;
  std::array<double, channels::kDisplayedChannelCount> values_{};
  std::array<double, channels::kConverterInputCount> counts_{};
  double record_ = 0.0;
  double elapsed_seconds_ = 0.0;
  double gas_ = 0.0;
  double joules_in_ = 0.0;
  double joules_out_ = 0.0;
  double channel80_ = 0.0;
};

}  // namespace veltrane::batch
