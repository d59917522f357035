// SPDX-License-Identifier: MIT
// The places an operator can be in and the keys that work in each: the one list that F1's window
// shows for the place at hand and that `veltrane --help` ends with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrane::ui {

enum class KeyPlace {
  MenuBar,      // the menu screen, no menu open
  PullDown,     // a menu open
  Dialog,       // an entry or setup window
  PickList,     // a list to choose from
  Alert,        // an alert box
  LineInput,    // a question typed at the text cursor
  Run,          // the run display
  GasTracking,  // Jobs/GasReset tracking the gas reading
};

struct KeyLine {
  std::string_view keys;
  std::string_view does;
};

struct PlaceKeys {
  KeyPlace place;
  std::string_view name;  // "an open menu"
  std::vector<KeyLine> keys;
};

// Every place in the order above.
const std::vector<PlaceKeys>& KeyPlaces();
const PlaceKeys& KeysOf(KeyPlace place);
// The keys that work everywhere (F1, F2, F12).
const std::vector<KeyLine>& KeysEverywhere();

// A key and what it does as one line, the keys in a column `width` wide.
std::string KeyLineText(const KeyLine& line, std::size_t width);
// Every place with its keys, then the keys of everywhere, as `--help` ends with them.
std::string KeyListText();

}  // namespace veltrane::ui
