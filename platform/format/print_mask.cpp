// SPDX-License-Identifier: MIT
// Splits a print mask into literal text and numeric fields and fills the fields in order.
#include "platform/format/print_mask.h"

#include <stdexcept>
#include <utility>

#include "platform/format/mask_field.h"

namespace veltrane::format {

namespace {

std::size_t CountRun(std::string_view text, std::size_t from, char c) {
  std::size_t end = from;
  while (end < text.size() && text[end] == c) ++end;
  return end - from;
}

// A point opens a field only with a "#" right after it, so the one in "No. ##" stays literal.
bool StartsField(std::string_view mask, std::size_t at) {
  return mask[at] == '#' || (mask[at] == '.' && at + 1 < mask.size() && mask[at + 1] == '#');
}

}  // namespace

PrintMask::PrintMask(std::string_view mask) {
  Piece piece;
  std::size_t at = 0;
  while (at < mask.size()) {
    if (!StartsField(mask, at)) {
      piece.literal += mask[at++];
      continue;
    }
    piece.has_field = true;
    piece.integer_digits = static_cast<int>(CountRun(mask, at, '#'));
    at += static_cast<std::size_t>(piece.integer_digits);
    // A point directly after the digits belongs to the field even with no "#" behind it: "##."
    // gives 0 decimals, not -1. In "#.#.#" the second point starts a new field with 0 integer
    // digits.
    if (at < mask.size() && mask[at] == '.') {
      piece.decimals = static_cast<int>(CountRun(mask, at + 1, '#'));
      at += 1 + static_cast<std::size_t>(piece.decimals);
    }
    pieces_.push_back(std::move(piece));
    ++field_count_;
    // A moved-from piece has no sure content, so the next one starts fresh, with decimals back at
    // -1.
    piece = Piece{};
  }
  // Text after the last field becomes a piece that takes no value in Format.
  if (!piece.literal.empty()) pieces_.push_back(std::move(piece));
}

std::string PrintMask::Format(std::span<const double> values) const {
  // The loop below steps through values without a bounds check, so the count must match first.
  if (values.size() != FieldCount()) {
    throw std::invalid_argument("print mask given " + std::to_string(values.size()) +
                                " values for " + std::to_string(FieldCount()) + " fields");
  }
  std::string out;
  out.reserve(32);
  auto value = values.begin();
  for (const Piece& piece : pieces_) {
    out += piece.literal;
    if (piece.has_field) AppendField(out, *value++, piece.integer_digits, piece.decimals);
  }
  return out;
}

std::string FormatField(double value, int integer_digits, int decimals) {
  std::string out;
  AppendField(out, value, integer_digits, decimals);
  return out;
}

}  // namespace veltrane::format
