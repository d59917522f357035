// SPDX-License-Identifier: MIT
// The print masks of the run display and the gas lines ("###.####", "Sc###.### Off###.###",
// "Time      = #######", "Gas = ###.##" ...): one formatter for all of them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::format {

// A mask is literal text with numeric fields. A field is a run of "#" digit positions, optionally a
// "." and more "#" (the decimals); ".##" and "##." are fields too. Each field takes the next value:
// rounded to the field's decimals (halves away from zero, on the exact value), right-aligned with
// leading blanks, a "0" before the point when the integer part is 0 and a position is free for it
// ("-.50" in "#.##"), a "-" taking one digit position (a negative value that rounds to zero keeps
// its "-"). Fit is decided after rounding: a value that does not fit is written in full with the
// field's decimals after a "%" ("%1000.0000"), and the output grows longer than the mask. Text
// outside fields is copied unchanged.
class PrintMask {
 public:
  explicit PrintMask(std::string_view mask);

  // One value per field, in order. Rounding is exact for any double; singles and 32-bit integers
  // (and any double with at most 4 decimals shown) take the fast way. Infinity and NaN, which the
  // program's data never hold, are written as "%inf" and "%nan". Throws std::invalid_argument when
  // the count differs from FieldCount().
  std::string Format(std::span<const double> values) const;
  std::string Format(double value) const { return Format(std::span<const double>(&value, 1)); }

  std::size_t FieldCount() const { return field_count_; }

 private:
  struct Piece {
    std::string literal;  // text before the field (or trailing text when the piece has no field)
    int integer_digits = 0;
    int decimals = -1;  // -1: no point in the field
    bool has_field = false;
  };
  std::vector<Piece> pieces_;
  std::size_t field_count_ = 0;
};

// Formats one number into one field shape: `integer_digits` positions before the point and
// `decimals` after it (-1: no point). The building block of PrintMask.
std::string FormatField(double value, int integer_digits, int decimals);

}  // namespace veltrane::format
