// The replay as an HDF5 file: one row per record in datasets an analyst reads with h5py or any
// HDF5 reader. Written beside the target under a hidden temporary name (removed on failure and on
// a signal that ends the run) and renamed over it only when all is written.
//
//   record           int64    (records)            the record's number in its file
//   timestamp        string   (records)            "yyyy-mm-ddThh:mm:ss", empty for a record
//                                                  with no sound date and time
//   elapsed_seconds  int32    (records)
//   gas              float32  (records)
//   values           float32  (records, channels)  the chosen display channels; attributes
//                                                  channels, short_names, long_names,
//                                                  offset_volts, scale_factor
//   joules_in, joules_out, ch80  float32 (records) ch80 with its short_name and long_name
//   file attributes  data_file, constants_file
//
// The datasets are chunked and compressed (shuffle and deflate) and grow as the records come.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/channel_table.h"
#include "tables/replay_csv.h"

namespace veltrane::app {

struct Hdf5Names {
  std::string data_file;  // as the user named them
  std::string constants_file;
};

class ReplayHdf5 {
 public:
  // Creates the temporary file with its datasets and attributes; `chosen` are the display
  // channels of `values`' columns. Raises RuntimeError carrying `file_name`.
  ReplayHdf5(const std::string& file_name, std::vector<int> chosen,
             const channels::ChannelTable& table, const Hdf5Names& names);
  // Without Commit() the temporary file is removed and the target stays as it was.
  ~ReplayHdf5();
  ReplayHdf5(const ReplayHdf5&) = delete;
  ReplayHdf5& operator=(const ReplayHdf5&) = delete;

  void Row(const ReplayRow& row);
  // Writes what is buffered, closes and syncs the file and renames it over the target.
  void Commit();

 private:
  class File;
  std::unique_ptr<File> file_;
};

}  // namespace veltrane::app
