// SPDX-License-Identifier: MIT
#include "board/rig/rig_constants.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace veltrane::board {

namespace {

// A value's range: wide enough for any rig, narrow enough that the model's arithmetic stays sound.
struct Key {
  std::string_view name;
  double lowest;
  double highest;
  // False makes the lower bound exclusive: a conductance of 0 is refused, while a noise of 0 is
  // accepted.
  bool lowest_allowed;
  std::string_view what;
};
// Zero is shut out for the first three because the model divides by them or by products of them.
// The seed's top stays below 2^64, about 1.845e19, so its conversion to 64 bits cannot overflow.
constexpr std::array<Key, 5> kKeys = {{
    {"heat_capacity", 0.0, 1e7, false, "the cell's heat capacity, J per volt (1950)"},
    {"conductance", 0.0, 1e4, false, "the cell's conductance to its bath, W per volt (5)"},
    {"refrig_power", 0.0, 1e3, false, "the refrigerator's true power factor (2.0065)"},
    {"noise", 0.0, 1000.0, true, "the spread of the converter's noise, counts (none on the board)"},
    {"seed", 0.0, 1.8e19, true, "the seed of that noise (1)"},
}};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

[[noreturn]] void Refuse(const std::string& what) {
  throw std::invalid_argument("--rig / sim: " + what);
}

double ValueOf(const Key& key, std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "5x" is caught by the end check and
  // empty text by the error code. It does parse "inf" and "nan", which is why finiteness is tested
  // as well.
  if (error != std::errc() || stop != end || !std::isfinite(value))
    Refuse(std::string(key.name) + "=" + std::string(text) + " is not a number");
  const bool low = key.lowest_allowed ? value < key.lowest : value <= key.lowest;
  if (low || value > key.highest) {
    Refuse(std::string(key.name) + "=" + std::string(text) + " is out of range (" +
           (key.lowest_allowed ? "at least " : "above ") + Number(key.lowest) + ", at most " +
           Number(key.highest) + ")");
  }
  return value;
}

// The name has already been found in kKeys. A key added to that table needs a line here too, or
// its value would be accepted and then dropped.
void Set(RigConstants& rig, std::string_view name, double value) {
  if (name == "heat_capacity") rig.heat_capacity = value;
  if (name == "conductance") rig.conductance = value;
  if (name == "refrig_power") rig.refrig_power = value;
  if (name == "noise") rig.noise_counts = value;
  if (name == "seed") {
    // Checked before the cast, which would otherwise cut 7.5 down to 7 without a word.
    if (value != std::floor(value)) Refuse("seed must be a whole number");
    rig.noise_seed = static_cast<std::uint64_t>(value);
  }
}

}  // namespace

RigConstants ParseRigConstants(std::string_view text) {
  RigConstants rig;
  // Runs parallel to kKeys: the same index marks a key as seen.
  std::array<bool, kKeys.size()> given{};
  bool more = !text.empty();
  while (more) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    // A comma always promises another item, so "noise=2," goes round once more with an empty item
    // and is refused.
    more = comma != std::string_view::npos;
    text = more ? text.substr(comma + 1) : std::string_view();
    // Only the first equals sign splits, so "noise=2=3" leaves "2=3" as the value, which ValueOf
    // refuses.
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) Refuse("\"" + std::string(item) + "\" is not KEY=VALUE");
    const std::string_view name = item.substr(0, equals);
    std::size_t index = 0;
    while (index < kKeys.size() && kKeys[index].name != name) ++index;
    if (index == kKeys.size())
      Refuse("unknown key \"" + std::string(name) + "\" (keys: " + RigConstantsHelp() + ")");
    if (given[index]) Refuse(std::string(name) + " is given twice");
    given[index] = true;
    Set(rig, name, ValueOf(kKeys[index], item.substr(equals + 1)));
  }
  return rig;
}

std::string RigConstantsHelp() {
  std::string help;
  for (const Key& key : kKeys) {
    if (!help.empty()) help += "; ";
    help += std::string(key.name) + ": " + std::string(key.what);
  }
  return help;
}

}  // namespace veltrane::board
