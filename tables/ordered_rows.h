// SPDX-License-Identifier: MIT
// Rows of CSV written in their order, from one job or several: with one, each row is printed on
// the filling thread; with more, they go through OrderedBlocks on the others. The bytes are the
// same for any number.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

#include "batch/command_output.h"
#include "tables/csv_writer.h"
#include "tables/ordered_blocks.h"

namespace veltrane::tables {

template <typename Item>
class OrderedRows {
 public:
  using Format = typename OrderedBlocks<Item>::Format;

  // `jobs` threads at work: with more than one, `jobs` - 1 run `format` on blocks of
  // `block_items`.
  OrderedRows(int jobs, std::size_t block_items, Format format, batch::CommandOutput& out)
      : out_(out) {
    if (jobs > 1) {
      blocks_ =
          std::make_unique<OrderedBlocks<Item>>(jobs - 1, block_items, std::move(format), out);
      return;
    }
    format_ = std::move(format);
    direct_.emplace(out);
  }

  // The place of the next row's item; with one job the row before is printed now.
  Item& Next() {
    if (blocks_) return blocks_->Next();
    PrintPending();
    pending_ = true;
    return item_;
  }

  // Hands on what is left and finishes the output. Raises what the output raised.
  void Finish() {
    if (blocks_) {
      blocks_->Finish();
      out_.Finish();
      return;
    }
    PrintPending();
    direct_->Finish();
  }

 private:
  void PrintPending() {
    if (!pending_) return;
    format_(std::span<const Item>(&item_, 1), *direct_);
    pending_ = false;
  }

  batch::CommandOutput& out_;
  std::unique_ptr<OrderedBlocks<Item>> blocks_;  // with more than one job
  Format format_;                                // with one
  std::optional<CsvWriter> direct_;
  Item item_{};
  bool pending_ = false;
};

}  // namespace veltrane::tables
