// SPDX-License-Identifier: MIT
// A text output that tracks its column, and the layout rules that work on any such output: the
// tab rule and the 14-column print zones. The screen and the printer both are text sinks.
#pragma once

#include <string_view>

namespace veltrane::format {

class TextSink {
 public:
  virtual ~TextSink() = default;
  // Writes the characters at the current column; the column advances by their count (a sink with
  // a width may wrap; Column() then reports the column after the wrap).
  virtual void Write(std::string_view text) = 0;
  // Ends the line: the next character goes to column 1 of the next line.
  virtual void EndLine() = 0;
  // The 1-based column where the next character goes.
  virtual int Column() const = 0;
  // Width of a line in columns; print zones wrap past it. 80 for the screen and the printer.
  virtual int Width() const { return 80; }
};

// Writes blanks up to column n - 1 so that the next character lands in column n; when the column
// is already past n, ends the line first and writes n - 1 blanks; n <= 0 acts as n = 1.
void TabTo(TextSink& sink, int column);

// Moves to the start of the next 14-column print zone (columns 1, 15, 29, ...), ending the line
// when that zone would start past the sink's width. An item at a zone start still moves one zone.
void NextPrintZone(TextSink& sink);

inline constexpr int kPrintZoneWidth = 14;

}  // namespace veltrane::format
