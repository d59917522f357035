// SPDX-License-Identifier: MIT
// The whole records of a data file's bytes, decoded; a partial last record is left out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "records/data_record.h"

namespace veltrane::testing {

inline std::vector<records::DataRecord> RecordsOf(const std::string& bytes) {
  std::vector<records::DataRecord> records;
  for (std::size_t at = 0; at + records::kDataRecordLength <= bytes.size();
       at += records::kDataRecordLength) {
    records::DataRecordBytes one{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), one.size(), one.begin());
    records.push_back(records::DecodeDataRecord(one));
  }
  return records;
}

}  // namespace veltrane::testing
