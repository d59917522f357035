// SPDX-License-Identifier: MIT
// Checks of option values on the command line: a refused value is a usage error, reported by the
// option parser before any command runs.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "records/record_timestamp.h"

namespace veltrane::app::cli {

// Whole numbers are decimal, leading zeros allowed ("010" is ten, as names made by `seq -w` have
// them): the text is refused unless it is a decimal whole number, and handed on without its
// leading zeros, which the conversion would otherwise take for octal.
CLI::Validator Decimal();

// A file name, which an empty text is not.
CLI::Validator FileName();

// A whole number of at least `minimum`; text that is no number is left to the option's conversion.
CLI::Validator AtLeast(std::int64_t minimum);

// A display interval a recording can have: 10 to 32760 seconds, a multiple of the 10-second tick.
CLI::Validator TickMultiple();

// Rig constants ParseRigConstants takes.
CLI::Validator RigConstantsCheck();

// A decimal number a single can hold, read whole.
CLI::Validator SingleNumber();
// The nearest single to a decimal SingleNumber() has passed.
float SingleOf(const std::string& text);

// An ISO 8601 local time without a zone: "1992-06-01", "1992-06-01T08:30" or
// "1992-06-01T08:30:15" (a blank may stand for the T), a real date and time of day.
CLI::Validator IsoTime();
// The first and the last second of the span an IsoTime() text stands for: a day, a minute or a
// second, as pandas reads a time of less precision.
std::pair<records::CivilSeconds, records::CivilSeconds> IsoSpanOf(const std::string& text);

// A period StatsPeriodOf takes: "1h", "30min", "15s", "2d" or a number of seconds.
CLI::Validator Period();

// A list ParseChannelList takes.
CLI::Validator ChannelListCheck();

// A plot's page, "WIDTHxHEIGHT", each side from kLeastPageSide to kMostPageSide (a PNG of the
// largest takes 256 MB while it is drawn).
inline constexpr int kLeastPageSide = 150;
inline constexpr int kMostPageSide = 8000;
CLI::Validator PageSize();
// The sides PageSize() has passed; none for text it refuses.
std::optional<std::pair<int, int>> PageSizeOf(const std::string& text);

}  // namespace veltrane::app::cli
